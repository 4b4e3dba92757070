// A configuration file, the market's catalogue among them: the text is read as each of the files
// in turn, and each read gives the whole configuration or a ConfigError naming the file and field.

#include "Fuzz.h"

#include "game/core/ConfigFile.h"
#include "game/core/Configs.h"
#include "game/novel/StoryConfig.h"

#include "engine/assets/Assets.h"

#include <memory>

namespace {

/// The pictures that a configuration names are looked up in the shipped content.
std::unique_ptr<Engine::Assets> assets;

template <typename T>
void ReadAs(const Verelta::ConfigFile& file) {
    Verelta::Fuzz::Accepting<Verelta::ConfigError>([&] { file.As<T>(); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Verelta::Fuzz::QuietLog();
    assets = std::make_unique<Engine::Assets>(VERELTA_SOURCE_CONTENT_DIR, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace Verelta;
    std::string text(Fuzz::Text(data, size));
    Fuzz::Accepting<ConfigError>([&] {
        auto file = ConfigFile::FromText("config/Fuzzed.json", text);
        ReadAs<BuildSettings>(file);
        ReadAs<GlobalSettings>(file);
        ReadAs<WalletConfig>(file);
        ReadAs<DailyRewardConfig>(file);
        ReadAs<MarketConfig>(file);
        ReadAs<StatsVisualConfig>(file);
        ReadAs<AvatarsConfig>(file);
        ReadAs<ItemsConfig>(file);
        ReadAs<StoriesConfig>(file);
    });
    return 0;
}
