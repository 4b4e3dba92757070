#pragma once

#include <sigc++/sigc++.h>
#include <utility>

namespace Engine {

/// A connection of a listener to an event. Copies refer to the same connection; it ends when
/// disconnected, when the event goes, or when the tracked owner is destroyed.
class Connection {
public:
    Connection() = default;
    explicit Connection(const sigc::connection& connection) : connection(connection) {}

    void Disconnect() { connection.disconnect(); }
    bool Connected() const { return connection.connected(); }

private:
    sigc::connection connection;
};

/// Disconnects when it goes out of scope.
class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection connection) : connection(std::move(connection)) {}
    ScopedConnection(ScopedConnection&& other) noexcept : connection(std::exchange(other.connection, {})) {}
    ScopedConnection& operator=(ScopedConnection&& other) noexcept {
        if (this != &other) {
            connection.Disconnect();
            connection = std::exchange(other.connection, {});
        }
        return *this;
    }
    ScopedConnection& operator=(Connection other) {
        connection.Disconnect();
        connection = std::move(other);
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;
    ~ScopedConnection() { connection.Disconnect(); }

    void Disconnect() { connection.Disconnect(); }
    bool Connected() const { return connection.Connected(); }

private:
    Connection connection;
};

/// Anything whose lifetime ends its connections: components derive from it.
using Trackable = sigc::trackable;

/// A multicast event. Listeners run in the order connected, and may connect, disconnect or destroy
/// their owner while it is raised.
template <typename... Args>
class Event {
public:
    template <typename F>
    Connection Connect(F&& listener) {
        return Connection(signal.connect(std::forward<F>(listener)));
    }

    /// The listener ends with `owner`, which must be Trackable.
    template <typename F>
    Connection Connect(Trackable& owner, F&& listener) {
        return Connection(signal.connect(sigc::track_obj(std::forward<F>(listener), owner)));
    }

    void Raise(Args... args) const { signal.emit(args...); }
    void operator()(Args... args) const { signal.emit(args...); }

    bool Empty() const { return signal.empty(); }
    void Clear() { signal.clear(); }

private:
    mutable sigc::signal<void(Args...)> signal;
};

} // namespace Engine
