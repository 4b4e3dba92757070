#include "game/util/Seeds.h"

#include "engine/base/DateTime.h"

#include <atomic>

namespace Verelta {

std::uint32_t ClockSeed() {
    static std::atomic<std::uint64_t> given = 0;
    auto ticks = static_cast<std::uint64_t>(Engine::DateTime::UtcNow().Ticks());
    // Spreads the count over all bits, so that seeds one apart start unlike sequences.
    std::uint64_t mixed = ticks ^ (given.fetch_add(1) + 1) * 0x9E3779B97F4A7C15ULL;
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 32));
}

} // namespace Verelta
