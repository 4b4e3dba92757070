/*
 * Exercises the sequence helpers on vectors, lists, views, optionals and null pointers, with the
 * edge cases of each: nothing to work on, no match, a bad index. Some results are computed while
 * the caller iterates, so the DistinctBy test also records when its projection runs. The
 * topological ordering is checked through both its result and the warnings it logs.
 */
#include "game/util/LinqExtensions.h"

#include "game/GameRun.h"

#include <forward_list>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace Verelta;
using namespace Verelta::LinqExtensions;
using testing::ElementsAre;

TEST(LinqExtensions, TellsAnAbsentOrEmptySequenceAndAValidIndex) {
    const std::vector<int> none;
    const std::vector<int> three{1, 2, 3};
    // A null pointer to a sequence counts as empty instead of being dereferenced.
    const std::vector<int>* absent = nullptr;
    EXPECT_TRUE(IsNullOrEmpty(absent));
    EXPECT_TRUE(IsNullOrEmpty(none));
    EXPECT_TRUE(IsNullOrEmpty(std::optional<std::string>()));
    EXPECT_TRUE(IsNullOrEmpty(std::string()));
    EXPECT_TRUE(IsNullOrEmpty(""));
    EXPECT_TRUE(IsNullOrEmpty(static_cast<const char*>(nullptr)));
    EXPECT_FALSE(IsNullOrEmpty("a"));
    EXPECT_FALSE(IsNullOrEmpty(std::optional<std::string>("a")));
    EXPECT_FALSE(IsNullOrEmpty(&three));
    // A filtered view over a vector has no size(), so emptiness has to be found by looking for a
    // first match: n > 2 leaves 3, n > 3 leaves nothing.
    EXPECT_FALSE(IsNullOrEmpty(three | std::views::filter([](int n) { return n > 2; })));
    EXPECT_TRUE(IsNullOrEmpty(three | std::views::filter([](int n) { return n > 3; })));

    // Valid indexes run from 0 to size - 1, here 0 to 2. The -1 guards against a signed index
    // turning into a huge unsigned one.
    for (int index : {-1, 3, 4})
        EXPECT_FALSE(IsIndexValid(three, index)) << index;
    for (int index : {0, 2})
        EXPECT_TRUE(IsIndexValid(three, index)) << index;
    EXPECT_FALSE(IsIndexValid(none, 0));
}

TEST(LinqExtensions, FindsIndexesAndProgress) {
    const std::vector<std::string> items{"key", "ring", "rose", "ring"};
    // "ring" stands at 1 and 3; the first position wins.
    EXPECT_EQ(IndexOf(items, "ring"), 1);
    EXPECT_EQ(IndexOf(items, "coin"), -1);
    EXPECT_EQ(IndexOf(items, [](const std::string& item) { return item.starts_with("ro"); }), 2);
    EXPECT_EQ(IndexOf(items, [](const std::string&) { return false; }), -1);
    const std::vector<std::optional<int>> gaps{1, std::nullopt, 3};
    // An empty optional is an ordinary value to search for, not a sign that there is nothing to
    // find.
    EXPECT_EQ(IndexOf(gaps, std::optional<int>()), 1);

    EXPECT_FLOAT_EQ(ProgressOf(items, "key"), 0);
    EXPECT_FLOAT_EQ(ProgressOf(items, "rose"), 0.5f);
    // Progress is the index divided by the size: "rose" gives 2 / 4 = 0.5, and a missing item
    // keeps its index of -1, giving -1 / 4 = -0.25. With no items there is nothing to divide by,
    // hence the error below.
    EXPECT_FLOAT_EQ(ProgressOf(items, "coin"), -0.25f);
    EXPECT_THROW(ProgressOf(std::vector<std::string>(), "key"), Engine::PreconditionError);
}

