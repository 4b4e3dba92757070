#pragma once

#include "game/economy/Currency.h"

namespace Verelta {

/// The Stars: what priced choices, items and looks cost.
class Stars final : public Currency {
public:
    /// Raised when a change lands on exactly 0.
    Engine::Event<> OnOutOfStars;

    void SetCount(std::int64_t value) override;
    int ValueOnStart() const override;

    /// The cloud's count when it has one (0 included), else the local save's or the start amount.
    void Initialize(bool hasSavedValue, int savedValue);
    void Save() const;
    /// The reward of a rewarded advert.
    void AdWatched();
};

} // namespace Verelta
