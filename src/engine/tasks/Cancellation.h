#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Engine {

namespace Detail {
struct CancelState;
}

/// Undoes a registration on a token when it goes; move-only.
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<Detail::CancelState> state, int id)
        : state(std::move(state)), id(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Reset(); }

    void Reset();

private:
    std::weak_ptr<Detail::CancelState> state;
    int id = 0;
};

/// The listening side of a cancellation. A default token can never be cancelled.
class CancellationToken {
public:
    CancellationToken() = default;
    explicit CancellationToken(std::shared_ptr<Detail::CancelState> state) : state(std::move(state)) {}

    bool IsCancelled() const;
    /// Raises CancelledError when cancelled.
    void ThrowIfCancelled() const;
    /// Calls `callback` once when cancelled; at once when already cancelled.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

private:
    std::shared_ptr<Detail::CancelState> state;
};

/// The cancelling side. Copies share one cancellation.
class CancellationSource {
public:
    CancellationSource();

    CancellationToken Token() const { return CancellationToken(state); }
    bool IsCancelled() const;
    void Cancel() const;
    /// Cancels after `seconds` of active time (a suspension of the app does not count).
    void CancelAfter(double seconds) const;

    /// A source that is cancelled with any of `tokens`, or by itself.
    static CancellationSource Linked(const std::vector<CancellationToken>& tokens);

private:
    std::shared_ptr<Detail::CancelState> state;
};

namespace Detail {
struct CancelState {
    bool cancelled = false;
    int nextId = 1;
    std::map<int, std::function<void()>> callbacks;
    std::vector<CancellationRegistration> links; // to parent tokens
    int timer = 0;
    ~CancelState();
    void Cancel();
};
} // namespace Detail

} // namespace Engine
