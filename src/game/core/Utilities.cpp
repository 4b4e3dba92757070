/*
 * Tells whether the network can be reached by sending one request and turning every outcome,
 * exceptions included, into true or false.
 */
#include "game/core/Utilities.h"

#include "game/core/NetworkSettings.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "engine/web/Web.h"

namespace Verelta::Utilities {

Engine::Task<bool> CheckInternetConnection(Engine::CancellationToken cancellation) {
    Engine::CancellationSource timeout;
    try {
        timeout.CancelAfter(ProbeTimeout);
        // The linked token ends the request on whichever comes first, the caller's cancellation or
        // the time limit, and leaves the caller's own source alone.
        auto linked = Engine::CancellationSource::Linked({cancellation, timeout.Token()});
        Engine::WebRequest request{.method = "GET", .url = NetworkSettings::Current().probeAddress};
        auto response =
            co_await Engine::Application::Current().GetWeb().Send(std::move(request), linked.Token());
        co_return response.IsSuccess();
    } catch (...) {
        Engine::Log::Info("catched network error: {}", Engine::CurrentExceptionText());
        // The timeout is tested first, so when both have fired the log names the timeout.
        if (timeout.IsCancelled()) {
            Engine::Log::Info("Timeout internet connection.");
        } else if (cancellation.IsCancelled()) {
            Engine::Log::Info("Cancel internet connection.");
        }
    }
    co_return false;
}

} // namespace Verelta::Utilities
