// The shared interface pieces: the bounce arithmetic, the bouncing button and the canvas fade, on
// a stage whose game time stands still, so that only unscaled time moves them.

#include "game/core/ui/UiBases.h"
#include "support/Stage.h"

#include "engine/ui/Image.h"

#include <gtest/gtest.h>

using namespace Verelta;
using Engine::Testing::Stage;
using Bounce = TweenVisualEffects::Bounce;

namespace {

struct UiBases : ::testing::Test {
    Stage stage;

    void SetUp() override { stage.scheduler.SetTimeScale(0); }

    // A tap needs an area to land on: the size gives the object one, and the image serves as the
    // button's target graphic.
    Engine::Object& Tappable(const char* name) {
        auto& object = stage.Canvas().AddChild(name);
        object.Transform().SetSizeDelta({200, 100});
        auto& image = object.Add<Engine::Image>();
        object.Add<Engine::Button>().targetGraphic = &image;
        return object;
    }
    void Tap(Engine::Object& object) { stage.Tap(object.Transform().CanvasCenter()); }
};

void ExpectScale(const Engine::Object& object, glm::vec3 expected) {
    auto scale = object.Transform().LocalScale();
    EXPECT_NEAR(scale.x, expected.x, 1e-3);
    EXPECT_NEAR(scale.y, expected.y, 1e-3);
    EXPECT_NEAR(scale.z, expected.z, 1e-3);
}

} // namespace

TEST(TweenVisualEffects, BouncesUpByMultiplyingDownByDividingAndNeverByZero) {
    struct Case {
        glm::vec3 base;
        glm::vec2 multiplier;
        Bounce direction;
        glm::vec3 expected;
    };
    // Up multiplies and down divides, on x and y only: in the second row 1 / 2 and 2 / 4 both give
    // 0.5 while z stays 3. A factor of 0 counts as 0.001, so dividing by it gives 1000 in the last
    // row.
    const Case cases[] = {
        {{1, 2, 3}, {1.1f, 2}, Bounce::UP, {1.1f, 4, 3}},
        {{1, 2, 3}, {2, 4}, Bounce::DOWN, {0.5f, 0.5f, 3}},
        {{1, 1, 1}, {0, 1.1f}, Bounce::UP, {0.001f, 1.1f, 1}},
        {{1, 1, 1}, {0, 1}, Bounce::DOWN, {1000, 1, 1}},
    };
    for (const auto& c : cases) {
        auto bounced = TweenVisualEffects::BouncedXY(c.base, c.multiplier, c.direction);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(bounced[i], c.expected[i], 1e-3) << i;
    }
    // With no object to bounce, the call returns an inactive tween instead of failing.
    EXPECT_FALSE(TweenVisualEffects::OnClickBounce(nullptr, {1, 1, 1}, {1.1f, 1.1f}, 0.1f, 0.1f).IsActive());
}

TEST_F(UiBases, ASecondClickMidBounceStartsAgainFromTheFirstScaleAndEndsThere) {
    auto& button = Tappable("bouncer");
    auto& bouncing = button.Add<BouncingOnPointerDown>();
    bouncing.bounceScale = {2, 2};
    stage.Frame();

    Tap(button);
    // Six frames make 0.15 s, which leaves the button visibly larger than at rest when the second
    // tap comes. A bounce that took this scale as its base would also end on it, and the button
    // would grow with every quick click.
    stage.Frames(6, 0.025); // into the grow step
    auto mid = button.Transform().LocalScale();
    EXPECT_GT(mid.x, 1.05f);

    // The first bounce is dropped: the scale is set back before the second one starts.
    Tap(button);
    // 0.75 s, enough for the second bounce to run to its end.
    stage.Frames(30, 0.025);
    ExpectScale(button, {1, 1, 1});
}

// Alpha moves during the fade, while interactivity and raycast blocking change only once it has
// ended. Hiding therefore stays interactable until the end, and showing is not interactable before
// it.
TEST_F(UiBases, AFadeLeavesTheGroupAsItWasUntilItHasEnded) {
    auto& layer = stage.Canvas().AddChild("layer");
    auto& group = layer.Add<Engine::CanvasGroup>();
    auto& canvas = layer.Add<ScriptableCanvas>();
    stage.Frame();

    auto hiding = canvas.ChangeVisibilityAsync(false);
    EXPECT_TRUE(group.Interactable()) << "even a fade of no length ends before interactivity goes";
    stage.Frame();
    EXPECT_TRUE(hiding.IsSucceeded());
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(group.Interactable());
    EXPECT_FALSE(group.BlocksRaycasts());

    auto showing = canvas.ChangeVisibilityAsync(true, 1);
    // Half a second into a fade of one second, so alpha lies strictly between its ends and the
    // group still refuses input.
    stage.Frames(20, 0.025);
    EXPECT_GT(group.Alpha(), 0);
    EXPECT_LT(group.Alpha(), 1);
    EXPECT_FALSE(group.Interactable());
    // These bring the total to 1.25 s, past the end of the fade.
    stage.Frames(30, 0.025);
    EXPECT_TRUE(showing.IsSucceeded());
    EXPECT_EQ(group.Alpha(), 1);
    EXPECT_TRUE(group.Interactable());
    EXPECT_TRUE(group.BlocksRaycasts());

    // The plain call needs no frame: alpha and interactivity are both set when it returns.
    canvas.ChangeVisibility(false);
    EXPECT_EQ(group.Alpha(), 0);
    EXPECT_FALSE(group.Interactable());
}

TEST_F(UiBases, TheAutoBouncingButtonPulsesForEver) {
    auto& object = stage.Canvas().AddChild("pulse");
    object.Add<AutoBouncingButton>();
    // A frame of no length lets the component start first, so that the frames counted below begin
    // with the pulse.
    stage.Frame(0);
    // A pass is two pulses of 0.5 s up and 0.3 s back, 64 frames of 0.025 s.
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        stage.Frames(20, 0.025);
        ExpectScale(object, {1.15f, 1.15f, 1});
        stage.Frames(12, 0.025);
        ExpectScale(object, {1, 1, 1});
        // The second pulse of the pass, 20 frames up and 12 back, ends at rest, so the next pass
        // starts from the same point.
        stage.Frames(32, 0.025);
    }
}
