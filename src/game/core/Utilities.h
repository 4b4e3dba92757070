#pragma once

#include "engine/tasks/Task.h"

namespace Verelta::Utilities {

/// How long the connectivity probe waits for its answer, in seconds of active time.
inline constexpr double ProbeTimeout = 5;

/// Whether the device is online: true only when one GET request to the probe address succeeds
/// within 5 s and before `cancellation`. It never raises, and never cancels the caller's source.
Engine::Task<bool> CheckInternetConnection(Engine::CancellationToken cancellation);

} // namespace Verelta::Utilities
