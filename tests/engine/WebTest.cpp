/*
 * Checks how requests end: with an answer, an error status, no answer or a cancellation. Remote
 * addresses go to an HTTP server on the loopback interface, local ones to handlers registered on
 * the Web under test. A test sends, keeps the returned task and turns frames by hand, which moves
 * the clock, polls the Web and resumes waiting tasks. Time-outs and latency are counted in the
 * scheduler's active time, so a test decides how much of it passes.
 */
#include "engine/web/Web.h"
#include "TestSupport.h"
#include "support/LoopbackServer.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>

using namespace Engine;
using namespace Engine::Testing;
using testing::HasSubstr;

namespace {

/// A route for each way an answer can go, besides the server's own "/hang".
void AnswerEveryWay(httplib::Server& server) {
    server.Get("/answer", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("hello", "text/plain");
    });
    // Gives back method, header and body, so one comparison shows that all three arrived; 201
    // shows that success is not tied to 200.
    server.Put("/echo", [](const httplib::Request& request, httplib::Response& response) {
        response.status = 201;
        response.set_content(
            request.method + " " + request.get_header_value("X-Verelta") + " " + request.body, "text/plain");
    });
    server.Get("/fail", [](const httplib::Request&, httplib::Response& response) {
        response.status = 500;
        response.set_content("broken", "text/plain");
    });
    // Promises a thousand bytes, sends seven and hangs up.
    server.Get("/rubbish", [](const httplib::Request&, httplib::Response& response) {
        response.set_content_provider(1000, "text/plain",
                                      [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write("garbage", 7);
                                          return false;
                                      });
    });
    server.Get("/redirect", [](const httplib::Request& request, httplib::Response& response) {
        response.set_redirect(request.get_param_value("to"));
    });
}

class WebTest : public testing::Test {
protected:
    /// One frame of `seconds` of real time, of which `suspended` outside the app.
    void Frame(double seconds, double suspended = 0) {
        // Polling follows the clock, so the Web works with this frame's time; RunDue then resumes
        // the tasks that are due.
        scheduler.BeginFrame(seconds, suspended);
        web.Poll();
        scheduler.RunDue();
    }

    /// Frames that move no clock, each waiting a little for the network, until every task has ended.
    void AwaitNetwork(const std::vector<Task<WebResponse>>& tasks) {
        auto ended = [&] {
            return std::all_of(tasks.begin(), tasks.end(), [](auto& task) { return task.IsCompleted(); });
        };
        // A clock step of 0 keeps time-outs and latency from running out while real traffic is
        // awaited. 1000 polls of 0.02 s limit the wait to roughly 20 s.
        for (int frame = 0; frame < 1000 && !ended(); ++frame) {
            scheduler.BeginFrame(0);
            web.Poll(0.02);
            scheduler.RunDue();
        }
        ASSERT_TRUE(ended()) << "the loopback server did not answer";
    }

    // Members are destroyed in reverse order, so web goes first, while the scheduler and the
    // server still exist.
    LoopbackServer server{AnswerEveryWay};
    Scheduler scheduler;
    Web web;
};

} // namespace

