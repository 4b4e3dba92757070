#pragma once

#include <cstddef>
#include <string>

namespace Services {

/// Letters and digits from the system's random source: ids of users and purchases that no two
/// devices can make alike.
std::string RandomId(std::size_t length);

} // namespace Services
