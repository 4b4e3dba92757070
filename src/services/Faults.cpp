#include "services/Faults.h"

#include "services/ServiceError.h"

#include "engine/base/Error.h"

#include <cmath>

namespace Services {
namespace {

constexpr std::array<std::string_view, 7> Names = {
    "network", "cloud-dependencies", "cloud-read", "cloud-write", "sign-in", "billing", "adverts"};

} // namespace

std::string_view Faults::Name(Fault fault) { return Names[static_cast<std::size_t>(fault)]; }

bool Faults::Knows(std::string_view name) {
    for (auto known : Names)
        if (known == name) return true;
    return false;
}

void Faults::Set(std::string_view name, bool value) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (Names[i] == name) {
            on[i] = value;
            return;
        }
    }
    throw Engine::PreconditionError(
        fmt::format("No service fault is named \"{}\"; the faults are {}", name, fmt::join(Names, ", ")));
}

void Faults::SetLatency(double seconds) {
    Engine::Require(std::isfinite(seconds) && seconds >= 0,
                    "A latency is a number of seconds from 0 up, not {}", seconds);
    latency = seconds;
}

void FailIfOn(const Faults& faults, Faults::Fault fault, std::string_view what) {
    if (!faults.IsOn(fault)) return;
    if (fault == Faults::Fault::Network)
        throw ServiceError(ErrorCode::Network,
                           fmt::format("{} failed: there is no network connection", what));
    throw ServiceError(ErrorCode::Unavailable,
                       fmt::format("{} failed: the service is failing on purpose (fault \"{}\")", what,
                                   Faults::Name(fault)));
}

} // namespace Services