TEST_F(WebTest, TellsASuccessFromAnErrorStatusFromNoAnswer) {
    RefusingPort refusing;
    struct Case {
        WebRequest request;
        WebResult result;
        int status;
        std::string body;
    };
    // ErrorStatus keeps the status and body the server sent; ConnectionError has status 0 and an
    // empty body, even for "/rubbish", where seven bytes were sent. A redirect is followed to a
    // web address but not to a file.
    const Case cases[] = {
        {{.url = server.Url("/answer")}, WebResult::Success, 200, "hello"},
        {{.method = "PUT", .url = server.Url("/echo"), .headers = {{"X-Verelta", "yes"}}, .body = "payload"},
         WebResult::Success,
         201,
         "PUT yes payload"},
        {{.url = server.Url("/fail")}, WebResult::ErrorStatus, 500, "broken"},
        {{.url = server.Url("/redirect?to=/answer")}, WebResult::Success, 200, "hello"},
        {{.url = server.Url("/rubbish")}, WebResult::ConnectionError, 0, ""},
        {{.url = server.Url("/redirect?to=file:///etc/hostname")}, WebResult::ConnectionError, 0, ""},
        {{.url = server.Url("/answer", "https")}, WebResult::ConnectionError, 0, ""},
        {{.url = refusing.Url()}, WebResult::ConnectionError, 0, ""},
    };
    std::vector<Task<WebResponse>> tasks;
    for (const auto& each : cases) {
        // Everything is sent before a frame runs, so the requests are in flight together, and even
        // a refused one must not be finished when Send returns.
        tasks.push_back(web.Send(each.request));
        EXPECT_FALSE(tasks.back().IsCompleted()) << "answered within the call: " << each.request.url;
    }
    AwaitNetwork(tasks);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const auto& response = tasks[i].Result();
        const auto& expected = cases[i];
        SCOPED_TRACE(expected.request.url);
        EXPECT_EQ(response.result, expected.result) << response.error;
        EXPECT_EQ(response.status, expected.status);
        EXPECT_EQ(response.body, expected.body);
        // The error names the address that was asked for, also when a redirect led elsewhere. Only
        // success leaves the text empty, so an error status carries one too.
        if (expected.result == WebResult::ConnectionError)
            EXPECT_THAT(response.error, HasSubstr(expected.request.url));
        EXPECT_EQ(response.error.empty(), expected.result == WebResult::Success);
    }
}

// Send throws at once here instead of returning a task that fails. The causes are line breaks in
// the method or in a header value, where they would begin a new header line, a space in a header
// name, and a time-out of 0.
TEST_F(WebTest, RefusesAtOnceARequestThatCannotBeSent) {
    const WebRequest unsendable[] = {
        {.method = "GET /admin HTTP/1.1\r\n", .url = server.Url("/answer")},
        {.url = server.Url("/answer"), .headers = {{"X-Verelta", "yes\r\nX-Injected: 1"}}},
        {.url = server.Url("/answer"), .headers = {{"Bad Name", "x"}}},
        {.url = server.Url("/answer"), .timeout = 0},
    };
    for (const auto& request : unsendable)
        EXPECT_THROW((void)web.Send(request), PreconditionError);
    EXPECT_EQ(server.Hits(), 0);
}

// The capped request asks for 60 s, yet the loop gives at most 100 * 0.25 = 25 s, so it has to end
// through Web::MaxTimeout. Time-outs are noticed in a frame, hence the allowance of 0.25 s above
// each limit.
TEST_F(WebTest, AnAddressThatNeverAnswersIsGivenUpOnByItsTimeOutInActiveTime) {
    auto own = web.Send({.url = server.Url("/hang"), .timeout = 2});
    auto capped = web.Send({.url = server.Url("/hang"), .timeout = 60});
    Frame(100, 100); // time spent suspended does not count
    EXPECT_FALSE(own.IsCompleted());
    double ownEnded = -1;
    for (int frame = 0; frame < 100 && !capped.IsCompleted(); ++frame) {
        Frame(0.25);
        if (own.IsCompleted() && ownEnded < 0) ownEnded = scheduler.Time(TimeKind::Active);
    }
    ASSERT_TRUE(capped.IsCompleted());
    double cappedEnded = scheduler.Time(TimeKind::Active);
    EXPECT_GE(ownEnded, 2);
    EXPECT_LE(ownEnded, 2.25);
    EXPECT_GE(cappedEnded, Web::MaxTimeout);
    EXPECT_LE(cappedEnded, Web::MaxTimeout + 0.25);
    EXPECT_EQ(own.Result().result, WebResult::ConnectionError);
    EXPECT_THAT(own.Result().error, HasSubstr("no answer within 2 s"));
    EXPECT_EQ(capped.Result().result, WebResult::ConnectionError);
}

