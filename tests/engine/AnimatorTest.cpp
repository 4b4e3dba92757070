/*
 * Drives an Animator through a small set of states and checks which one is current, what its
 * sampler did to the image and which endings were reported. Triggers and Play are requests made
 * between frames; the stage's frames then move time on, so most checks follow a call to Frame or
 * Frames. A second test hands the animator names it cannot accept and reads the error text.
 */
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "support/Stage.h"

#include <cmath>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Engine;
using Engine::Testing::Stage;

namespace {

/// Eyes that stay open, blink on "Close" and doze off on "Sleep" (only while open) until "Wake".
struct Eyes {
    // The samplers and the ended handler capture this, and Blink also captures the transform by
    // reference, so an Eyes must stay where it was built while the stage runs frames.
    explicit Eyes(Stage& stage) {
        auto& object = stage.Canvas().AddChild("eyes");
        object.Transform().SetSizeDelta({300, 120});
        image = &object.Add<Image>();
        animator = &object.Add<Animator>();
        auto& transform = object.Transform();
        animator->AddState({"Open", 1, true, [this](float) { image->SetAlpha(1); }});
        animator->AddState({"Blink", 0.25f, false,
                            [&transform](float t) {
                                // Half a sine wave over the state's 0.25 s: at t = 0.125 the
                                // height is 1 - 0.9 = 0.1, and at t = 0.25 it is back to 1, so
                                // Open need not restore the scale.
                                transform.SetLocalScale({1, 1 - 0.9f * std::sin(t / 0.25f * 3.14159265f), 1});
                            },
                            "Open"});
        // With no state to follow, Doze holds its last sample until a trigger leaves it.
        animator->AddState({"Doze", 0.5f, false, [this](float t) { image->SetAlpha(1 - 1.4f * t); }});
        animator->AddTrigger("Close", "Blink");
        animator->AddTrigger("Sleep", "Doze", {"Open"});
        animator->AddTrigger("Wake", "Open", {"Doze"});
        animator->onStateEnded.Connect([this](const std::string& state) { ended.push_back(state); });
    }

    Image* image;
    Animator* animator;
    std::vector<std::string> ended;
};

} // namespace

TEST(Animator, FollowsItsTriggers) {
    Stage stage;
    Eyes eyes(stage);
    stage.Frame();
    EXPECT_EQ(eyes.animator->CurrentState(), "Open");

    eyes.animator->SetTrigger("Close");
    stage.Frames(8);
    EXPECT_EQ(eyes.animator->CurrentState(), "Blink");
    EXPECT_LT(eyes.image->Transform().LocalScale().y, 0.5f);
    stage.Frames(10);
    EXPECT_EQ(eyes.animator->CurrentState(), "Open") << "a blink goes back to open";
    EXPECT_FLOAT_EQ(eyes.image->Transform().LocalScale().y, 1);

    // Set during a blink, "Sleep" waits until the eyes are open.
    eyes.animator->Play("Blink");
    eyes.animator->SetTrigger("Sleep");
    stage.Frame();
    EXPECT_EQ(eyes.animator->CurrentState(), "Blink");
    stage.Frames(20);
    EXPECT_EQ(eyes.animator->CurrentState(), "Doze");

    eyes.animator->SetTrigger("Wake");
    // No frame runs between the two calls, so the trigger is withdrawn before it can be acted on.
    eyes.animator->ResetTrigger("Wake");
    stage.Frames(40);
    EXPECT_EQ(eyes.animator->CurrentState(), "Doze");
    // Doze ends at t = 0.5, where the alpha is 1 - 1.4 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(eyes.image->Alpha(), 0.3f) << "its last frame stays";
    // Open was left by triggers and never ran out, so it is not among the endings.
    EXPECT_EQ(eyes.ended, (std::vector<std::string>{"Blink", "Blink", "Doze"}));

    (void)stage.world.TakeDirty();
    stage.Frames(3);
    EXPECT_FALSE(stage.world.TakeDirty());
}

TEST(Animator, UnknownNamesRaiseNamingThem) {
    Stage stage;
    Eyes eyes(stage);
    auto& animator = *eyes.animator;
    struct Case {
        std::function<void()> call;
        std::string named;
    };
    // The last case differs from the others: "Open" is refused because it already exists.
    for (auto& [call, named] : std::vector<Case>{
             {[&] { animator.SetTrigger("Wink"); }, "Wink"},
             {[&] { animator.ResetTrigger("Nod"); }, "Nod"},
             {[&] { animator.Play("Squint"); }, "Squint"},
             {[&] { animator.AddTrigger("Stare", "Glare"); }, "Glare"},
             {[&] { animator.AddTrigger("Peek", "Open", {"Ajar"}); }, "Ajar"},
             {[&] { animator.AddState({"Open", 1}); }, "Open"},
         }) {
        try {
            call();
            ADD_FAILURE() << named << " raised nothing";
        } catch (const PreconditionError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("\"" + named + "\""));
            EXPECT_THAT(error.what(), testing::HasSubstr("eyes"));
        }
    }
}
