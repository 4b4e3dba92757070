#pragma once

#include "engine/base/Error.h"
#include "engine/base/TypeName.h"

namespace Engine {

/// Makes the newest live T of this thread the one that Current() finds, as each run has its own
/// clocks, world and services; when it goes, the one made before it is current again. A class
/// derives from ThreadCurrent<itself>.
template <typename T>
class ThreadCurrent {
public:
    static T& Current() {
        Require(current != nullptr, "No {} runs on this thread: a run of the frame loop makes one",
                ShortTypeName<T>());
        return *static_cast<T*>(current);
    }
    static bool HasCurrent() { return current != nullptr; }

protected:
    ThreadCurrent() : previous(current) { current = this; }
    ~ThreadCurrent() {
        if (current == this) current = previous;
    }
    ThreadCurrent(const ThreadCurrent&) = delete;
    ThreadCurrent& operator=(const ThreadCurrent&) = delete;

private:
    static inline thread_local ThreadCurrent* current = nullptr;
    ThreadCurrent* previous;
};

} // namespace Engine
