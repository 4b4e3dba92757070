// The heroine blinks in the real game: her closed lids lie over her eyes, show on "Close" and go
// again, for whichever race she wears, after a new appearance, a wardrobe change and a resume; and
// a still screen draws nothing once a blink is over.

#include "game/GameDrive.h"

#include "game/novel/EngineServices.h"
#include "game/novel/MainCharacter.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/scene/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "story/actors/Characters.h"
#include "story/services/StoryEngine.h"

#include <gtest/gtest.h>

using namespace Verelta;

namespace {

Testing::Scripts EyesChapters() {
    return {{"Story0", R"(@background Bar
@character Maren pos:0.5
Maren: Good evening.
Maren: Still here.
@ShowEmotion Maren.surprised
Maren: Oh!
@showUI FinishMenu
@stop
)"}};
}

struct HeroineEyes : ::testing::Test {
    Testing::GameDrive game{EyesChapters()};

    void SetUp() override {
        game.Launch();
        game.CloseDailyReward();
    }
    static Story::LayeredCharacter& Heroine() {
        auto* actor = Story::StoryEngine::GetService<CustomCharacterManager>().GetActor("Maren");
        return dynamic_cast<Story::LayeredCharacter&>(*actor);
    }
    static Engine::Object& Host() { return *Heroine().GameObject(); }
    static Engine::Object& Layer(const std::string& path) {
        auto* layer = Host().Find("body/" + path);
        EXPECT_NE(layer, nullptr) << path;
        return *layer;
    }
    /// How far the lids of a race are shut as drawn: 0 while that race or its lids are hidden.
    static float Shut(int race) {
        auto path = fmt::format("person/race_{}/lids", race);
        if (!Heroine().IsLayerShown(path)) return 0;
        auto* image = Layer(path).Get<Engine::Image>();
        return image && image->GetSprite() ? image->DrawnColor().a : 0;
    }
    void Play(const std::string& firstText) {
        game.Run("tap StoryPreviewUI/card/playButton");
        game.Run("tap StoryMenu/play");
        game.Await(firstText);
        game.Frames(30);
    }
    /// The most each race's lids shut over the frames of a blink.
    std::vector<float> Blink(int frames = 20) {
        std::vector<float> most(3, 0);
        for (int frame = 0; frame < frames; ++frame) {
            game.Frames(1);
            for (int race = 0; race < 3; ++race)
                most[static_cast<std::size_t>(race)] =
                    std::max(most[static_cast<std::size_t>(race)], Shut(race));
        }
        return most;
    }
    /// What each new appearance tells her eyes.
    static void Close() {
        auto* eyes = Host().Get<Eyes>();
        ASSERT_NE(eyes, nullptr) << "her template gives her eyes";
        eyes->OnAppearanceChanged("smile");
    }
    static void Dress(int race) {
        auto& wardrobe = *Wardrobe::WardrobeController::Instance();
        wardrobe.Data()->Save(Wardrobe::DressingData(race, 0, 0, 0), wardrobe.PurchasedItems(),
                              wardrobe.UnlockedItems());
    }
    void GoHome() {
        game.Run("tap StoryOverlay/eyeButton");
        game.Run("tap StoryOverlay/panel/homeButton");
        game.Frames(10);
    }
};

} // namespace

TEST_F(HeroineEyes, TheLidsLieOverHerEyesShutOnCloseAndOpenAgainAndThenNoFrameIsDrawn) {
    Play("Good evening.");
    // Each face is drawn over her whole figure; the lids' picture is the part from (340, 110),
    // 220 by 110, of the figure's 900 by 1800.
    // A picture keeps its shape within its layer's rectangle, centred.
    auto& face = Layer("person/race_0/emotions/neutral");
    auto picture = face.Get<Engine::Image>()->GetSprite()->Size();
    ASSERT_EQ(picture, glm::vec2(900, 1800));
    auto area = face.Transform().Size();
    float scale = std::min(area.x / picture.x, area.y / picture.y);
    glm::vec2 origin = (area - picture * scale) / 2.0f;
    auto onFace = [&](float x, float y) {
        return face.Transform().LocalToCanvas() * glm::vec3(origin + glm::vec2(x, y) * scale, 1);
    };
    auto& lids = Layer("person/race_0/lids");
    auto size = lids.Transform().Size();
    auto topLeft = lids.Transform().LocalToCanvas() * glm::vec3(0, 0, 1);
    auto bottomRight = lids.Transform().LocalToCanvas() * glm::vec3(size.x, size.y, 1);
    for (int axis = 0; axis < 2; ++axis) {
        EXPECT_NEAR(topLeft[axis], onFace(340, 110)[axis], 0.01f);
        EXPECT_NEAR(bottomRight[axis], onFace(560, 220)[axis], 0.01f);
    }
    EXPECT_EQ(lids.Get<Engine::Image>()->GetSprite()->Size(), glm::vec2(220, 110));

    EXPECT_EQ(Shut(0), 0) << "open while nothing changes";
    Close();
    EXPECT_EQ(Blink(), (std::vector<float>{1, 0, 0})) << "shut in the blink, of her own race only";
    EXPECT_EQ(Shut(0), 0) << "and open after it";
    EXPECT_EQ(Host().Get<Engine::Animator>()->CurrentState(), "Open");

    // What a window would draw: a frame whenever something changed since the last.
    auto& world = Engine::World::Current();
    (void)world.TakeDirty();
    game.Run("wait 3");
    EXPECT_FALSE(world.TakeDirty()) << "an open-eyed heroine on a still line asks for no frame";
    Close();
    game.Frames(20);
    EXPECT_TRUE(world.TakeDirty());
    game.Run("wait 3");
    EXPECT_FALSE(world.TakeDirty()) << "a blink asks for frames only while it lasts";
}

TEST_F(HeroineEyes, ANewFaceAndANewRaceEachBlinkTheLidsOfTheRaceSheWears) {
    Play("Good evening.");
    game.Run("advance");
    game.Frames(30);
    ASSERT_TRUE(game.Shows("Still here."));
    game.Run("advance");
    EXPECT_EQ(Blink(), (std::vector<float>{1, 0, 0})) << "the surprise";
    EXPECT_TRUE(Heroine().IsLayerShown("person/race_0/emotions/surprised"));

    // What the wardrobe does when it closes into the story.
    Dress(2);
    Story::StoryEngine::GetService<CustomCharacterManager>().UpdateMainCharacterDressing();
    EXPECT_EQ(Blink(), (std::vector<float>{0, 0, 1}));
    EXPECT_TRUE(Heroine().IsLayerShown("person/race_2/body"));
    Close();
    EXPECT_EQ(Blink(), (std::vector<float>{0, 0, 1}));
}

TEST_F(HeroineEyes, AChapterLeftMidBlinkResumesWithOpenEyesThatStillBlink) {
    Play("Good evening.");
    Close();
    game.Frames(4);
    ASSERT_EQ(Shut(0), 1);
    GoHome();
    Dress(1);
    game.Relaunch();
    game.CloseDailyReward();
    Play("Good evening.");
    EXPECT_EQ(Shut(1), 0) << "the slot keeps her layers, not a blink";
    EXPECT_TRUE(Heroine().IsLayerShown("person/race_1/lids")) << "her lids are there, open";
    Close();
    EXPECT_EQ(Blink(), (std::vector<float>{0, 1, 0}));
    EXPECT_EQ(Shut(1), 0);
}
