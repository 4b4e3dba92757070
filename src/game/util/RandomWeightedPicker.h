#pragma once

#include "game/util/Seeds.h"

#include "engine/base/Error.h"

#include <concepts>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace Verelta {

/// Something chosen by weight: the larger the weight, the likelier.
class IWeighted {
public:
    virtual ~IWeighted() = default;
    virtual int Weight() const = 0;
};

/// An IWeighted, or a pointer (raw or smart) to one.
template <typename T>
concept Weighted = std::derived_from<T, IWeighted> || requires(const T& item) {
    { item->Weight() } -> std::convertible_to<int>;
};

/// Picks items at random, each in proportion to its weight; one seed repeats one series of picks.
template <Weighted T>
class RandomWeightedPicker {
public:
    /// Keeps a copy of the items, or with `shallowCopy` false shares the caller's list, whose later
    /// changes it then sees (its total weight stays as it was). Raises PreconditionError for
    /// absent or empty items, a total beyond an int, and, with `checkWeights`, a weight of 0 or less.
    explicit RandomWeightedPicker(std::shared_ptr<const std::vector<T>> items, bool checkWeights = true,
                                  bool shallowCopy = true)
        : items(std::move(items)) {
        Engine::Require(this->items != nullptr, "RandomWeightedPicker: items is missing");
        Engine::Require(!this->items->empty(), "items cannot be empty");
        if (shallowCopy) this->items = std::make_shared<const std::vector<T>>(*this->items);
        long long total = 0;
        for (const auto& item : *this->items) {
            Engine::Require(!checkWeights || WeightOf(item) > 0,
                            "There exists some items with a non positive weight");
            total += WeightOf(item);
        }
        Engine::Require(total >= std::numeric_limits<int>::min() && total <= std::numeric_limits<int>::max(),
                        "RandomWeightedPicker: the weights add up to {}, beyond an int", total);
        totalWeight = static_cast<int>(total);
        ResetRandomGenerator();
    }

    /// Raises PreconditionError when the weights leave nothing to pick: all 0, or less.
    T PickAnItem() {
        Engine::Require(totalWeight >= 0, "RandomWeightedPicker: the weights add up to {}, below 0",
                        totalWeight);
        long long rnd = totalWeight == 0 ? 0 : std::uniform_int_distribution<int>(0, totalWeight - 1)(random);
        for (const auto& item : *items) {
            rnd -= WeightOf(item);
            if (rnd < 0) return item;
        }
        throw Engine::PreconditionError(
            "RandomWeightedPicker: no item matches the draw, as no weight is above 0");
    }

    /// A new generator from `seed`, or from the clock.
    void ResetRandomGenerator(std::optional<int> seed = std::nullopt) {
        random.seed(seed ? static_cast<std::uint32_t>(*seed) : ClockSeed());
    }

private:
    static int WeightOf(const T& item) {
        if constexpr (std::derived_from<T, IWeighted>) {
            return item.Weight();
        } else {
            return item->Weight();
        }
    }

    std::shared_ptr<const std::vector<T>> items;
    int totalWeight = 0;
    std::mt19937 random;
};

} // namespace Verelta
