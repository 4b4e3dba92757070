#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace Verelta {

/// Equality and a hash that agrees with it, for a T.
template <typename T>
class EqualityComparer {
public:
    virtual ~EqualityComparer() = default;
    virtual bool Equals(const T& first, const T& second) const = 0;
    virtual std::size_t GetHashCode(const T& obj) const = 0;
};

namespace Detail {

/// Whether a property is an empty optional, or a null pointer, raw or smart.
template <typename P>
bool IsAbsent(const P& value) {
    if constexpr (requires { value.has_value(); }) {
        return !value.has_value();
    } else if constexpr (std::is_pointer_v<P> || requires { typename P::element_type; }) {
        return value == nullptr;
    } else {
        return false;
    }
}

/// The hash of a value that may be absent: 0 when it is.
template <typename P>
std::size_t HashOf(const P& value) {
    if (IsAbsent(value)) return 0;
    if constexpr (requires { value.has_value(); }) {
        return std::hash<typename P::value_type>{}(*value);
    } else {
        return std::hash<P>{}(value);
    }
}

} // namespace Detail

/// Compares T by a property of theirs: by `propertyComparer` when there is one, else by the
/// property's own equality, two absent properties counting as equal. It serves as both the hash
/// and the equality of an unordered container.
template <typename T, typename TProperty>
class GeneralPropertyComparer final : public EqualityComparer<T> {
public:
    GeneralPropertyComparer(std::function<TProperty(const T&)> property,
                            std::shared_ptr<const EqualityComparer<TProperty>> propertyComparer = nullptr)
        : property(std::move(property)), propertyComparer(std::move(propertyComparer)) {}

    bool Equals(const T& first, const T& second) const override {
        auto a = property(first);
        auto b = property(second);
        if (propertyComparer) return propertyComparer->Equals(a, b);
        if (Detail::IsAbsent(a) || Detail::IsAbsent(b)) return Detail::IsAbsent(a) && Detail::IsAbsent(b);
        return a == b;
    }
    std::size_t GetHashCode(const T& obj) const override {
        auto p = property(obj);
        return propertyComparer ? propertyComparer->GetHashCode(p) : Detail::HashOf(p);
    }

    bool operator()(const T& first, const T& second) const { return Equals(first, second); }
    std::size_t operator()(const T& obj) const { return GetHashCode(obj); }

private:
    std::function<TProperty(const T&)> property;
    std::shared_ptr<const EqualityComparer<TProperty>> propertyComparer;
};

/// Compares arrays element by element, with the elements' own equality and hash. An array may be
/// absent (`std::nullopt`), which is not the same as an empty one.
template <typename T>
class ArrayEqualityComparer {
public:
    using Array = std::optional<std::span<const T>>;

    static bool Equals(Array first, Array second) {
        if (!first || !second) return !first && !second;
        if (first->data() == second->data() && first->size() == second->size()) return true;
        if (first->size() != second->size()) return false;
        for (std::size_t i = 0; i < first->size(); ++i)
            if (!((*first)[i] == (*second)[i])) return false;
        return true;
    }
    /// 0 for an absent array; else 17, then times 31 plus each element's hash, wrapping around in
    /// 32 bits.
    static std::uint32_t GetHashCode(Array array) {
        if (!array) return 0;
        std::uint32_t hash = 17;
        for (const auto& item : *array)
            hash = hash * 31 + static_cast<std::uint32_t>(std::hash<T>{}(item));
        return hash;
    }

    bool operator()(Array first, Array second) const { return Equals(first, second); }
    std::size_t operator()(Array array) const { return GetHashCode(array); }
};

} // namespace Verelta
