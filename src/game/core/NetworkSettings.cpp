/*
 * Gives the connectivity probe and the world-time service in-process answers under the names
 * "probe" and "time", and keeps the addresses of both in the run's world.
 */
#include "game/core/NetworkSettings.h"

#include "game/core/RunLocal.h"

#include "engine/base/DateTime.h"
#include "engine/host/Application.h"
#include "engine/web/Web.h"

#include <nlohmann/json.hpp>

namespace Verelta {

NetworkSettings& NetworkSettings::Current() { return RunLocal<NetworkSettings>(); }

void RegisterLocalServices(Engine::Web& web) {
    web.Handle("probe", [](const Engine::WebRequest&) { return Engine::WebResponse::Answer(200); });
    web.Handle("time", [](const Engine::WebRequest& request) {
        // The fault is looked up at each request, so switching it counts from the next one;
        // without a current application the time is simply given.
        if (Engine::Application::HasCurrent() &&
            Engine::Application::Current().GetFaults().On("time-service"))
            return Engine::WebResponse::ConnectionError(request.url +
                                                        ": the time service is off (time-service fault)");
        nlohmann::json reply{{"datetime", Engine::DateTime::Now().ToIsoString()}};
        return Engine::WebResponse::Answer(200, reply.dump());
    });
}

} // namespace Verelta
