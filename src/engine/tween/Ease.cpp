#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {
namespace {

constexpr double Pi = std::numbers::pi;

double Bounce(double t) {
    // A ball that loses energy at each bounce: three shrinking arcs after the first fall.
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d) return k * t * t;
    if (t < 2 / d) return k * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
    if (t < 2.5 / d) return k * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
    return k * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}

/// Each family is written once as its "In" curve; "Out" and "InOut" are derived from it. As the
/// halves of an in-out, Back overshoots further and Elastic swings slower, so that the middle of the
/// curve does not look timid.
double In(Ease family, double t, bool half) {
    switch (family) {
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::InQuad:
        return t * t;
    case Ease::InCubic:
        return t * t * t;
    case Ease::InQuart:
        return t * t * t * t;
    case Ease::InQuint:
        return t * t * t * t * t;
    case Ease::InExpo:
        return std::pow(2, 10 * t - 10);
    case Ease::InCirc:
        return 1 - std::sqrt(1 - t * t);
    case Ease::InElastic: {
        double phase = half ? (10 * t - 11.125) * 2 * Pi / 4.5 : (10 * t - 10.75) * 2 * Pi / 3;
        return -std::pow(2, 10 * t - 10) * std::sin(phase);
    }
    case Ease::InBack: {
        double overshoot = half ? 1.70158 * 1.525 : 1.70158;
        return (overshoot + 1) * t * t * t - overshoot * t * t;
    }
    case Ease::InBounce:
        return 1 - Bounce(1 - t);
    default:
        return t;
    }
}

} // namespace

double Evaluate(Ease ease, double t) {
    // The curves of Expo, Elastic and Back only come near their ends, so the ends are set here.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    if (ease == Ease::Linear) return t;
    // The enumerators after Linear come in threes: In, Out, InOut.
    int shape = (static_cast<int>(ease) - static_cast<int>(Ease::InSine)) % 3;
    auto family = static_cast<Ease>(static_cast<int>(ease) - shape);
    switch (shape) {
    case 0:
        return In(family, t, false);
    case 1:
        return 1 - In(family, 1 - t, false);
    default:
        return t < 0.5 ? In(family, 2 * t, true) / 2 : 1 - In(family, 2 - 2 * t, true) / 2;
    }
}

} // namespace Engine
