#pragma once

#include "engine/tasks/Task.h"

#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace Services {

/// How every service answers: `work` runs now, inside the call, and what it gave (or raised) is
/// handed back on a later frame, after `latency` seconds of active time. Doing the work at the call
/// makes a write durable before anything else happens, even during a pause; waiting afterwards
/// touches nothing of the service, so the service may go before its answer arrives.
template <typename F, typename T = std::invoke_result_t<F&>>
Engine::Task<T> Reply(double latency, F work) {
    std::exception_ptr error;
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
    try {
        if constexpr (std::is_void_v<T>)
            work();
        else
            value.emplace(work());
    } catch (...) {
        error = std::current_exception();
    }
    co_await Engine::Delay(latency, Engine::TimeKind::Active);
    if (error) std::rethrow_exception(error);
    if constexpr (!std::is_void_v<T>) co_return std::move(*value);
}

/// What `check` raised, if anything: a refusal to hand to Reply, so that it arrives like any answer.
template <typename F>
std::exception_ptr ErrorOf(F&& check) {
    try {
        check();
        return nullptr;
    } catch (...) {
        return std::current_exception();
    }
}

/// An error that arrives like any answer, on a later frame after the latency.
inline Engine::Task<> Refuse(double latency, std::exception_ptr error) {
    return Reply(latency, [error] { std::rethrow_exception(error); });
}

} // namespace Services
