/*
 * Runs a small state machine over clips. Each Update enters the first state, fires one trigger or
 * moves the current clip on, in that order of preference, and all three ways of changing state end
 * in Enter. States and triggers are looked up by name, and an unknown name throws. Triggers keep
 * indexes into the state list, which stay valid because states are only appended.
 */
#include "engine/ui/Animator.h"

#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

namespace Engine {

int Animator::IndexOf(const std::string& state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    throw PreconditionError(fmt::format("{}: the animator has no state \"{}\"", Path(), state));
}

Animator::Trigger& Animator::TriggerNamed(const std::string& name) {
    for (auto& trigger : triggers)
        if (trigger.name == name) return trigger;
    throw PreconditionError(fmt::format("{}: the animator has no trigger \"{}\"", Path(), name));
}

void Animator::AddState(State state) {
    Require(!state.name.empty(), "{}: an animator state needs a name", Path());
    Require(std::none_of(states.begin(), states.end(),
                         [&](const State& each) { return each.name == state.name; }),
            "{}: the animator has a state \"{}\" already", Path(), state.name);
    Require(std::isfinite(state.seconds) && state.seconds >= 0, "{}: the state \"{}\" cannot last {} s",
            Path(), state.name, state.seconds);
    states.push_back(std::move(state));
}

void Animator::AddTrigger(std::string name, std::string state, std::vector<std::string> from) {
    Require(std::none_of(triggers.begin(), triggers.end(),
                         [&](const Trigger& each) { return each.name == name; }),
            "{}: the animator has a trigger \"{}\" already", Path(), name);
    // The target and the `from` states must have been added by now, or IndexOf throws before the
    // trigger is stored.
    Trigger trigger{std::move(name), IndexOf(state), {}};
    for (auto& each : from)
        trigger.from.push_back(IndexOf(each));
    triggers.push_back(std::move(trigger));
}

void Animator::SetTrigger(const std::string& name) { TriggerNamed(name).set = true; }

void Animator::ResetTrigger(const std::string& name) { TriggerNamed(name).set = false; }

void Animator::Play(const std::string& state) { Enter(IndexOf(state)); }

const std::string& Animator::CurrentState() const {
    static const std::string none;
    return current >= 0 ? states[static_cast<std::size_t>(current)].name : none;
}

void Animator::Enter(int state) {
    current = state;
    seconds = 0;
    ended = false;
    ++entries;
    auto& entered = states[static_cast<std::size_t>(state)];
    // Shows the first frame at once, so the object does not keep the old state's look until the
    // next update.
    if (entered.clip) entered.clip(0);
}

void Animator::Update() {
    if (states.empty()) return;
    if (current < 0) return Enter(0);
    // Triggers are tried in the order added, and at most one fires per update. One that does not
    // apply here stays set, and entering a state uses up the update, so no time passes in it yet.
    for (auto& trigger : triggers) {
        if (!trigger.set) continue;
        if (!trigger.from.empty() &&
            std::find(trigger.from.begin(), trigger.from.end(), current) == trigger.from.end())
            continue;
        trigger.set = false;
        return Enter(trigger.state);
    }
    if (ended) return;
    auto& state = states[static_cast<std::size_t>(current)];
    seconds += static_cast<float>(unscaledTime ? Time::UnscaledDelta() : Time::Delta());
    if (state.loop && state.seconds > 0) {
        // With a length of 0.5 s, 1.2 s since the start plays the clip at 0.2 s. A loop of zero
        // length fails the test above and ends like a state that does not loop.
        if (state.clip) state.clip(std::fmod(seconds, state.seconds));
        return;
    }
    // Clamped, so that a long frame still leaves the clip exactly on its last frame.
    if (state.clip) state.clip(std::min(seconds, state.seconds));
    if (seconds < state.seconds) return;
    ended = true;
    // Both are taken before the event: a listener may enter another state, or add states and so
    // move the elements of the list.
    int entered = entries;
    std::string next = state.next;
    onStateEnded(state.name);
    // A listener that chose a state of its own wins over `next`.
    if (entries == entered && !next.empty()) Enter(IndexOf(next));
}

} // namespace Engine
