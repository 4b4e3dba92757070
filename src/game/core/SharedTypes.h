#pragma once

namespace Verelta {

/// The two currencies; the names "Star" and "Ticket" are also the product catalogue's payout subtypes.
enum class CurrencyType { None = 0, Star = 1, Ticket = 2 };

/// The heroine's five stats; a stat is a story variable under exactly its name.
enum class Stats {
    Tactics = 0,
    Intuition = 1,
    HonorOfTheSeelie = 2,
    HonorOfTheUnseelie = 3,
    RespectOfTheCourts = 4,
    None = 10
};

} // namespace Verelta
