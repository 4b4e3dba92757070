/*
 * Builds a small story game on disk and runs the story engine on it for tests. The constructor
 * writes pictures, sounds and scripts into the stage's content folder, fills a configuration
 * provider, then drives frames until the engine has initialized; the destructor takes the engine
 * down. The character layers configured here name pictures that WriteContent draws, so the two
 * must change together.
 */
#include "StoryRun.h"

#include "GameCommands.h"

#include "engine/ui/Image.h"
#include "story/actors/Characters.h"
#include "story/views/CustomUI.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fstream>
#include <stdexcept>

namespace StoryTesting {

namespace {

void WritePicture(const std::filesystem::path& path, int width, int height, Uint32 rgba) {
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    // The colour reads 0xRRGGBBAA: 0x2040A0FF gives red 0x20, green 0x40, blue 0xA0 and alpha
    // 0xFF. The fill does not blend, so a translucent alpha reaches the PNG as given.
    SDL_FillRect(
        surface, nullptr,
        SDL_MapRGBA(surface->format, rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF));
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
}

void CopySound(const std::string& built, const std::filesystem::path& to) {
    std::filesystem::create_directories(to.parent_path());
    // Without the overwrite option, copying onto an existing file would be an error.
    std::filesystem::copy_file(std::filesystem::path(STORY_BUILT_CONTENT_DIR) / "audio" / built, to,
                               std::filesystem::copy_options::overwrite_existing);
}

/// Adjusts what the project's provider hands out, as a game's provider does: the narrator is
/// added to the characters whenever their configuration is asked for.
class TestProvider final : public Story::ProjectConfigurationProvider {
public:
    using ProjectConfigurationProvider::GetConfiguration;
    Story::Configuration& GetConfiguration(std::type_index type) override {
        auto& configuration = ProjectConfigurationProvider::GetConfiguration(type);
        if (type == typeid(Story::CharactersConfiguration)) {
            // Each request assigns the same values under the same key, so asking repeatedly
            // changes nothing further. It also means that other values given to these narrator
            // fields are overwritten at the next request that comes through here.
            auto& narrator =
                dynamic_cast<Story::CharactersConfiguration&>(configuration).metadata["Narrator"];
            narrator.implementation = "Story::NarratorCharacter";
            narrator.displayName = "The Narrator";
            narrator.useCharacterColor = true;
            narrator.messageColor = {0, 1, 1, 1};
        }
        return configuration;
    }
};

} // namespace

void WriteContent(const std::filesystem::path& root, const ScriptFiles& scripts) {
    WritePicture(root / "Backgrounds/Room.png", 108, 192, 0x2040A0FF);
    WritePicture(root / "Backgrounds/Street.png", 108, 192, 0x20A040FF);
    WritePicture(root / "Characters/Tom/default.png", 40, 120, 0xC02020FF);
    WritePicture(root / "Characters/Tom/smile.png", 40, 120, 0xF08020FF);
    for (int race = 0; race < 2; ++race) {
        // Race 1 is a darker shade: 0xE0C0A0FF - 0x202000 = 0xE0A080FF, which lowers green and
        // blue and leaves alpha whole.
        WritePicture(root / fmt::format("Heroine/race_{}_body.png", race), 40, 120,
                     0xE0C0A0FF - race * 0x202000);
        // Black at about a quarter opacity (0x40 of 0xFF), so the body shows through. Every
        // emotion gets the same pixels: a test can tell smile from sad by layer or path, not by
        // colour.
        for (auto emotion : {"smile", "sad"})
            WritePicture(root / fmt::format("Heroine/race_{}_{}.png", race, emotion), 40, 120, 0x00000040);
    }
    for (int hair = 0; hair < 2; ++hair)
        WritePicture(root / fmt::format("Heroine/hairstyle_{}.png", hair), 40, 120, 0x40200080);
    CopySound("Menu.ogg", root / "audio/tune.ogg");
    CopySound("bell.ogg", root / "audio/bell.ogg");
    for (auto& [name, text] : scripts) {
        // A dot in the name marks a text table: "Intro" becomes Intro.story, "Intro.ru" becomes
        // Intro.ru.tsv.
        auto file =
            root / "scripts" / (name.find('.') == std::string::npos ? name + ".story" : name + ".tsv");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
}

std::shared_ptr<Engine::Preferences> NewPreferences() {
    auto folder = std::make_shared<Engine::Testing::TempFolder>();
    // The returned pointer's deleter deletes nothing when called. Its captured copies own the
    // store and the folder, and let go of them when the deleter itself is destroyed.
    auto preferences = std::make_shared<Engine::Preferences>(folder->Path());
    // The folder goes with the last holder of the store.
    return std::shared_ptr<Engine::Preferences>(preferences.get(),
                                                [folder, preferences](Engine::Preferences*) {});
}

StoryRun::StoryRun(std::shared_ptr<Engine::Preferences> preferences, const ScriptFiles& scripts,
                   std::vector<Story::ServiceRecipe> overrides,
                   const std::function<void(Story::ConfigurationProvider&)>& configure) {
    // Registered before the rest of the set-up so that start-up errors are recorded too. The
    // callback holds `this`, hence its removal in the destructor.
    listener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
    RegisterGameCommands();
    // The content has to be on disk before the engine starts; this is the same folder that the
    // stage's assets read.
    WriteContent(stage.ContentRoot(), scripts);
    auto provider = std::make_shared<TestProvider>();
    provider->GetConfiguration<Story::StateConfiguration>().preferences = std::move(preferences);
    provider->GetConfiguration<Story::StateConfiguration>().rollbackCapacity = 4;
    provider->GetConfiguration<Story::ScriptsConfiguration>().maxLinesWithoutWait = 500;
    auto& variables = provider->GetConfiguration<Story::CustomVariablesConfiguration>();
    variables.predefinedVariables = {{"global_runs", "0"}, {"visits", "0"}};
    auto& characters = provider->GetConfiguration<Story::CharactersConfiguration>();
    auto& maren = characters.metadata["Maren"];
    maren.implementation = "Story::LayeredCharacter";
    maren.displayName = "Maren";
    for (int race = 0; race < 2; ++race) {
        // Pairs a layer path with its picture, without the extension: person/race_0/body goes with
        // Heroine/race_0_body. Three layers a race and two hairstyles make eight.
        maren.layers.push_back(
            {fmt::format("person/race_{}/body", race), fmt::format("Heroine/race_{}_body", race)});
        for (auto emotion : {"smile", "sad"})
            maren.layers.push_back({fmt::format("person/race_{}/emotions/{}", race, emotion),
                                    fmt::format("Heroine/race_{}_{}", race, emotion)});
    }
    for (int hair = 0; hair < 2; ++hair)
        maren.layers.push_back(
            {fmt::format("hair/hairstyle_{}", hair), fmt::format("Heroine/hairstyle_{}", hair)});
    // These spell the layer paths above with `>` for the last slash, as hair>hairstyle_0 for
    // hair/hairstyle_0; a renamed layer must be renamed here as well.
    maren.defaultLayers = {"person/race_0>", "person/race_0/emotions>smile", "person/race_1/emotions>smile",
                           "hair>hairstyle_0"};
    auto& ui = provider->GetConfiguration<Story::UIConfiguration>();
    ui.customUI.push_back({"Notice", [](Engine::Object& parent) -> Engine::Object& {
                               auto& notice = parent.AddChild("Notice");
                               notice.Transform().SetSizeDelta({700, 300});
                               notice.Add<Engine::Image>().SetColor({1, 1, 1, 1});
                               notice.Add<Story::CustomUI>();
                               return notice;
                           }});
    // Runs after all the settings above, so a test can replace any of them. An empty function is
    // skipped, since calling it would throw.
    if (configure) configure(*provider);
    Await(Story::StoryEngine::InitializeAsync({provider, std::move(overrides)}));
}

StoryRun::~StoryRun() {
    // The engine goes while `stage` and `audio` still exist, as members are destroyed after this
    // body. The listener follows because it writes to `errors`.
    Story::StoryEngine::Destroy();
    Engine::Log::RemoveListener(listener);
}

void StoryRun::Frame(double seconds) {
    stage.Frame(seconds);
    audio.Update();
}

// The point is halfway across the 1080-wide canvas of the default stage. Stage::Tap runs the
// stage's own frame, so this tap does not update the audio.
void StoryRun::TapStory() { stage.Tap({540, 120}); }

} // namespace StoryTesting
