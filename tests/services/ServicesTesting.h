#pragma once

#include "engine/tasks/Task.h"

#include <gtest/gtest.h>
#include <optional>

namespace Services::Testing {

/// Runs frames of a fixed length on a scheduler of its own.
struct Frames {
    Engine::Scheduler scheduler;

    void Run(int count = 1, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            scheduler.BeginFrame(seconds);
            scheduler.RunDue();
        }
    }
    /// Runs frames until the task is done, at most a simulated minute.
    template <typename T>
    Engine::Task<T>& Finish(Engine::Task<T>& task) {
        for (int i = 0; i < 3600 && !task.IsCompleted(); ++i)
            Run();
        EXPECT_TRUE(task.IsCompleted()) << "still running after a simulated minute";
        return task;
    }
    /// The task's result, after frames; raises what the task raised.
    template <typename T>
    decltype(auto) Await(Engine::Task<T> task) {
        Finish(task);
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return T(task.Result());
    }
};

/// The error a finished task ended with, if it is an E; fails the test otherwise.
template <typename E, typename T>
std::optional<E> FailureOf(const Engine::Task<T>& task) {
    try {
        task.Result();
        ADD_FAILURE() << "the task succeeded";
    } catch (const E& error) {
        return error;
    } catch (const std::exception& other) {
        ADD_FAILURE() << "another error: " << other.what();
    }
    return std::nullopt;
}

} // namespace Services::Testing
