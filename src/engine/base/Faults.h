#pragma once

#include "engine/base/Event.h"

#include <map>
#include <string>

namespace Engine {

/// Switches that make the outside world fail or slow down, for tests and the driver: "network",
/// "disk-write" and whatever the services name. They outlive a run, as a phone's network outlives
/// the app.
class Faults {
public:
    bool On(const std::string& name) const {
        auto found = switches.find(name);
        return found != switches.end() && found->second;
    }
    void Set(const std::string& name, bool on) {
        switches[name] = on;
        onChanged();
    }
    /// Seconds that the services and `local:` addresses take to answer.
    double Latency() const { return latency; }
    void SetLatency(double seconds) {
        latency = seconds;
        onChanged();
    }

    Event<> onChanged;

private:
    std::map<std::string, bool> switches;
    double latency = 0;
};

} // namespace Engine
