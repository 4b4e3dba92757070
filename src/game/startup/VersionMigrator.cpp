#include "game/startup/VersionMigrator.h"

#include "game/core/SaveKeys.h"
#include "game/novel/CharactersIntroductor.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/online/BackendController.h"
#include "game/online/Database.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"

#include <algorithm>
#include <array>

namespace Verelta {

namespace {

Engine::Preferences& Store() { return Engine::Application::Current().GetPreferences(); }

constexpr std::array<std::string_view, 4> MigratedVersions{"0.6.1", "0.5.2", "0.6", "0.6.1.1"};

/// The characters met by the time each chapter count is reached, added up.
constexpr std::array<std::string_view, 5> IntroducedByChapter{"Hunter", "Tom", "Terry", "Mabon", "Ryan"};

/// How many of them a player with `passed` chapters has met: the first two come together.
std::size_t IntroducedCount(int passed) {
    if (passed < 1) return 0;
    return std::min<std::size_t>(IntroducedByChapter.size(), static_cast<std::size_t>(passed) + 1);
}

void Introduce(std::size_t count) {
    auto& introductor = *CharactersIntroductor::Instance();
    for (std::size_t i = 0; i < count; ++i)
        introductor.Add(std::string(IntroducedByChapter[i]));
}

} // namespace

std::string VersionMigrator::Version() const { return Store().GetString(CurrentVersionKey); }

void VersionMigrator::SetVersion(std::string_view version) { Store().SetString(CurrentVersionKey, version); }

void VersionMigrator::Migrate() {
    auto version = Version();
    if (version.empty() || version == DataVersion) {
        SetVersion(DataVersion);
        return;
    }
    To062();
}

void VersionMigrator::To062() {
    auto version = Version();
    Engine::Log::Info("Current version: {}", version);
    if (std::ranges::find(MigratedVersions, version) == MigratedVersions.end()) {
        Engine::Log::Info("Return");
        return;
    }
    Store().SetInt(SaveKeys::LanguageJustChanged, 0);

    // Only a purchase is copied: an unset flag here says nothing, and must not clear the cloud's.
    bool purchased = Store().GetInt(SaveKeys::PurchasedMostProfitableProduct, 0) != 0;
    auto* backend = BackendController::Instance();
    auto* database = backend ? backend->GetDatabase() : nullptr;
    // The write notes the flag for this user until it arrives, so that the copy is made once the
    // write has started; with nobody signed in there is no record to copy it to.
    bool copyable = database && backend->SignedInUserId();
    if (copyable && purchased)
        Engine::Forget(
            database->SaveProfitablePurchaseAsync(std::string(SaveKeys::IsProfitablePurchased), true));

    int passed = StoryController::Instance()->Config().GetPassedChapters(0);
    Engine::Log::Info("PassedChaptersCount {}", passed);
    Introduce(IntroducedCount(passed));

    // Without the cloud or a signed-in player a purchase could not be copied: the next launch
    // migrates again. With none to copy the data is migrated now, since every later run of the
    // local steps would clear a language change made since.
    if (purchased && !copyable) {
        Engine::Log::Warning("The data of version {} stays unmigrated until its purchase reaches the cloud",
                             version);
        return;
    }
    SetVersion(DataVersion);
}

} // namespace Verelta
