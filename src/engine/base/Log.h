#pragma once

#include <fmt/format.h>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The one log of the process. Lines go to standard error and to any connected listener (the
/// driver collects error lines, the debug console shows all of them).
namespace Log {

void Write(LogLevel level, std::string_view text);

template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Debug, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}

using Listener = std::function<void(LogLevel, std::string_view)>;

/// Adds a listener and returns its id; listeners are called on the thread that logs.
int AddListener(Listener listener);
void RemoveListener(int id);

/// Lines below this level are dropped (the tests and the driver raise it to keep output short).
void SetMinimumLevel(LogLevel level);

} // namespace Log
} // namespace Engine
