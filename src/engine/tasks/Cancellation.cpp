/*
 * Cancellation runs through one shared CancelState: sources and tokens own it jointly, while
 * registrations and timers only watch it through weak pointers. Cancelling sets the flag, then
 * runs the listeners inside that call, in the order they registered. Time-outs and parent tokens
 * end in the same call, so whatever comes first cancels and the rest does nothing.
 */
#include "engine/tasks/Cancellation.h"

#include "engine/base/Error.h"
#include "engine/tasks/Scheduler.h"

namespace Engine {

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state(std::move(other.state)), id(std::exchange(other.id, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // The callback held so far must go first: once `state` and `id` are overwritten, nothing
        // could unregister it.
        Reset();
        state = std::move(other.state);
        id = std::exchange(other.id, 0);
    }
    return *this;
}

void CancellationRegistration::Reset() {
    if (auto locked = state.lock(); locked && id != 0) locked->callbacks.erase(id);
    state.reset();
    id = 0;
}

bool CancellationToken::IsCancelled() const { return state && state->cancelled; }

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) throw CancelledError();
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state) return {};
    // `callback` runs before the caller has a registration to hold, so the one returned is empty.
    if (state->cancelled) {
        callback();
        return {};
    }
    int id = state->nextId++;
    state->callbacks.emplace(id, std::move(callback));
    return CancellationRegistration(state, id);
}

CancellationSource::CancellationSource() : state(std::make_shared<Detail::CancelState>()) {}

bool CancellationSource::IsCancelled() const { return state->cancelled; }

void CancellationSource::Cancel() const {
    // Keeps the state alive while listeners run, whatever they release.
    auto keep = state;
    keep->Cancel();
}

void CancellationSource::CancelAfter(double seconds) const {
    auto& scheduler = Scheduler::Current();
    // A new time-out replaces the pending one: 5 s and then 2 s leaves only the 2 s timer.
    if (state->timer != 0) scheduler.RemoveTimer(state->timer);
    std::weak_ptr<Detail::CancelState> weak = state;
    state->timer = scheduler.AddTimer(seconds, TimeKind::Active, [weak] {
        if (auto locked = weak.lock()) {
            locked->timer = 0;
            locked->Cancel();
        }
    });
}

CancellationSource CancellationSource::Linked(const std::vector<CancellationToken>& tokens) {
    CancellationSource source;
    // Parents hold the linked state weakly, so a long-lived parent does not keep it alive; its
    // `links` unregister when it goes.
    std::weak_ptr<Detail::CancelState> weak = source.state;
    for (auto& token : tokens) {
        source.state->links.push_back(token.Register([weak] {
            if (auto locked = weak.lock()) locked->Cancel();
        }));
        if (source.state->cancelled) break;
    }
    return source;
}

namespace Detail {

CancelState::~CancelState() {
    if (timer != 0 && Scheduler::HasCurrent()) Scheduler::Current().RemoveTimer(timer);
}

void CancelState::Cancel() {
    if (cancelled) return;
    // Set before the listeners run, so a nested Cancel returns at once and a listener that
    // registers another is called back directly.
    cancelled = true;
    // A listener may unregister others, or itself, while we go through them.
    while (!callbacks.empty()) {
        auto first = callbacks.begin();
        auto callback = std::move(first->second);
        callbacks.erase(first);
        callback();
    }
}

} // namespace Detail
} // namespace Engine
