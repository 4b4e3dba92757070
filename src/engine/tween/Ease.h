#pragma once

namespace Engine {

/// The shape of a tween's progress over its duration. "In" starts slowly, "Out" ends slowly and
/// "InOut" does both; Back overshoots, Elastic springs past the end and Bounce rebounds from it.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased progress at `t` (0 to 1, clamped): exactly 0 at 0 and exactly 1 at 1. Back and Elastic
/// leave 0..1 in between.
double Evaluate(Ease ease, double t);

} // namespace Engine
