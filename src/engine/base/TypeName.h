#pragma once

#include <string>
#include <typeinfo>

namespace Engine {

/// A type's name as written in the code, with its namespaces ("Verelta::Wallet").
std::string FullTypeName(const std::type_info& type);
/// The name without namespaces ("Wallet").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <typename T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

} // namespace Engine
