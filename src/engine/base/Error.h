#pragma once

#include <fmt/format.h>
#include <stdexcept>
#include <string>

namespace Engine {

/// Base of every error the engine raises on purpose.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A broken precondition: an index out of range, an empty text, a bad conversion, an empty Ref.
class PreconditionError : public Error {
public:
    using Error::Error;
};

/// Raised into whoever waits on something that was cancelled. Catch it apart from other errors.
class CancelledError : public Error {
public:
    CancelledError() : Error("The operation was cancelled") {}
    using Error::Error;
};

/// Raises PreconditionError with the formatted message when `condition` is false.
template <typename... Args>
void Require(bool condition, fmt::format_string<Args...> message, Args&&... args) {
    if (!condition) throw PreconditionError(fmt::format(message, std::forward<Args>(args)...));
}

/// The text of the exception in flight, for logging from a catch-all handler.
std::string CurrentExceptionText();

} // namespace Engine
