#pragma once

#include "engine/base/Error.h"
#include "services/Faults.h"

#include <string_view>

namespace Services {

/// Why a service refused or failed an operation.
enum class ErrorCode {
    Network,                ///< no connection
    Unavailable,            ///< the service is switched off or its file cannot be used
    PermissionDenied,       ///< a path outside the signed-in user's record
    NoSignedInUser,         ///< the operation needs a signed-in user
    InvalidCredential,      ///< a token that was not signed by the accounts service
    CredentialAlreadyInUse, ///< the account already belongs to another user
    ProviderAlreadyLinked,  ///< the user is linked to another account already
};

/// An operation of a service that failed; its text says why, for the log.
class ServiceError : public Engine::Error {
public:
    ServiceError(ErrorCode code, const std::string& message) : Error(message), code(code) {}
    ErrorCode Code() const { return code; }

private:
    ErrorCode code;
};

/// What a fault that is switched on does to an operation: raises a ServiceError saying that `what`
/// failed, and why.
void FailIfOn(const Faults& faults, const char* fault, std::string_view what);

} // namespace Services
