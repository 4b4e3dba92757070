#pragma once

#include <array>
#include <string>
#include <string_view>

namespace Services {

/// The switches that make the services fail, and how long they take to answer. One object serves
/// the whole layer: a test or the driver sets it, and every service reads it at each call. It
/// belongs to whoever makes the runs, so that a fault lasts across them.
class Faults {
public:
    enum class Fault { Network, CloudDependencies, CloudRead, CloudWrite, SignIn, Billing, Adverts };

    bool IsOn(Fault fault) const { return on[static_cast<std::size_t>(fault)]; }
    void Set(Fault fault, bool value) { on[static_cast<std::size_t>(fault)] = value; }
    /// By the driver's names: "network", "cloud-dependencies", "cloud-read", "cloud-write",
    /// "sign-in", "billing", "adverts". Raises PreconditionError, listing them, for any other.
    void Set(std::string_view name, bool value);
    static bool Knows(std::string_view name);
    static std::string_view Name(Fault fault);

    /// Seconds of active time that every answer takes; 0 still answers on a later frame.
    double Latency() const { return latency; }
    /// Raises PreconditionError for a negative or endless latency.
    void SetLatency(double seconds);

private:
    static constexpr std::size_t Count = 7;
    std::array<bool, Count> on{};
    double latency = 0;
};

} // namespace Services