TEST(LinqExtensions, ChoosesAtRandomOnlyAmongTheElementsAndByTheirWeight) {
    // Each choice seeds a generator of its own from the clock; one that stands still must not
    // make every choice the same.
    Testing::DeviceClock still;
    Engine::ClockScope scope(still);
    const std::vector<int> none;
    EXPECT_EQ(Random(none), std::nullopt);
    // A forward_list has neither size() nor random access, so Random must manage with forward
    // iteration alone.
    std::forward_list<int> single{7};
    EXPECT_EQ(Random(single), 7);
    const std::vector<int> three{1, 2, 3};
    std::map<int, int> seen;
    // With an even choice, the chance that 300 draws miss a given element is (2/3)^300, so a
    // failure here means a skewed or stuck generator rather than bad luck.
    for (int draw = 0; draw < 300; ++draw)
        ++seen[Random(three).value()];
    EXPECT_THAT(seen, ElementsAre(testing::Key(1), testing::Key(2), testing::Key(3)));

    struct Item {
        char name;
        float weight;
    };
    const std::vector<Item> weighted{{'a', 0}, {'b', 0}, {'c', 5}};
    auto weight = [](const Item& item) { return item.weight; };
    // Items of weight 0 must not be drawn even though they come first; the whole weight of 5
    // belongs to 'c'.
    for (int draw = 0; draw < 50; ++draw)
        EXPECT_EQ(RandomElementByWeight(weighted, weight)->name, 'c');
    EXPECT_EQ(RandomElementByWeight(std::vector<Item>(), weight), std::nullopt);
    // A total weight of zero leaves nothing to choose and gives the same empty result as no items.
    EXPECT_EQ(RandomElementByWeight(std::vector<Item>{{'a', 0}, {'b', 0}}, weight), std::nullopt);
}

TEST(LinqExtensions, SwapsAndRemoves) {
    std::vector<int> list{1, 2, 3};
    // Swap hands back the same list, not a copy, so calls can be chained.
    EXPECT_EQ(&Swap(list, 0, 2), &list);
    EXPECT_EQ(list, (std::vector<int>{3, 2, 1}));
    EXPECT_THROW(Swap(list, 0, 3), Engine::PreconditionError);
    EXPECT_THROW(Swap(list, -1, 0), Engine::PreconditionError);

    std::list<int> linked{1, 2, 3, 4, 5, 6};
    std::vector<int> asked;
    // The result is the number of elements removed. The predicate is asked exactly once per
    // element and in order, so one that keeps state, as this one does, gets what it expects.
    EXPECT_EQ(RemoveAll(linked,
                        [&asked](int n) {
                            asked.push_back(n);
                            return n % 2 == 0;
                        }),
              3);
    EXPECT_EQ(linked, (std::list<int>{1, 3, 5}));
    EXPECT_EQ(asked, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    std::vector<int> items{1, 2, 3, 2, 1};
    // Only the last match goes: the 2 at index 3 is removed and the one at index 1 stays.
    RemoveLastItem(items, [](int n) { return n == 2; });
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3, 1}));
    // Without a match the list is left as it is; the call after it has no predicate and drops the
    // final 1.
    RemoveLastItem(items, [](int n) { return n == 9; });
    RemoveLastItem(items);
    EXPECT_EQ(items, (std::vector<int>{1, 2, 3}));
    std::vector<int> empty;
    // Both forms do nothing on an empty list, even when the predicate would accept anything.
    RemoveLastItem(empty);
    RemoveLastItem(empty, [](int) { return true; });
    EXPECT_TRUE(empty.empty());
}

TEST(LinqExtensions, TakesTheLastElements) {
    const std::vector<int> five{1, 2, 3, 4, 5};
    struct Case {
        int count;
        std::vector<int> last;
    };
    // A count above the size gives the whole sequence, and zero or a negative count gives none of
    // it.
    for (const auto& [count, last] :
         {Case{2, {4, 5}}, Case{5, {1, 2, 3, 4, 5}}, Case{9, {1, 2, 3, 4, 5}}, Case{0, {}}, Case{-2, {}}}) {
        auto taken = TakeLast(five, count);
        EXPECT_EQ(std::vector<int>(taken.begin(), taken.end()), last) << count;
    }
}

