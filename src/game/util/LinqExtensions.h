#pragma once

#include "game/util/Comparers.h"
#include "game/util/Seeds.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/base/TypeName.h"

#include <algorithm>
#include <cmath>
#include <concepts>
#include <iterator>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <random>
#include <ranges>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

// Queries and small changes of sequences and lists.
namespace Verelta::LinqExtensions {

namespace Detail {

inline int CheckedIndex(std::ptrdiff_t index) {
    Engine::Require(index <= std::numeric_limits<int>::max(), "{} elements are too many to count in an int",
                    index);
    return static_cast<int>(index);
}

/// The dependencies that a getter gave, which may be a sequence, or an absent one: a null pointer
/// or an empty optional.
template <typename T, typename D>
void Collect(const D& dependencies, std::vector<T>& into) {
    if constexpr (
        std::is_pointer_v<D> || requires { typename D::element_type; } ||
        requires { dependencies.has_value(); }) {
        if (dependencies) into.assign(std::ranges::begin(*dependencies), std::ranges::end(*dependencies));
    } else {
        into.assign(std::ranges::begin(dependencies), std::ranges::end(dependencies));
    }
}

} // namespace Detail

/// True for an absent or empty sequence (or text).
inline bool IsNullOrEmpty(const char* text) { return text == nullptr || *text == '\0'; }
template <std::ranges::range R>
bool IsNullOrEmpty(R&& sequence) {
    return std::ranges::begin(sequence) == std::ranges::end(sequence);
}
template <std::ranges::range R>
bool IsNullOrEmpty(const R* sequence) {
    return sequence == nullptr || IsNullOrEmpty(*sequence);
}
template <std::ranges::range R>
bool IsNullOrEmpty(const std::optional<R>& sequence) {
    return !sequence || IsNullOrEmpty(*sequence);
}

template <std::ranges::sized_range R>
bool IsIndexValid(const R& collection, int index) {
    auto count = std::ranges::size(collection);
    return index >= 0 && count > 0 && static_cast<std::size_t>(index) < count;
}

/// The index of the first element equal to `itemToFind`, or -1.
template <std::ranges::input_range R, typename U>
    requires std::equality_comparable_with<std::ranges::range_reference_t<R>, const U&>
int IndexOf(R&& list, const U& itemToFind) {
    int index = 0;
    for (auto&& item : list) {
        if (item == itemToFind) return index;
        index = Detail::CheckedIndex(std::ptrdiff_t{index} + 1);
    }
    return -1;
}

/// The index of the first element for which `predicate` holds, or -1.
template <std::ranges::input_range R, std::predicate<std::ranges::range_reference_t<R>> Predicate>
int IndexOf(R&& list, Predicate predicate) {
    int index = 0;
    for (auto&& item : list) {
        if (predicate(item)) return index;
        index = Detail::CheckedIndex(std::ptrdiff_t{index} + 1);
    }
    return -1;
}

/// How far into the list `currentItem` is: 0 for the first, (n - 1) / n for the last, -1 / n when
/// it is not there. Raises PreconditionError for an empty list.
template <std::ranges::sized_range R, typename U>
float ProgressOf(R&& list, const U& currentItem) {
    auto count = std::ranges::size(list);
    Engine::Require(count > 0, "ProgressOf: the list is empty");
    return static_cast<float>(IndexOf(list, currentItem)) / static_cast<float>(count);
}

/// An element chosen uniformly, or none from an empty sequence.
template <std::ranges::input_range R>
std::optional<std::ranges::range_value_t<R>> Random(R&& sequence) {
    using T = std::ranges::range_value_t<R>;
    if constexpr (!std::ranges::random_access_range<R> || !std::ranges::sized_range<R>) {
        std::vector<T> copy(std::ranges::begin(sequence), std::ranges::end(sequence));
        return Random(copy);
    } else {
        auto count = std::ranges::size(sequence);
        if (count == 0) return std::nullopt;
        std::mt19937 random(ClockSeed());
        auto index = std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
        return T(std::ranges::begin(sequence)[static_cast<std::ranges::range_difference_t<R>>(index)]);
    }
}

/// An element chosen with a likelihood in proportion to its weight; none when the sequence is
/// empty or every weight is 0.
template <std::ranges::forward_range R, typename WeightSelector>
    requires std::convertible_to<std::invoke_result_t<WeightSelector&, std::ranges::range_reference_t<R>>,
                                 float>
std::optional<std::ranges::range_value_t<R>> RandomElementByWeight(R&& sequence,
                                                                   WeightSelector weightSelector) {
    double total = 0;
    for (auto&& item : sequence)
        total += static_cast<float>(weightSelector(item));
    std::mt19937 random(ClockSeed());
    double threshold = total * std::uniform_real_distribution<double>(0, 1)(random);
    // A draw just below 1 may round the threshold up to the total, which nothing would exceed.
    if (total > 0 && threshold >= total) threshold = std::nextafter(total, 0.0);
    double running = 0;
    for (auto&& item : sequence) {
        running += static_cast<float>(weightSelector(item));
        if (running > threshold) return item;
    }
    return std::nullopt;
}

/// Exchanges two elements; raises PreconditionError for an index outside the list.
template <std::ranges::random_access_range R>
    requires std::ranges::sized_range<R>
R& Swap(R& list, int indexA, int indexB) {
    Engine::Require(IsIndexValid(list, indexA) && IsIndexValid(list, indexB),
                    "Swap: {} and {} must both lie in a list of {}", indexA, indexB, std::ranges::size(list));
    auto first = std::ranges::begin(list);
    std::ranges::iter_swap(first + indexA, first + indexB);
    return list;
}

/// Removes every node whose value matches, from the first on; how many went.
template <typename T, typename Predicate>
int RemoveAll(std::list<T>& list, Predicate match) {
    return Detail::CheckedIndex(static_cast<std::ptrdiff_t>(std::erase_if(list, match)));
}

/// Removes the last element, if there is one.
template <typename List>
void RemoveLastItem(List& list) {
    if (!list.empty()) list.pop_back();
}
/// Removes the last element that matches, if any does.
template <typename List, typename Predicate>
void RemoveLastItem(List& list, Predicate predicate) {
    auto found = std::find_if(list.rbegin(), list.rend(), predicate);
    if (found != list.rend()) list.erase(std::next(found).base());
}

/// The last `count` elements, in their order: all of them when there are no more.
template <std::ranges::sized_range R>
    requires std::ranges::viewable_range<R&>
auto TakeLast(R& collection, int count) {
    auto size = static_cast<long long>(std::ranges::size(collection));
    return std::views::drop(collection, std::max(0LL, size - count));
}

/// The elements in order, less each whose property equals an earlier one's, computed as the
/// caller iterates. Iterate it once.
template <typename Base, typename T, typename TProperty>
class DistinctByRange {
public:
    DistinctByRange(Base base, GeneralPropertyComparer<T, TProperty> comparer)
        : base(std::move(base)), comparer(std::move(comparer)) {}

