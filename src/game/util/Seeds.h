#pragma once

#include <cstdint>

namespace Verelta {

/// A seed for a new pseudo-random generator, from the engine's clock and a count of the seeds
/// given, so that generators made within one tick, or on a clock that stands still, still differ.
std::uint32_t ClockSeed();

} // namespace Verelta
