#pragma once

#include "engine/tasks/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

namespace Detail {
struct WebState;
}

struct WebRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    /// Seconds of active time before the request gives up; never more than Web::MaxTimeout.
    double timeout = 10;
};

enum class WebResult { Success, ErrorStatus, ConnectionError };

/// What came of a request: an answer with its status, or no answer at all.
struct WebResponse {
    WebResult result = WebResult::ConnectionError;
    int status = 0; ///< the HTTP status, 0 when no answer came
    std::string body;
    std::string error; ///< what went wrong, empty on success

    /// An answer: a success below status 400, an error status from 400 on.
    static WebResponse Answer(int status, std::string body = {});
    /// No answer: the address was refused, unknown or unreachable, or took too long.
    static WebResponse ConnectionError(std::string error);

    bool IsSuccess() const { return result == WebResult::Success; }
};

/// The text with every byte but letters, digits and "-._~" written as %XX, to stand in a link's
/// query: "Hello, world!" is Hello%2C%20world%21.
std::string EscapeUrl(std::string_view text);

/// Web requests, each answered on a later frame on the main thread. http and https go through
/// libcurl, moved on by Poll; `local:NAME` addresses are answered in-process by the handler of that
/// name, after the latency. No other address is requested.
class Web {
public:
    static constexpr double MaxTimeout = 10;

    using Handler = std::function<Task<WebResponse>(WebRequest)>;
    using ImmediateHandler = std::function<WebResponse(const WebRequest&)>;

    Web();
    /// Requests still in flight end as connection errors.
    ~Web();
    Web(const Web&) = delete;
    Web& operator=(const Web&) = delete;

    /// A failed request is a response, never an error. Raises CancelledError when `cancellation`
    /// fires first, and PreconditionError at once for a method, header or time-out that cannot be sent.
    Task<WebResponse> Send(WebRequest request, CancellationToken cancellation = {});

    /// Answers `local:name`, and `local:name/anything`, with `handler`, which must own what it uses.
    /// A handler that raises answers with status 500.
    void Handle(std::string name, Handler handler);
    void Handle(std::string name, ImmediateHandler handler);

    /// Seconds of active time before a local address answers, or a request fails for the fault.
    void SetLatency(double seconds);
    /// While on, every request fails as a connection error after the latency, as when offline.
    void SetNetworkFault(bool on);

    /// Moves the transfers on: the frame loop calls it once a frame. When a transfer is in flight,
    /// first waits up to `waitSeconds` for the network.
    void Poll(double waitSeconds = 0);

private:
    // Shared with the requests in flight, which may outlive this object.
    std::shared_ptr<Detail::WebState> state;
};

} // namespace Engine
