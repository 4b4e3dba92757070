/*
 * Carries out web requests as coroutines: http and https ones through libcurl, `local:` ones
 * through handlers registered by name. Send checks a request and starts Run, which adds the
 * deadline; Exchange then chooses the route by the scheme. A libcurl transfer advances only while
 * Poll is called, and Finish stores the response for which Exchange waits. The Web object and its
 * coroutines share one state, so a request that outlives the object still finds it, marked as
 * closed. A time-out comes back as a ConnectionError response, while the caller's own cancellation
 * is thrown.
 */
#include "engine/web/Web.h"

#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <curl/curl.h>
#include <fmt/format.h>
#include <map>
#include <mutex>

namespace Engine {
namespace {

// An answer larger than this is cut off as a failure rather than filling the memory.
constexpr std::size_t MaxBodyBytes = 32 * 1024 * 1024;
constexpr long MaxRedirects = 5;

/// One http or https exchange in flight, owned by the state and by the request that waits on it.
struct Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string url;
    // libcurl reads the body from here without copying it, so it must stay unchanged while the
    // transfer runs.
    std::string requestBody;
    std::string body;
    char errorText[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;
    bool done = false;
    WebResponse response;

    // libcurl holds pointers to this object and its error buffer, so it must not be copied or
    // change its address.
    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The handle must have left the multi handle by now; WebState keeps a reference in `running`
    // until Remove has seen to that.
    ~Transfer() {
        curl_slist_free_all(headers);
        if (easy != nullptr) curl_easy_cleanup(easy);
    }

    void End(WebResponse ending) {
        response = std::move(ending);
        done = true;
    }
};

// libcurl calls this for each piece of the answer. A body of exactly MaxBodyBytes is still
// accepted, one byte more is not; the flag lets Finish name the real reason.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::size_t bytes = size * count;
    if (transfer->body.size() + bytes > MaxBodyBytes) {
        transfer->tooLarge = true;
        return 0; // ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

bool IsTokenChar(char c) {
    // The character functions are undefined for negative values, which a plain char may hold,
    // hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

/// The scheme in lower case, or nothing when the address has none.
std::string SchemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme(url.substr(0, colon));
    for (char& c : scheme) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::isalpha(static_cast<unsigned char>(scheme[0])) != 0 ? scheme : std::string();
}

/// "probe" of local:probe, local://probe and local:probe/path?query.
std::string LocalName(std::string_view url) {
    // Called only once the scheme is known to be `local`, so there is a colon. The name keeps its
    // case, unlike the scheme.
    auto name = url.substr(url.find(':') + 1);
    if (name.starts_with("//")) name.remove_prefix(2);
    return std::string(name.substr(0, name.find_first_of("/?#")));
}

void RequireSendable(const WebRequest& request) {
    Require(IsToken(request.method), "Web request to {}: \"{}\" is no HTTP method", request.url,
            request.method);
    for (const auto& [name, value] : request.headers) {
        Require(IsToken(name), "Web request to {}: \"{}\" is no header name", request.url, name);
        // A line break would end the header and begin another one. The length of 3 is given
        // because the NUL would otherwise end the list of characters.
        Require(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
                "Web request to {}: the value of header {} holds a line break or a NUL", request.url, name);
    }
    // A NaN fails this comparison too.
    Require(request.timeout > 0, "Web request to {}: the time-out must be more than 0 s, not {}", request.url,
            request.timeout);
}

} // namespace

namespace Detail {

// What the Web object and its running requests share. A transfer is in `running` exactly while its
// handle belongs to `multi`, and that entry keeps it alive for libcurl.
struct WebState {
    CURLM* multi = nullptr;
    std::map<CURL*, std::shared_ptr<Transfer>> running;
    std::map<std::string, Web::Handler, std::less<>> handlers;
    double latency = 0;
    bool networkFault = false;
    bool closed = false;

    WebState() = default;
    WebState(const WebState&) = delete;
    WebState& operator=(const WebState&) = delete;
    ~WebState() {
        // The easy handles have to leave the multi handle before it is cleaned up.
        EndAll("the web client was closed");
        if (multi != nullptr) curl_multi_cleanup(multi);
    }

