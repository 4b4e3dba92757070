#pragma once

#include <utility>

namespace Verelta::DictionaryExtensions {

/// Sets the value of `key`, adding the entry when there is none.
template <typename Map, typename Key, typename Value>
void AddOrReplace(Map& dictionary, Key&& key, Value&& value) {
    dictionary.insert_or_assign(std::forward<Key>(key), std::forward<Value>(value));
}

template <typename Map, typename Key, typename Value>
void AddOrReplace(Map& dictionary, const std::pair<Key, Value>& pair) {
    dictionary.insert_or_assign(pair.first, pair.second);
}

} // namespace Verelta::DictionaryExtensions