TEST(LinqExtensions, DistinctByKeepsTheFirstOfEachPropertyAsTheCallerIterates) {
    struct Character {
        std::string name;
        std::optional<int> chapter;
    };
    const std::vector<Character> met{
        {"Tom", 1}, {"Ann", 2}, {"Bob", 1}, {"Eve", std::nullopt}, {"Kit", std::nullopt}};
    std::vector<std::string> names;
    // An absent chapter is a property value like the others: "Eve" is kept as the first without
    // one and "Kit" is dropped, just as "Bob" is dropped for sharing chapter 1 with "Tom".
    for (const auto& character : DistinctBy(met, [](const Character& c) { return c.chapter; }))
        names.push_back(character.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Tom", "Ann", "Eve"}));

    /// Compares names by their first letter only.
    struct FirstLetter final : EqualityComparer<std::string> {
        bool Equals(const std::string& a, const std::string& b) const override {
            return a.front() == b.front();
        }
        // Names that Equals treats as equal must hash alike, or a hashed lookup would miss the
        // duplicate; so the hash also uses the first letter alone. Both methods need a non-empty
        // string.
        std::size_t GetHashCode(const std::string& s) const override { return std::hash<char>{}(s.front()); }
    };
    std::set<std::string> projected;
    // The vector and the comparer are temporaries but the result is iterated after this statement,
    // so the result has to keep them alive itself.
    auto distinct = DistinctBy(
        std::vector<std::string>{"Tom", "Tim", "Ann", "Amy", "Bob"},
        [&projected](const std::string& s) {
            projected.insert(s);
            return s;
        },
        std::make_shared<FirstLetter>());
    // Nothing is projected until iteration starts.
    EXPECT_TRUE(projected.empty());
    auto first = distinct.begin();
    EXPECT_EQ(*first, "Tom");
    // The step passes over "Tim", which shares its letter with "Tom", and stops at "Ann"; "Amy"
    // and "Bob" have not been looked at yet.
    EXPECT_EQ(*++first, "Ann");
    EXPECT_EQ(projected, (std::set<std::string>{"Ann", "Tim", "Tom"}))
        << "only the elements up to the one reached are projected";
    names.clear();
    // A second pass starts with no letters seen. If it shared them with the first pass, "Tom" and
    // "Ann" would be missing here.
    std::ranges::copy(distinct, std::back_inserter(names));
    EXPECT_EQ(names, (std::vector<std::string>{"Tom", "Ann", "Bob"}));
}

TEST(LinqExtensions, ComparersCompareProjectionsAndArrays) {
    GeneralPropertyComparer<std::string, std::size_t> byLength([](const std::string& s) { return s.size(); });
    EXPECT_TRUE(byLength.Equals("abc", "xyz"));
    EXPECT_FALSE(byLength.Equals("abc", "xy"));
    EXPECT_EQ(byLength.GetHashCode("abc"), byLength.GetHashCode("xyz"));
    static const int slots[] = {10, 20};
    // A null pointer stands for an absent property: -1 and 5 both give null and are equal, -1 and
    // 0 differ, and null hashes to 0.
    GeneralPropertyComparer<int, const int*> bySlot(
        [](int n) { return n >= 0 && n < 2 ? &slots[n] : nullptr; });
    EXPECT_TRUE(bySlot.Equals(-1, 5)) << "two absent properties are equal";
    EXPECT_FALSE(bySlot.Equals(-1, 0));
    EXPECT_TRUE(bySlot.Equals(1, 1));
    EXPECT_EQ(bySlot.GetHashCode(-1), 0u);

    const std::vector<int> a{1, 2, 3};
    const std::vector<int> same{1, 2, 3};
    const std::vector<int> other{1, 2, 4};
    EXPECT_TRUE(ArrayEqualityComparer<int>::Equals(a, a));
    EXPECT_TRUE(ArrayEqualityComparer<int>::Equals(a, same));
    EXPECT_FALSE(ArrayEqualityComparer<int>::Equals(a, other));
    // A prefix is not equal to the longer array, although every element it has matches.
    EXPECT_FALSE(ArrayEqualityComparer<int>::Equals(a, std::span<const int>(a).first(2)));
    EXPECT_EQ(GetArrayHashCode<int>(a), GetArrayHashCode<int>(same));
    EXPECT_EQ(GetArrayHashCode<int>(std::span<const int>()), 17u);
    // An absent array is neither an empty one nor a present one.
    const std::vector<int> empty;
    EXPECT_EQ(GetArrayHashCode<int>(std::nullopt), 0u);
    EXPECT_TRUE(ArrayEqualityComparer<int>::Equals(std::nullopt, std::nullopt));
    EXPECT_FALSE(ArrayEqualityComparer<int>::Equals(std::nullopt, empty));
    EXPECT_FALSE(ArrayEqualityComparer<int>::Equals(a, std::nullopt));
    // Starting from 17, each element multiplies the hash by 31 and is added: 17 * 31 + 1 = 528,
    // then 16370, then 507473. Order therefore matters.
    EXPECT_EQ(GetArrayHashCode<int>(a), ((17u * 31 + 1) * 31 + 2) * 31 + 3);
    // Wraps around in 32 bits rather than overflowing.
    const std::vector<int> large(20, std::numeric_limits<int>::max());
    // Unsigned arithmetic is defined to wrap; the same sum in int would be undefined behaviour.
    std::uint32_t expected = 17;
    for (int n : large)
        expected = expected * 31u + static_cast<std::uint32_t>(n);
    EXPECT_EQ(GetArrayHashCode<int>(large), expected);
}

TEST(LinqExtensions, OrdersTopologicallyAndWarnsOfACycleOnce) {
    struct Case {
        // Maps an element to those that must come before it.
        std::map<char, std::string> dependencies;
        std::string source;
        std::string order;
        std::size_t warnings;
    };
    // Dependencies are written before what needs them, even when the source lacks them: from A
    // needing B and C, with C needing D, comes BDCA. In a cycle the need that leads back to an
    // element in progress is skipped with a warning: A waits for B, B's need of A is passed over,
    // giving BA. An element needed twice, like C in the last row, is written once.
    const Case cases[] = {
        {{{'A', "B"}}, "AB", "BA", 0},
        {{{'A', "B"}, {'B', "A"}}, "AB", "BA", 1},
        {{{'A', "BC"}, {'C', "D"}}, "A", "BDCA", 0},
        {{{'A', "A"}}, "A", "A", 1},
        {{{'A', "BC"}, {'B', "C"}, {'C', ""}}, "CBA", "CBA", 0},
    };
    for (const auto& [dependencies, source, order, warnings] : cases) {
        SCOPED_TRACE(source);
        Testing::LogLines warned(Engine::LogLevel::Warning);
        // Both an absent result and an empty one mean no dependencies; the rows use each form.
        auto depends = [&dependencies](char c) -> std::optional<std::string> {
            auto found = dependencies.find(c);
            return found == dependencies.end() ? std::nullopt : std::optional(found->second);
        };
        auto sorted = TopologicalOrder(source, depends);
        EXPECT_EQ(std::string(sorted.begin(), sorted.end()), order);
        // Stops the test on a mismatch, so that Lines()[0] below is not read from an empty list.
        ASSERT_EQ(warned.Lines().size(), warnings);
        if (warnings > 0)
            EXPECT_EQ(warned.Lines()[0],
                      "Cyclic dependency found while performing topological ordering of char.");
        Testing::LogLines quiet(Engine::LogLevel::Warning);
        TopologicalOrder(source, depends, false);
        EXPECT_TRUE(quiet.Lines().empty());
    }

    // A chain far longer than a call stack would take.
    std::vector<int> chain(200000);
    std::iota(chain.begin(), chain.end(), 0);
    // Only 0 is given as the source; the rest are reached one dependency at a time. 199999 needs
    // nothing, so it comes first.
    auto sorted = TopologicalOrder(std::vector<int>{0}, [](int n) {
        return n + 1 < 200000 ? std::vector<int>{n + 1} : std::vector<int>{};
    });
    EXPECT_EQ(sorted.size(), chain.size());
    EXPECT_EQ(sorted.front(), 199999);
}