    // A failure to start is not thrown but returned as a transfer that is already done and was
    // never in `running`.
    std::shared_ptr<Transfer> Start(const WebRequest& request) {
        auto transfer = std::make_shared<Transfer>();
        transfer->url = request.url;
        if (!StartLibcurl()) {
            transfer->End(WebResponse::ConnectionError(request.url + ": libcurl cannot start"));
            return transfer;
        }
        transfer->easy = curl_easy_init();
        if (transfer->easy == nullptr) {
            transfer->End(WebResponse::ConnectionError(request.url + ": libcurl cannot make a request"));
            return transfer;
        }
        CURL* easy = transfer->easy;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        // libcurl knows more schemes than it may use here, on a redirect too.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
        // Keeps libcurl from using signals for its time-outs, which would affect the whole
        // process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_USERAGENT, "Verelta");
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
        // A plain pointer is enough, as `running` holds the transfer while libcurl can call
        // Collect.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        if (request.method == "HEAD") {
            // Tells libcurl to expect no body in the answer; otherwise it could wait for one. A
            // body in the request is not sent.
            curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        } else if (request.method != "GET" || !request.body.empty()) {
            transfer->requestBody = request.body;
            // The size is given explicitly, since a body may contain NUL bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(transfer->requestBody.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.data());
            // Setting the fields makes libcurl send a POST, and this renames it: a PUT, a DELETE
            // without a body or a GET with one all come this way. A GET without a body needs none
            // of it.
            if (request.method != "POST")
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, request.method.c_str());
        }
        for (const auto& [name, value] : request.headers) {
            transfer->headers =
                curl_slist_append(transfer->headers, fmt::format("{}: {}", name, value).c_str());
        }
        // libcurl does not copy the list, so the transfer keeps it until its destructor.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        if (auto code = curl_multi_add_handle(multi, easy); code != CURLM_OK) {
            transfer->End(
                WebResponse::ConnectionError(fmt::format("{}: {}", request.url, curl_multi_strerror(code))));
            return transfer;
        }
        running.emplace(easy, transfer);
        return transfer;
    }

    void Finish(CURL* easy, CURLcode code) {
        auto found = running.find(easy);
        if (found == running.end()) return;
        // This reference keeps the easy handle valid for curl_easy_getinfo after Remove has erased
        // the entry.
        auto transfer = found->second;
        Remove(found);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // A status such as 404 is still an answer; only a transfer that brought no usable status,
        // or broke off, becomes a ConnectionError.
        if (code == CURLE_OK && status >= 100 && status <= 599) {
            transfer->End(WebResponse::Answer(static_cast<int>(status), std::move(transfer->body)));
            return;
        }
        // The size limit comes first, because libcurl itself would report only a write error. Then
        // its detailed message is preferred to the general text for the code.
        std::string detail = transfer->tooLarge
                                 ? fmt::format("the answer is larger than {} bytes", MaxBodyBytes)
                             : transfer->errorText[0] != '\0' ? transfer->errorText
                             : code != CURLE_OK               ? curl_easy_strerror(code)
                                                : fmt::format("the answer has no status ({})", status);
        transfer->End(WebResponse::ConnectionError(fmt::format("{}: {}", transfer->url, detail)));
    }

    /// Stops a transfer that nobody waits for any more.
    void Abort(const std::shared_ptr<Transfer>& transfer) {
        if (auto found = running.find(transfer->easy); found != running.end()) Remove(found);
    }

    void EndAll(std::string_view why) {
        while (!running.empty()) {
            // The copy keeps the transfer alive once it is erased; setting its `done` then
            // releases the request that waits on it.
            auto transfer = running.begin()->second;
            Remove(running.begin());
            transfer->End(WebResponse::ConnectionError(fmt::format("{}: {}", transfer->url, why)));
        }
    }

private:
    /// libcurl starts with the first http or https request: its start (the TLS library's among it)
    /// is of no use to a run that asks only `local:` addresses, and would delay the first frame.
    bool StartLibcurl() {
        // The global start happens once in the process, however many states there are; each state
        // makes its own multi handle.
        static std::once_flag global;
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        if (multi == nullptr) multi = curl_multi_init();
        return multi != nullptr;
    }

