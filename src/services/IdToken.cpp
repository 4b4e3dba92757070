/*
 * Makes and checks tokens of the form payload.mac, both halves in URL-safe Base64 without padding.
 * Sign authenticates the encoded payload, not the raw JSON, so Verify can check the received text
 * before decoding or parsing it.
 */
#include "services/IdToken.h"

#include "engine/base/Error.h"

#include <array>
#include <cstring>
#include <sodium.h>
#include <vector>

namespace Services::IdToken {
namespace {

using Key = std::array<unsigned char, crypto_auth_KEYBYTES>;
using Mac = std::array<unsigned char, crypto_auth_BYTES>;
constexpr int Variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;

// Hashing turns a setting of any length into a key of the exact size. sodium_init may run again on
// each call, as it returns 1 when already started.
Key MakeKey(const std::string& setting) {
    Engine::Require(sodium_init() >= 0, "libsodium could not be started");
    Engine::Require(!setting.empty(), "The ID token key setting is empty");
    Key key;
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(setting.data()),
                       setting.size(), nullptr, 0);
    return key;
}

Mac Authenticate(const std::string& payload, const Key& key) {
    Mac mac;
    crypto_auth(mac.data(), reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                key.data());
    return mac;
}

std::string Encode(const unsigned char* bytes, std::size_t size) {
    // The macro counts the closing zero: 32 bytes need 43 characters, so the buffer has 44 and is
    // cut to 43 below.
    std::string text(sodium_base64_ENCODED_LEN(size, Variant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes, size, Variant);
    text.resize(std::strlen(text.c_str()));
    return text;
}

std::optional<std::vector<unsigned char>> Decode(const std::string& text) {
    // No text is no bytes; libsodium is never to be handed the null buffer of an empty vector.
    if (text.empty()) return std::vector<unsigned char>{};
    // Four characters carry three bytes, so the text's length is always room enough.
    std::vector<unsigned char> bytes(text.size());
    std::size_t length = 0;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, nullptr,
                          Variant) != 0)
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace

std::string Sign(const nlohmann::json& claims, const std::string& key) {
    std::string body = claims.dump();
    std::string payload = Encode(reinterpret_cast<const unsigned char*>(body.data()), body.size());
    Mac mac = Authenticate(payload, MakeKey(key));
    return payload + "." + Encode(mac.data(), mac.size());
}

std::optional<nlohmann::json> Verify(const std::string& token, const std::string& key) {
    // Base64 has no dot, so the first one is the separator; a second would land in the MAC's half
    // and fail to decode.
    auto dot = token.find('.');
    if (dot == std::string::npos) return std::nullopt;
    std::string payload = token.substr(0, dot);
    auto mac = Decode(token.substr(dot + 1));
    // crypto_auth_verify reads a fixed number of bytes, so a shorter MAC must be refused first.
    if (!mac || mac->size() != crypto_auth_BYTES) return std::nullopt;
    auto derived = MakeKey(key);
    if (crypto_auth_verify(mac->data(), reinterpret_cast<const unsigned char*>(payload.data()),
                           payload.size(), derived.data()) != 0)
        return std::nullopt;
    auto body = Decode(payload);
    if (!body) return std::nullopt;
    // With exceptions off, bad JSON comes back as a discarded value.
    auto claims = nlohmann::json::parse(body->begin(), body->end(), nullptr, false);
    if (claims.is_discarded() || !claims.is_object()) return std::nullopt;
    return claims;
}

} // namespace Services::IdToken
