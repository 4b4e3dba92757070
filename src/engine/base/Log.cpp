/*
 * Keeps one state for the process, built on first use: a coloured standard-error logger, a minimum
 * level and the listeners by id. Write filters and copies the listeners under the mutex, then logs
 * and calls them once it is released. The other functions change the same state under the same
 * mutex.
 */
#include "engine/base/Log.h"

#include <algorithm>
#include <mutex>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <vector>

namespace Engine::Log {
namespace {

struct State {
    std::mutex mutex;
    std::vector<std::pair<int, Listener>> listeners;
    int nextId = 1;
    LogLevel minimum = LogLevel::Debug;
    std::shared_ptr<spdlog::logger> logger = [] {
        auto logger = spdlog::stderr_color_mt("verelta");
        logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        // A new spdlog logger starts at info, which would drop debug lines that Write has let
        // through.
        logger->set_level(spdlog::level::debug);
        return logger;
    }();
};

State& Shared() {
    static State state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return spdlog::level::debug;
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::info;
}

} // namespace

void Write(LogLevel level, std::string_view text) {
    auto& state = Shared();
    // Copied so that a listener may itself log, or add and remove listeners, without locking the
    // mutex twice. One removed meanwhile can still receive this line.
    std::vector<Listener> listeners;
    {
        std::scoped_lock lock(state.mutex);
        if (level < state.minimum) return;
        for (auto& [id, listener] : state.listeners)
            listeners.push_back(listener);
    }
    state.logger->log(ToSpd(level), "{}", text);
    for (auto& listener : listeners)
        listener(level, text);
}

int AddListener(Listener listener) {
    auto& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.listeners.emplace_back(state.nextId, std::move(listener));
    return state.nextId++;
}

void RemoveListener(int id) {
    auto& state = Shared();
    std::scoped_lock lock(state.mutex);
    std::erase_if(state.listeners, [id](auto& entry) { return entry.first == id; });
}

void SetMinimumLevel(LogLevel level) {
    auto& state = Shared();
    std::scoped_lock lock(state.mutex);
    state.minimum = level;
}

} // namespace Engine::Log
