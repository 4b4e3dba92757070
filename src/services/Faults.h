#pragma once

#include "engine/base/Faults.h"

namespace Services {

/// The services read the run's fault switches and latency, which a test or the driver sets; they
/// outlive a run, so a fault lasts across runs.
using Engine::Faults;

/// The switches that the services obey, by the driver's names.
namespace Fault {
inline constexpr const char* Network = "network";
inline constexpr const char* CloudDependencies = "cloud-dependencies";
inline constexpr const char* CloudRead = "cloud-read";
inline constexpr const char* CloudWrite = "cloud-write";
inline constexpr const char* SignIn = "sign-in";
inline constexpr const char* Billing = "billing";
inline constexpr const char* Adverts = "adverts";
} // namespace Fault

} // namespace Services