    void Remove(std::map<CURL*, std::shared_ptr<Transfer>>::iterator found) {
        // Before the erasure, which may drop the last reference and so clean up the easy handle.
        curl_multi_remove_handle(multi, found->first);
        running.erase(found);
    }
};

} // namespace Detail

namespace {

using Detail::WebState;

/// Lets go of the transfer when the request ends before it, cancelled or timed out.
struct AbortUnlessDone {
    std::shared_ptr<WebState> state;
    std::shared_ptr<Transfer> transfer;
    // Runs also when a CancelledError leaves Exchange, so libcurl does not go on with a transfer
    // whose answer nobody will read.
    ~AbortUnlessDone() {
        if (!transfer->done) state->Abort(transfer);
    }
};

Task<WebResponse> AnswerLocally(std::shared_ptr<WebState> state, WebRequest request,
                                CancellationToken token) {
    if (state->closed) co_return WebResponse::ConnectionError(request.url + ": the web client was closed");
    auto name = LocalName(request.url);
    auto found = state->handlers.find(name);
    if (found == state->handlers.end()) {
        co_return WebResponse::ConnectionError(
            fmt::format("{}: no local handler is named \"{}\"", request.url, name));
    }
    auto handler = found->second; // a copy, as the handler may be replaced meanwhile
    std::string failure;
    try {
        // The handler is called inside the try, so an exception thrown before it returns its task
        // is caught as well.
        co_return co_await AttachExternalCancellation(handler(request), token);
    } catch (const CancelledError&) {
        // Only a cancellation of this request is passed on. A CancelledError from the handler's
        // own affairs counts as its failure and ends as status 500.
        if (token.IsCancelled()) throw;
        failure = CurrentExceptionText();
    } catch (...) {
        failure = CurrentExceptionText();
    }
    Log::Error("The local handler \"{}\" failed on {}: {}", name, request.url, failure);
    co_return WebResponse{WebResult::ErrorStatus, 500, {}, failure};
}

Task<WebResponse> Exchange(std::shared_ptr<WebState> state, WebRequest request, CancellationToken token) {
    auto scheme = SchemeOf(request.url);
    bool local = scheme == "local";
    if (!local && scheme != "http" && scheme != "https") {
        // Even a refusal comes on a later frame, so callers need not expect an answer during the
        // call.
        co_await NextFrame(token);
        co_return WebResponse::ConnectionError(
            fmt::format("{}: only http, https and local addresses can be requested", request.url));
    }
    if (local || state->networkFault) co_await Delay(state->latency, TimeKind::Active, token);
    // Read again after the delay, so a fault switched on in the meantime still strikes a local
    // request.
    if (state->networkFault) {
        co_return WebResponse::ConnectionError(
            fmt::format("{}: the network is off (network fault)", request.url));
    }
    if (local) co_return co_await AnswerLocally(state, std::move(request), token);
    // The Web object may have been destroyed during the delay; starting now would add a transfer
    // that nothing polls.
    if (state->closed) co_return WebResponse::ConnectionError(request.url + ": the web client was closed");

    auto transfer = state->Start(request);
    AbortUnlessDone abort{state, transfer};
    if (transfer->done) {
        co_await NextFrame(token); // a request that could not start still answers on a later frame
    } else {
        // `done` is set by Finish, from within Poll, or by EndAll.
        co_await WaitUntil([transfer] { return transfer->done; }, token);
    }
    co_return transfer->response;
}

Task<WebResponse> Run(std::shared_ptr<WebState> state, WebRequest request, CancellationToken cancellation) {
    cancellation.ThrowIfCancelled();
    double timeout = std::min(request.timeout, Web::MaxTimeout);
    CancellationSource deadline;
    deadline.CancelAfter(timeout);
    // Cancelled by whichever comes first, the caller or the deadline.
    auto linked = CancellationSource::Linked({cancellation, deadline.Token()});
    try {
        co_return co_await Exchange(state, request, linked.Token());
    } catch (const CancelledError&) {
        // When both have been cancelled the caller wins and gets the exception; the deadline alone
        // leads to the response below.
        if (cancellation.IsCancelled() || !deadline.IsCancelled()) throw;
    }
    co_return WebResponse::ConnectionError(fmt::format("{}: no answer within {} s", request.url, timeout));
}

} // namespace

