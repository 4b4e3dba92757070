#pragma once

#include "game/core/SharedTypes.h"

#include <string>

namespace Verelta {

/// What a purchase pays of one currency.
struct RewardData {
    int count = 0;
    CurrencyType type = CurrencyType::None;
};

/// An offer of the shop: its price and what it pays.
struct Offer {
    std::string price;
    RewardData reward;
};

/// A configured offer; it has no behaviour.
struct ShopOfferConfig {
    RewardData rewardData;
};

} // namespace Verelta
