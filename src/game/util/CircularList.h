#pragma once

#include "engine/base/Error.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <vector>

namespace Verelta {

/// A list with a current position that wraps around at both ends: stepping on from the last item
/// gives the first, stepping back from the first gives the last. Changes of the list leave the
/// position alone; it is brought back into the list when it is read, a position past the end
/// becoming 0 (not the position modulo the count) and one before the start the last.
template <typename T>
class CircularList {
public:
    CircularList() = default;
    CircularList(std::initializer_list<T> items) : items(items) {}

    // The list.
    int Count() const { return static_cast<int>(items.size()); }
    bool Empty() const { return items.empty(); }
    void Add(T item) { items.push_back(std::move(item)); }
    void Insert(int index, T item) {
        Engine::Require(index >= 0 && index <= Count(), "CircularList::Insert: index {} is outside 0 to {}",
                        index, Count());
        items.insert(items.begin() + index, std::move(item));
    }
    /// Removes the first item equal to `item`; false when there is none.
    bool Remove(const T& item) {
        auto found = std::find(items.begin(), items.end(), item);
        if (found == items.end()) return false;
        items.erase(found);
        return true;
    }
    void RemoveAt(int index) { items.erase(items.begin() + Checked(index)); }
    void Clear() { items.clear(); }
    /// The index of the first item equal to `item`, or -1.
    int IndexOf(const T& item) const {
        auto found = std::find(items.begin(), items.end(), item);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
    bool Contains(const T& item) const { return IndexOf(item) >= 0; }
    /// Raises PreconditionError outside the list.
    T& operator[](int index) { return items[Checked(index)]; }
    const T& operator[](int index) const { return items[Checked(index)]; }
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    // The position.
    int CurrentIndex() { return currentIndex = Normalised(currentIndex); }
    /// Stored as it is, and brought into the list when read.
    void SetCurrentIndex(int index) { currentIndex = index; }
    /// The indexes beside the stored position, meant for a position inside the list.
    int NextIndex() const {
        Engine::Require(currentIndex < std::numeric_limits<int>::max(), "CircularList: no index follows {}",
                        currentIndex);
        return currentIndex + 1 == Count() ? 0 : currentIndex + 1;
    }
    int PreviousIndex() const {
        Engine::Require(currentIndex > std::numeric_limits<int>::min(),
                        "CircularList: no index comes before {}", currentIndex);
        return currentIndex == 0 ? Count() - 1 : currentIndex - 1;
    }
    /// The items beside the position, which stays.
    T& Next() { return (*this)[NextIndex()]; }
    T& Previous() { return (*this)[PreviousIndex()]; }
    /// Steps on, or back, and gives the item there.
    T& MoveNext() { return (*this)[currentIndex = Normalised(static_cast<long long>(currentIndex) + 1)]; }
    T& MovePrevious() { return (*this)[currentIndex = Normalised(static_cast<long long>(currentIndex) - 1)]; }
    T& Current() { return (*this)[CurrentIndex()]; }

private:
    int Normalised(long long index) const {
        if (index > Count() - 1) return 0;
        if (index < 0) return Count() - 1;
        return static_cast<int>(index);
    }
    std::size_t Checked(int index) const {
        Engine::Require(index >= 0 && index < Count(), "CircularList: index {} is outside a list of {}",
                        index, Count());
        return static_cast<std::size_t>(index);
    }

    std::vector<T> items;
    int currentIndex = 0;
};

} // namespace Verelta
