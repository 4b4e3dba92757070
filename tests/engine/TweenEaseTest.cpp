/*
 * Checks the easing curves in two ways: a sweep over the whole enum tests what they have in
 * common, their ends and the in-out midpoint, and a table pins single points that tell one curve
 * from another.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

// A value may lie outside 0 to 1, as the elastic and back curves overshoot between their ends.
struct Known {
    Ease ease;
    double t;
    double value;
};

// Worked out by hand from each curve's formula.
const Known KnownValues[] = {
    {Ease::Linear, 0.3, 0.3},
    {Ease::InSine, 0.5, 0.2928932188},
    {Ease::OutSine, 0.5, 0.7071067812},
    {Ease::InOutSine, 0.25, 0.1464466094},
    {Ease::InQuad, 0.5, 0.25},
    {Ease::OutQuad, 0.5, 0.75},
    {Ease::InOutQuad, 0.75, 0.875},
    {Ease::InCubic, 0.5, 0.125},
    {Ease::OutCubic, 0.5, 0.875},
    {Ease::InOutCubic, 0.25, 0.0625},
    {Ease::InQuart, 0.5, 0.0625},
    {Ease::OutQuart, 0.5, 0.9375},
    {Ease::InOutQuart, 0.25, 0.03125},
    {Ease::InQuint, 0.5, 0.03125},
    {Ease::OutQuint, 0.5, 0.96875},
    {Ease::InOutQuint, 0.75, 0.984375},
    {Ease::InExpo, 0.5, 0.03125},
    {Ease::OutExpo, 0.5, 0.96875},
    {Ease::InOutExpo, 0.25, 0.015625},
    {Ease::InCirc, 0.5, 0.1339745962},
    {Ease::OutCirc, 0.5, 0.8660254038},
    {Ease::InOutCirc, 0.25, 0.0669872981},
    {Ease::InElastic, 0.5, -0.015625},
    {Ease::OutElastic, 0.5, 1.015625},
    {Ease::InOutElastic, 0.25, 0.0119694444},
    {Ease::InBack, 0.5, -0.0876975},
    {Ease::OutBack, 0.5, 1.0876975},
    {Ease::InOutBack, 0.25, -0.0996818438},
    {Ease::InBounce, 0.5, 0.234375},
    {Ease::OutBounce, 0.2, 0.3025},
    {Ease::InOutBounce, 0.25, 0.1171875},
};

} // namespace

TEST(TweenEase, EveryCurveRunsExactlyFromZeroToOne) {
    // The sweep relies on the enum's order: Linear at 0, then in, out and in-out for each family,
    // ending with InOutBounce. A curve added after that one would not be visited.
    for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto ease = static_cast<Ease>(i);
        // The ends are compared exactly, because some formulas miss them slightly: 2^(10(t - 1))
        // gives about 0.001 at 0.
        EXPECT_EQ(Evaluate(ease, 0), 0.0) << i;
        EXPECT_EQ(Evaluate(ease, 1), 1.0) << i;
        // Times outside 0 to 1 are held to the nearest end.
        EXPECT_EQ(Evaluate(ease, -0.5), 0.0) << i;
        EXPECT_EQ(Evaluate(ease, 1.5), 1.0) << i;
        if (i > 0 && i % 3 == 0) EXPECT_NEAR(Evaluate(ease, 0.5), 0.5, 1e-12) << "in-out " << i;
    }
}

TEST(TweenEase, KnownValues) {
    for (const auto& known : KnownValues) {
        // The tolerance fits a table rounded to ten decimals. For example, InOutQuad at 0.75 is 1
        // - 2 x 0.25² = 0.875.
        EXPECT_NEAR(Evaluate(known.ease, known.t), known.value, 1e-9)
            << "ease " << static_cast<int>(known.ease) << " at " << known.t;
    }
}
