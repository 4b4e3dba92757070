#pragma once

#include "engine/tasks/Task.h"

namespace Story {

class GameStateMap;
class GlobalStateMap;

/// A service of the story engine: built when the engine is initialised, reset with its state,
/// destroyed with it.
class IEngineService {
public:
    virtual ~IEngineService() = default;
    virtual Engine::Task<> InitializeServiceAsync() { co_return; }
    /// Back to the state of a new game.
    virtual void ResetService() {}
    virtual void DestroyService() {}
};

/// A service whose state goes into a state map: the game state of a slot, or the global state.
template <typename TState>
class IStatefulService {
public:
    virtual ~IStatefulService() = default;
    virtual void SaveServiceState(TState& stateMap) = 0;
    virtual Engine::Task<> LoadServiceStateAsync(TState& stateMap) = 0;
};

} // namespace Story