    class Iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;

        Iterator() = default;
        explicit Iterator(DistinctByRange* range)
            : range(range), at(std::ranges::begin(range->base)),
              seen(std::make_shared<Seen>(0, range->comparer, range->comparer)) {
            Settle();
        }

        decltype(auto) operator*() const { return *at; }
        Iterator& operator++() {
            ++at;
            Settle();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(std::default_sentinel_t) const { return at == std::ranges::end(range->base); }

    private:
        using Seen = std::unordered_set<T, GeneralPropertyComparer<T, TProperty>,
                                        GeneralPropertyComparer<T, TProperty>>;

        void Settle() {
            while (at != std::ranges::end(range->base) && !seen->insert(*at).second)
                ++at;
        }

        DistinctByRange* range = nullptr;
        std::ranges::iterator_t<Base> at;
        std::shared_ptr<Seen> seen;
    };

    Iterator begin() { return Iterator(this); }
    std::default_sentinel_t end() const { return {}; }

private:
    Base base;
    GeneralPropertyComparer<T, TProperty> comparer;
};

template <
    std::ranges::viewable_range R, typename Property,
    typename TProperty = std::decay_t<std::invoke_result_t<Property&, const std::ranges::range_value_t<R>&>>>
auto DistinctBy(
    R&& items, Property property,
    std::type_identity_t<std::shared_ptr<const EqualityComparer<TProperty>>> propertyComparer = nullptr) {
    using T = std::ranges::range_value_t<R>;
    using Base = std::views::all_t<R>;
    return DistinctByRange<Base, T, TProperty>(
        std::views::all(std::forward<R>(items)),
        GeneralPropertyComparer<T, TProperty>(std::move(property), std::move(propertyComparer)));
}

template <typename T>
std::uint32_t GetArrayHashCode(typename ArrayEqualityComparer<T>::Array array) {
    return ArrayEqualityComparer<T>::GetHashCode(array);
}

/// The elements, and what they depend on, each after its dependencies. The edge that closes a
/// cycle is left out, and logged as a warning when `warnCyclic`.
template <std::ranges::input_range R, typename GetDependencies>
std::vector<std::ranges::range_value_t<R>> TopologicalOrder(R&& source, GetDependencies getDependencies,
                                                            bool warnCyclic = true) {
    using T = std::ranges::range_value_t<R>;
    struct Visit {
        T element;
        std::vector<T> dependencies;
        std::size_t next = 0;
    };
    std::vector<T> sorted;
    std::unordered_map<T, bool> onPath; // every element seen, and whether it is being visited
    std::vector<Visit> path;            // a stack of its own: a long chain must not exhaust the real one
    auto enter = [&](const T& element) {
        if (auto found = onPath.find(element); found != onPath.end()) {
            if (found->second && warnCyclic) {
                Engine::Log::Warning("Cyclic dependency found while performing topological ordering of {}.",
                                     Engine::ShortTypeName<T>());
            }
            return;
        }
        onPath.emplace(element, true);
        Visit visit{element, {}, 0};
        Detail::Collect(getDependencies(element), visit.dependencies);
        path.push_back(std::move(visit));
    };
    for (auto&& element : source) {
        enter(element);
        while (!path.empty()) {
            auto& top = path.back();
            if (top.next < top.dependencies.size()) {
                T dependency = top.dependencies[top.next++];
                enter(dependency);
                continue;
            }
            onPath[top.element] = false;
            sorted.push_back(std::move(top.element));
            path.pop_back();
        }
    }
    return sorted;
}

} // namespace Verelta::LinqExtensions
