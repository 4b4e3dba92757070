#pragma once

// Header only: the tests that include it link cpp-httplib.

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fmt/format.h>
#include <functional>
#include <httplib.h>
#include <mutex>
#include <netinet/in.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace Engine::Testing {

/// An HTTP server on 127.0.0.1 with the routes a test gives it, and "/hang", which answers only
/// when the server goes.
class LoopbackServer {
public:
    explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
        server.set_keep_alive_max_count(1);
        server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++hits;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        routes(server);
        server.Get("/hang", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex);
            releasing.wait_for(lock, std::chrono::seconds(30), [this] { return released; });
            response.set_content("late", "text/plain");
        });
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) throw std::runtime_error("the loopback server cannot bind");
        thread = std::thread([this] {
            server.listen_after_bind();
            listening = false;
        });
        // A stop before the server runs would be lost, and the server would then run on.
        while (listening && !server.is_running())
            std::this_thread::yield();
    }
    ~LoopbackServer() {
        {
            std::scoped_lock lock(mutex);
            released = true;
        }
        releasing.notify_all();
        server.stop();
        thread.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string Url(std::string_view path, std::string_view scheme = "http") const {
        return fmt::format("{}://127.0.0.1:{}{}", scheme, port, path);
    }
    /// Requests received so far, on any route.
    int Hits() const { return hits; }

private:
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::atomic<int> hits = 0;
    std::atomic<bool> listening = true;
    std::mutex mutex;
    std::condition_variable releasing;
    bool released = false;
};

/// A loopback port that refuses connections for as long as this lives: bound, never listening.
class RefusingPort {
public:
    RefusingPort() : fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot reserve a loopback port");
        }
        port = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(fd); }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    std::string Url() const { return fmt::format("http://127.0.0.1:{}/", port); }

private:
    int fd;
    int port = 0;
};

} // namespace Engine::Testing
