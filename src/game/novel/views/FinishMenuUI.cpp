#include "game/novel/views/FinishMenuUI.h"

#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/core/Settings.h"
#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/lobby/LobbyController.h"
#include "game/lobby/LobbyUI.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/online/AdsManager.h"
#include "game/startup/GameLifeCycle.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"

namespace Verelta {

std::string StatDataUI::Format(Stats stat, int total, int gain, const std::string& name) {
    return fmt::format("<sprite name={0}>        {1} ({2}) {3}", Utilities::EnumName(stat), total, gain,
                       name);
}

void StatDataUI::SetText(Stats stat) {
    auto* stats = StatsController::Instance();
    text->SetText(Format(stat, stats->GetTotalValue(stat), stats->GetTotalValueFromCurrentChapter(stat),
                         Localization::GetStat(stat)));
}

void FinishMenuUI::Start() {
    continueButton->onClick.Connect(*this, [this] { Exit(); });
    if (rateButton) rateButton->onClick.Connect(*this, [this] { ShowRateMenu(); });
}

void FinishMenuUI::OnEnable() {
    shown = OnVisibilityChanged.Connect(*this, [this](bool visible) {
        if (visible) ShowSelf();
    });
    adClicked = adButton->onClick.Connect(*this, [this] { WatchAd(); });
}

void FinishMenuUI::OnDisable() {
    shown.Disconnect();
    adClicked.Disconnect();
}

void FinishMenuUI::ShowSelf() {
    auto* stories = StoryController::Instance();
    int number = stories->CurrentStoryId();
    auto* novel = NovelController::Instance();
    if (novel->FinishChapter()) {
        stories->OnFinished();
        // A disk that refuses one of these writes stops the rest, in this order, and the screen still
        // shows with its way on: the next start finds the slot at the chapter's end and finishes the
        // chapter again, as it was not counted.
        try {
            // The chapter's stats are stored before its slot goes: nothing of it is left to resume.
            SaveChapterVariables();
            novel->DeleteSaveSlot(number);
            if (auto* wardrobe = Wardrobe::WardrobeController::Instance())
                wardrobe->SaveStoryDressing(stories->CurrentStoryData());
            stories->IncreasePassedChapters();
            stories->CurrentStory().SetIsChapterComplete(true);
        } catch (const std::exception& error) {
            Engine::Log::Error("The finished chapter could not be stored: {}", error.what());
        }
    }
    ObjectUtils::DestroyAllChildren(*statsOrigin);
    poster->SetSpriteKey(stories->CurrentStory().endScreen.Get(Settings::CurrentLanguage()));
    adButton->SetInteractable(true);
    auto& world = Engine::World::Current();
    for (auto& stat : StatsController::Instance()->stats) {
        auto& row = world.Instantiate(statDataPrefab, *statsOrigin);
        row.Require<StatDataUI>().SetText(stat.statType);
    }
    LobbyController::Instance()->OpenStoryMenu(number);
}

void FinishMenuUI::Exit() {
    Engine::Forget(LobbyController::Instance()->ExitStoryMode(true));
    ObjectUtils::DestroyAllChildren(*statsOrigin);
}

void FinishMenuUI::WatchAd() {
    Engine::Ref<FinishMenuUI> self(this);
    AdsManager::Instance()->RequestAd(
        [self] {
            if (self) self->AdWatched();
        },
        "Finish");
}

void FinishMenuUI::AdWatched() {
    // A second reward of the same showing is never paid: the button is off until the next finish.
    if (!adButton->Interactable()) return;
    Wallet::Instance()->Stars().Add(Configs::Instance()->walletConfig.starsFinishScreenAdWatchedReward);
    adButton->SetInteractable(false);
}

void FinishMenuUI::ShowRateMenu() {
    if (Settings::HaveRatedGame()) return;
    if (auto* rate = LobbyUI::Instance()->GetRateMenu()) rate->Show();
}

} // namespace Verelta
