/*
 * Turns a switched-on fault into a ServiceError, with Network as its own code and other faults as
 * Unavailable; a fault that is off changes nothing.
 */
#include "services/Faults.h"

#include "services/ServiceError.h"

namespace Services {

void FailIfOn(const Faults& faults, const char* fault, std::string_view what) {
    if (!faults.On(fault)) return;
    // Compares the text; two plain pointers would compare addresses.
    if (std::string_view(fault) == Fault::Network)
        throw ServiceError(ErrorCode::Network,
                           fmt::format("{} failed: there is no network connection", what));
    throw ServiceError(
        ErrorCode::Unavailable,
        fmt::format("{} failed: the service is failing on purpose (fault \"{}\")", what, fault));
}

} // namespace Services
