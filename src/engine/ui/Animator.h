#pragma once

#include "engine/scene/Component.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

/// Plays one of its named states at a time. A state is a small clip: a function of the seconds
/// since the state began that sets properties (a scale, a position, an alpha, a sprite), with a
/// length, and either a loop or a state that follows when it ends. Triggers move to a state,
/// from any state or from the ones named; a trigger set in another state waits until it applies
/// or is reset. The first state added plays first.
class Animator final : public Component {
public:
    struct State {
        std::string name;
        float seconds = 0;
        bool loop = false;
        std::function<void(float seconds)> clip;
        /// Entered when a state that does not loop ends; empty: its last frame stays.
        std::string next;
    };

    /// Whether it plays on while the game's time is slowed or stopped.
    bool unscaledTime = false;
    /// The name of a state that played to its end (one that does not loop).
    Event<const std::string&> onStateEnded;

    void AddState(State state);
    /// A trigger that moves to `state`, from the states in `from`, or from any when it is empty.
    void AddTrigger(std::string name, std::string state, std::vector<std::string> from = {});
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    /// Enters a state at once.
    void Play(const std::string& state);
    /// Empty until the first state is added.
    const std::string& CurrentState() const;

private:
    struct Trigger {
        std::string name;
        int state;
        std::vector<int> from;
        bool set = false;
    };

    int IndexOf(const std::string& state) const;
    Trigger& TriggerNamed(const std::string& name);
    void Enter(int state);
    void Update() override;

    std::vector<State> states;
    std::vector<Trigger> triggers;
    int current = -1;
    float seconds = 0;
    bool ended = false;
    int entries = 0; // counts Enter calls, to see a listener change the state
};

} // namespace Engine
