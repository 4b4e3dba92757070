/*
 * Draws each character separately from 62 letters and digits; randombytes_uniform gives them equal
 * odds, which a plain remainder would not. Length zero gives an empty id.
 */
#include "services/RandomId.h"

#include "engine/base/Error.h"

#include <sodium.h>
#include <string_view>

namespace Services {

std::string RandomId(std::size_t length) {
    static constexpr std::string_view Letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    Engine::Require(sodium_init() >= 0, "libsodium could not be started");
    std::string id(length, ' ');
    for (auto& letter : id)
        letter = Letters[randombytes_uniform(static_cast<std::uint32_t>(Letters.size()))];
    return id;
}

} // namespace Services
