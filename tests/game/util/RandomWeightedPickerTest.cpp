/*
 * Draws from weighted items and checks the proportions, the repeatability from a seed, and which
 * item lists are refused. The constructor's flags decide whether weights must be positive and
 * whether the list is copied.
 */
#include "game/util/RandomWeightedPicker.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Verelta::IWeighted;
using Verelta::RandomWeightedPicker;

namespace {

struct Prize final : IWeighted {
    Prize(std::string name, int weight) : name(std::move(name)), weight(weight) {}
    std::string name;
    int weight;
    int Weight() const override { return weight; }
};

using Prizes = std::vector<Prize>;

// The picker takes shared ownership of its items, so each list is moved into a shared vector.
std::shared_ptr<const Prizes> Share(Prizes prizes) {
    return std::make_shared<const Prizes>(std::move(prizes));
}

} // namespace

TEST(RandomWeightedPicker, PicksInProportionToTheWeightsAndRepeatsItsPicksFromOneSeed) {
    // The false turns off the check that each weight is positive; with it on, the 0 of "never"
    // would throw.
    RandomWeightedPicker<Prize> picker(Share({{"stone", 1}, {"ring", 3}, {"never", 0}}), false);
    picker.ResetRandomGenerator(42);
    std::map<std::string, int> picked;
    std::vector<std::string> firstPicks;
    for (int draw = 0; draw < 4000; ++draw) {
        auto name = picker.PickAnItem().name;
        ++picked[name];
        if (draw < 20) firstPicks.push_back(name);
    }
    EXPECT_EQ(picked.count("never"), 0u);
    // Of a total weight of 4, "ring" has 3, so 4000 draws should give about 3000. The spread is
    // about 27, which leaves 150 as a wide margin.
    EXPECT_NEAR(picked["ring"], 3000, 150);
    EXPECT_NEAR(picked["stone"], 1000, 150);

    // The same seed restarts the same sequence of picks.
    picker.ResetRandomGenerator(42);
    std::vector<std::string> again;
    for (int draw = 0; draw < 20; ++draw)
        again.push_back(picker.PickAnItem().name);
    EXPECT_EQ(again, firstPicks);
}

TEST(RandomWeightedPicker, KeepsACopyOrSharesTheCallersItems) {
    auto items = std::make_shared<std::vector<std::shared_ptr<Prize>>>();
    items->push_back(std::make_shared<Prize>("stone", 1));
    RandomWeightedPicker<std::shared_ptr<Prize>> copying(items);
    // The final false shares the caller's vector, so the element replaced next is seen by this
    // picker and not by the copying one.
    RandomWeightedPicker<std::shared_ptr<Prize>> sharing(items, true, false);
    (*items)[0] = std::make_shared<Prize>("ring", 1);
    EXPECT_EQ(copying.PickAnItem()->name, "stone");
    EXPECT_EQ(sharing.PickAnItem()->name, "ring");
}

TEST(RandomWeightedPicker, RefusesItemsItCannotPickFrom) {
    EXPECT_THROW(RandomWeightedPicker<Prize>(nullptr), Engine::PreconditionError);
    EXPECT_THROW(RandomWeightedPicker<Prize>(Share({})), Engine::PreconditionError);
    EXPECT_THROW(RandomWeightedPicker<Prize>(Share({{"a", 1}, {"b", 0}})), Engine::PreconditionError);
    // The weights add up to more than an int can hold.
    EXPECT_THROW(RandomWeightedPicker<Prize>(Share({{"a", std::numeric_limits<int>::max()}, {"b", 1}})),
                 Engine::PreconditionError);

    // With the check off, construction succeeds and the error comes from the pick, since a total
    // of 0, or -2 + 1 = -1, leaves nothing to draw from.
    RandomWeightedPicker<Prize> zero(Share({{"a", 0}}), false);
    EXPECT_THROW(zero.PickAnItem(), Engine::PreconditionError);
    RandomWeightedPicker<Prize> negative(Share({{"a", -2}, {"b", 1}}), false);
    EXPECT_THROW(negative.PickAnItem(), Engine::PreconditionError);
}
