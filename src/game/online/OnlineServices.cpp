/*
 * Gives access to the one set of services shared across the current run.
 */
#include "game/online/OnlineServices.h"

#include "game/core/RunLocal.h"

namespace Verelta {

OnlineServices& OnlineServices::Current() { return RunLocal<OnlineServices>(); }

} // namespace Verelta
