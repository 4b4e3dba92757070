#pragma once

// What every fuzz target shares: the bytes as text, and the one way out that a reader may take on
// bad input. Anything else that escapes (another exception, a crash, a sanitizer's report) is a
// finding.

#include "engine/base/Log.h"

#include <cstddef>
#include <cstdint>
#include <spdlog/spdlog.h>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace Verelta::Fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

/// Keeps the game's log off the console: millions of inputs each log their refusal. The log's
/// listeners still hear every line.
inline void QuietLog() {
    Engine::Log::Write(Engine::LogLevel::Debug, "fuzzing");
    if (auto logger = spdlog::get("verelta")) logger->set_level(spdlog::level::off);
}

/// Runs `read`, letting through only the reader's own documented error `E`.
template <typename E, typename Read>
void Accepting(Read&& read) {
    try {
        read();
    } catch (const E&) {
        // The reader refused the bytes, as it promises to.
    }
}

} // namespace Verelta::Fuzz