TEST_F(WebTest, CancellationEndsTheWaitWithCancelledError) {
    // A handler that is a coroutine takes its request by value: the copy lives in the coroutine
    // and survives its suspensions, which a reference would not ensure.
    web.Handle("slow", [](WebRequest) -> Task<WebResponse> {
        co_await Delay(1, TimeKind::Active);
        co_return WebResponse::Answer(200);
    });
    CancellationSource source;
    auto remote = web.Send({.url = server.Url("/hang")}, source.Token());
    auto local = web.Send({.url = "local:slow"}, source.Token());
    Frame(0.1);
    // Both tasks end inside Cancel, with no frame in between. A token that is already cancelled
    // gives a task cancelled from the start, as the last Send shows.
    source.Cancel();
    EXPECT_TRUE(remote.IsCancelled());
    EXPECT_TRUE(local.IsCancelled());
    EXPECT_THROW((void)remote.Result(), CancelledError);
    EXPECT_TRUE(web.Send({.url = server.Url("/answer")}, source.Token()).IsCancelled());
    Frame(1); // lets the slow handler finish its own work
}

TEST_F(WebTest, LocalAddressesAreAnsweredInProcessAfterTheLatencyInActiveTime) {
    ErrorLog log;
    std::vector<std::string> seen;
    web.Handle("probe", [&seen](const WebRequest& request) {
        seen.push_back(request.method + " " + request.url + " " + request.body);
        return WebResponse::Answer(204);
    });
    web.Handle("time", [](WebRequest) -> Task<WebResponse> {
        co_await NextFrame();
        co_return WebResponse::Answer(200, R"({"datetime": "2026-03-01T10:00:00.123456+03:00"})");
    });
    // An exception in a handler counts as a server's failure, status 500, while a name without a
    // handler counts as no answer at all.
    web.Handle("broken", [](const WebRequest&) -> WebResponse { throw Error("the handler broke"); });
    web.Handle("slow", [](WebRequest) -> Task<WebResponse> {
        co_await Delay(3, TimeKind::Active);
        co_return WebResponse::Answer(200);
    });
    web.SetLatency(0.5);
    // The handler is found by the name between "local:" and the slash, but it receives the address
    // as it was sent.
    auto probe = web.Send({.method = "POST", .url = "local:probe/check?x=1", .body = "ping"});
    auto time = web.Send({.url = "local://time"});
    auto broken = web.Send({.url = "local:broken"});
    auto unknown = web.Send({.url = "local:nobody"});
    auto slow = web.Send({.url = "local:slow", .timeout = 1});
    Frame(0.4);
    // Wholly suspended, so active time stays at 0.4 s of the 0.5 s latency.
    Frame(10, 10);
    EXPECT_FALSE(probe.IsCompleted());
    EXPECT_TRUE(seen.empty());

    // Reaches 0.5 s. The probe answers in this frame; the time handler first waits for NextFrame
    // and so ends one frame later.
    Frame(0.1);
    ASSERT_TRUE(probe.IsCompleted());
    EXPECT_EQ(probe.Result().result, WebResult::Success);
    EXPECT_EQ(probe.Result().status, 204);
    EXPECT_EQ(seen, std::vector<std::string>{"POST local:probe/check?x=1 ping"});
    EXPECT_EQ(unknown.Result().result, WebResult::ConnectionError);
    EXPECT_THAT(unknown.Result().error, HasSubstr("\"nobody\""));
    EXPECT_EQ(broken.Result().result, WebResult::ErrorStatus);
    EXPECT_EQ(broken.Result().status, 500);
    EXPECT_THAT(broken.Result().error, HasSubstr("the handler broke"));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_FALSE(time.IsCompleted());

    Frame(0.1);
    ASSERT_TRUE(time.IsCompleted());
    EXPECT_THAT(time.Result().body, HasSubstr("2026-03-01T10:00:00.123456+03:00"));
    // Now at 1.1 s. The 1 s time-out counts from Send, latency included; counted from the
    // handler's start at 0.5 s, it would still be running.
    Frame(0.5);
    ASSERT_TRUE(slow.IsCompleted());
    EXPECT_EQ(slow.Result().result, WebResult::ConnectionError);
    Frame(3); // lets the slow handler finish its own work
}