WebResponse WebResponse::Answer(int status, std::string body) {
    Require(status >= 100 && status <= 599, "{} is no HTTP status", status);
    // Everything below 400 is a success, so 304 is one; 404 is an ErrorStatus that keeps its body
    // and says "HTTP status 404".
    if (status < 400) return WebResponse{WebResult::Success, status, std::move(body), {}};
    return WebResponse{WebResult::ErrorStatus, status, std::move(body),
                       fmt::format("HTTP status {}", status)};
}

WebResponse WebResponse::ConnectionError(std::string error) {
    // Status 0 marks that no HTTP answer came.
    return WebResponse{WebResult::ConnectionError, 0, {}, std::move(error)};
}

Web::Web() : state(std::make_shared<WebState>()) {}

Web::~Web() {
    // Handlers may refer to what is being destroyed with this object.
    state->closed = true;
    // Running requests may keep the state alive beyond this destructor, so the handlers are not
    // left for the state's own end.
    state->handlers.clear();
    state->EndAll("the web client was closed before the answer came");
}

Task<WebResponse> Web::Send(WebRequest request, CancellationToken cancellation) {
    // Send is no coroutine itself, so a malformed request is reported right at the call and not
    // when the task is awaited.
    RequireSendable(request);
    return Run(state, std::move(request), std::move(cancellation));
}

void Web::Handle(std::string name, Handler handler) {
    Require(static_cast<bool>(handler), "Web::Handle(\"{}\") needs a handler", name);
    // A handler of the same name is replaced. LocalName cuts an address at the first "/", "?" or
    // "#", so a name containing one of them is never found.
    state->handlers.insert_or_assign(std::move(name), std::move(handler));
}

void Web::Handle(std::string name, ImmediateHandler handler) {
    // Checked here because the lambda below always counts as a handler, even around an empty one.
    Require(static_cast<bool>(handler), "Web::Handle(\"{}\") needs a handler", name);
    Handle(std::move(name), [handler = std::move(handler)](WebRequest request) {
        return Task<WebResponse>::FromResult(handler(request));
    });
}

void Web::SetLatency(double seconds) {
    // An infinite delay would never end, and NaN fails both tests.
    Require(std::isfinite(seconds) && seconds >= 0, "Web::SetLatency({}): the latency must be 0 s or more",
            seconds);
    state->latency = seconds;
}

void Web::SetNetworkFault(bool on) { state->networkFault = on; }

void Web::Poll(double waitSeconds) {
    // An entry in `running` also guarantees that the multi handle exists.
    if (state->running.empty()) return;
    if (waitSeconds > 0)
        curl_multi_poll(state->multi, nullptr, 0, static_cast<int>(waitSeconds * 1000), nullptr);
    int active = 0;
    // Does the transfers' work without blocking; Collect is called from in here.
    curl_multi_perform(state->multi, &active);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(state->multi, &left)) {
        // The result is passed by value, since the message does not outlive the handle's removal
        // in Finish.
        if (message->msg == CURLMSG_DONE) state->Finish(message->easy_handle, message->data.result);
    }
}

// Everything but letters, digits and "-._~" becomes percent codes, so "a b/c" gives "a%20b%2Fc".
// It suits a part of an address, not a whole one, whose slashes would be lost.
std::string EscapeUrl(std::string_view text) {
    // libcurl reads a length of 0 as "up to the first NUL", past the end of a view.
    if (text.empty()) return {};
    // Recent libcurl needs no handle to escape; the result is libcurl's to free.
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size())), &curl_free);
    if (!escaped) throw Error("libcurl cannot escape a text for an address");
    return escaped.get();
}

} // namespace Engine
