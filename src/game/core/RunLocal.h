#pragma once

#include "engine/scene/World.h"

namespace Verelta {

/// Process-wide state that belongs to the run: made on first use and gone with the run's world,
/// so that a run launched after another, in the same process, starts afresh.
template <typename T>
T& RunLocal() {
    return Engine::World::Current().State<T>();
}

} // namespace Verelta