TEST_F(WebTest, OfflineEveryRequestFailsAfterTheLatencyAndOtherSchemesAreNeverRequested) {
    int calls = 0;
    web.Handle("probe", [&calls](const WebRequest&) {
        ++calls;
        return WebResponse::Answer(200);
    });
    web.SetLatency(0.5);
    // The fault comes before handlers and server: neither is reached, yet both requests still wait
    // out the latency.
    web.SetNetworkFault(true);
    auto local = web.Send({.url = "local:probe"});
    auto remote = web.Send({.url = server.Url("/answer")});
    Frame(0.25);
    EXPECT_FALSE(local.IsCompleted());
    EXPECT_FALSE(remote.IsCompleted());
    Frame(0.25);
    for (auto* task : {&local, &remote}) {
        ASSERT_TRUE(task->IsCompleted());
        EXPECT_EQ(task->Result().result, WebResult::ConnectionError);
        EXPECT_THAT(task->Result().error, HasSubstr("network"));
    }
    EXPECT_EQ(calls, 0);

    web.SetNetworkFault(false);
    for (const auto& url :
         {server.Url("/answer", "ftp"), std::string("file:///etc/hostname"), server.Url("/answer", "gopher"),
          server.Url("/answer").substr(7), std::string(), std::string("javascript:alert(1)")}) {
        auto task = web.Send({.url = url});
        EXPECT_FALSE(task.IsCompleted()) << url;
        Frame(0.01);
        ASSERT_TRUE(task.IsCompleted()) << url;
        EXPECT_EQ(task.Result().result, WebResult::ConnectionError) << url;
        EXPECT_THAT(task.Result().error, HasSubstr("only http, https and local")) << url;
    }
    EXPECT_EQ(server.Hits(), 0);
}

TEST_F(WebTest, ClosingTheWebEndsTheRequestsInFlightAsConnectionErrors) {
    // A separate Web that can be destroyed in mid-test. Frame would poll the fixture's web, so its
    // three steps are written out below.
    auto closing = std::make_unique<Web>();
    closing->Handle("probe", [](const WebRequest&) { return WebResponse::Answer(200); });
    closing->SetLatency(1);
    auto remote = closing->Send({.url = server.Url("/hang")});
    auto local = closing->Send({.url = "local:probe"});
    scheduler.BeginFrame(0.1);
    closing->Poll();
    scheduler.RunDue();
    // At 0.1 s the local request is still waiting for its 1 s latency and the remote one for an
    // answer. Their tasks outlive the Web, and the next frame passes that latency with the Web
    // gone.
    closing.reset();
    Frame(1);
    for (auto* task : {&remote, &local}) {
        ASSERT_TRUE(task->IsCompleted());
        EXPECT_EQ(task->Result().result, WebResult::ConnectionError);
        EXPECT_THAT(task->Result().error, HasSubstr("closed"));
    }
}

// Escaping goes byte by byte over UTF-8, with capital hex digits: К is two bytes and becomes
// %D0%9A. A space becomes %20, not a plus sign.
TEST(EscapeUrl, KeepsOnlyTheUnreservedBytes) {
    const std::pair<std::string, std::string> cases[] = {
        {"Hello, world!", "Hello%2C%20world%21"},
        {"a-b.c_d~e", "a-b.c_d~e"},
        {"Ключ/?&=", "%D0%9A%D0%BB%D1%8E%D1%87%2F%3F%26%3D"},
        {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(EscapeUrl(text), escaped) << text;
}
