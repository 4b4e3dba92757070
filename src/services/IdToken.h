#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Services {

/// The ID token that the accounts service hands out and the cloud checks: its claims in JSON and a
/// MAC over them with a key made from a setting that both services are given, so a token that was
/// changed or made elsewhere is refused.
namespace IdToken {

std::string Sign(const nlohmann::json& claims, const std::string& key);
/// The claims of a token signed with `key`; nothing for any other text.
std::optional<nlohmann::json> Verify(const std::string& token, const std::string& key);

} // namespace IdToken
} // namespace Services
