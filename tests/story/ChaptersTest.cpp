// The game's three chapters play to their end on the built content, its pictures and sounds, with
// the game's commands stood in for.

#include "GameCommands.h"
#include "Reader.h"
#include "StoryRun.h"

#include "story/playback/ScriptPlayer.h"
#include "story/views/CustomUI.h"

#include <gtest/gtest.h>

using namespace Story;
using StoryTesting::Reader;
using StoryTesting::StoryRun;

namespace {

// Sets up by hand the variables, views and heroine layers for the chapters. StoryRun takes it as
// its configuration step, so each chapter's run is configured anew.
void ConfigureGame(ConfigurationProvider& provider) {
    auto& variables = provider.GetConfiguration<CustomVariablesConfiguration>().predefinedVariables;
    for (auto name : {"Tactics", "Intuition", "HonorOfTheSeelie", "HonorOfTheUnseelie", "RespectOfTheCourts",
                      "Hunter_friendship", "Hunter_love", "Tom_friendship", "Terry_friendship", "Mabon_love",
                      "Ryan_love", "barnacle_mascot"})
        variables.push_back({name, "0"});
    auto& ui = provider.GetConfiguration<UIConfiguration>();
    // The views are bare CustomUI objects, enough to be found, shown and hidden by name. The
    // lambda captures its own std::string, so the factory does not depend on the loop variable
    // when it is called later.
    for (auto name : {"ChapterTitle", "StatsNotification", "Phone", "Plate", "FinishMenu"})
        ui.customUI.push_back({name, [name = std::string(name)](Engine::Object& parent) -> Engine::Object& {
                                   auto& view = parent.AddChild(name);
                                   view.Add<CustomUI>();
                                   return view;
                               }});
    auto& maren = provider.GetConfiguration<CharactersConfiguration>().metadata["Maren"];
    maren.implementation = "Story::LayeredCharacter";
    for (int race = 0; race < 3; ++race) {
        maren.layers.push_back(
            {fmt::format("person/race_{}/body", race), fmt::format("Heroine/race_{}_body", race)});
        // Each layer pairs a path in the composition with a picture: race 1 with "smile" gives
        // "person/race_1/emotions/smile" and "Heroine/race_1_face_smile".
        for (auto emotion : {"neutral", "smile", "sad", "angry", "surprised"})
            maren.layers.push_back({fmt::format("person/race_{}/emotions/{}", race, emotion),
                                    fmt::format("Heroine/race_{}_face_{}", race, emotion)});
        // Every race gets a neutral face by default, not just the one shown first, so a script
        // that switches race finds an emotion already chosen there.
        maren.defaultLayers.push_back(fmt::format("person/race_{}/emotions>neutral", race));
    }
    for (int outfit = 0; outfit < 4; ++outfit)
        maren.layers.push_back(
            {fmt::format("look/outfit_{}", outfit), fmt::format("Heroine/outfit_{}", outfit)});
    for (int hair = 0; hair < 3; ++hair)
        maren.layers.push_back(
            {fmt::format("hair/hairstyle_{}", hair), fmt::format("Heroine/hairstyle_{}", hair)});
    // One choice for each group: race 0 of the person, outfit 0 of the look and hairstyle 0 of the
    // hair.
    for (auto part : {"person/race_0>", "look>outfit_0", "hair>hairstyle_0"})
        maren.defaultLayers.push_back(part);
}

} // namespace

TEST(Chapters, TheGamesChaptersPlayToTheirEndWithTheirPicturesAndSounds) {
    auto built = std::filesystem::path(STORY_BUILT_CONTENT_DIR);
    for (int chapter = 0; chapter < 3; ++chapter) {
        auto name = fmt::format("Story{}", chapter);
        SCOPED_TRACE(name);
        // A new run with new preferences for each chapter, so that no variable or saved state of
        // one chapter reaches the next.
        StoryRun run(StoryTesting::NewPreferences(), {}, {}, ConfigureGame);
        // The built content goes over whatever the stage's content folder holds. Without
        // overwrite_existing, the copy would throw at the first file that is already there. It has
        // to be in place before the preload below.
        for (auto folder : {"Backgrounds", "Characters", "Heroine", "audio", "scripts"})
            std::filesystem::copy(built / folder, run.stage.ContentRoot() / folder,
                                  std::filesystem::copy_options::recursive |
                                      std::filesystem::copy_options::overwrite_existing);
        // This list is not a member of the run, so it is emptied here before the reader starts on
        // the chapter.
        StoryTesting::LaidOutItems().clear();
        Reader reader(run);
        std::vector<float> progress;
        // Declared after the vector its callback fills, so the connection is destroyed before the
        // vector.
        Engine::ScopedConnection preloading = StoryRun::Service<ScriptPlayer>().OnPreloadProgress.Connect(
            [&](float value) { progress.push_back(value); });
        run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync(name));
        // Progress may repeat a value but not fall, and has to end at exactly 1 after at least
        // three reports: 0.2, 0.2, 1 would pass.
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_GT(progress.size(), 2u);
        EXPECT_EQ(progress.back(), 1.0f);
        reader.ReadToEnd(60000);
        EXPECT_TRUE(run.errors.empty()) << ::testing::PrintToString(run.errors);
        // A chapter that stopped early without an error would leave a short transcript, which the
        // error check above cannot notice.
        EXPECT_GT(reader.transcript.size(), 40u);
        // Fatal when the view is missing, because the next check dereferences it.
        ASSERT_NE(StoryRun::Service<UIManager>().GetUI("FinishMenu"), nullptr);
        EXPECT_TRUE(StoryRun::Service<UIManager>().GetUI("FinishMenu")->Visible())
            << "a chapter ends on its finish menu";
    }
}
