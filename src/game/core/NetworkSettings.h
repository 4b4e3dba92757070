#pragma once

#include <string>

namespace Engine {
class Web;
}

namespace Verelta {

/// Where the connectivity probe and the world-time service are. The configuration sets them at
/// start; until then they are the game's own in-process services, so that it runs offline.
struct NetworkSettings {
    /// Any address that answers a GET request with a success status.
    std::string probeAddress = "local:probe";
    /// An address that answers a GET request with a JSON object holding `datetime`, the current
    /// time in ISO 8601 with its UTC offset.
    std::string timeServiceAddress = "local:time";

    /// The run's settings.
    static NetworkSettings& Current();
};

/// Answers `local:probe` with 200, and `local:time` with the device clock's time and offset. While
/// the fault "time-service" is on, the time service cannot be reached.
void RegisterLocalServices(Engine::Web& web);

} // namespace Verelta
