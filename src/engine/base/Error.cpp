/*
 * Rethrows the exception being handled to read its message, so it must be called inside a catch
 * handler.
 */
#include "engine/base/Error.h"

#include <exception>

namespace Engine {

std::string CurrentExceptionText() {
    try {
        throw;
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown exception";
    }
}

} // namespace Engine
