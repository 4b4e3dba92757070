/*
 * Demangles type names through the C++ ABI, then cuts off the namespaces by scanning the text.
 */
#include "engine/base/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // The last name outside any template arguments.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<') ++depth;
        if (full[i] == '>') --depth;
        // In Game::Box<Game::Coin> the second :: lies at depth 1 and is passed over, so start
        // stays 6 and the result is Box<Game::Coin>.
        if (depth == 0 && full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
    }
    return full.substr(start);
}

} // namespace Engine
