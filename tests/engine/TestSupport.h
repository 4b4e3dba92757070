#pragma once

// Small helpers that several engine tests share.

#include "engine/base/DateTime.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace Engine::Testing {

/// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        auto pattern = (std::filesystem::temp_directory_path() / "verelta-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path operator/(const std::string& name) const { return path / name; }

    /// The names of the files directly in the folder, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path;
};

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

/// A clock that stands still wherever the test puts it.
struct FixedClock final : Clock {
    DateTime now = DateTime(2026, 3, 1, 7, 0, 0, DateTimeKind::Utc);
    TimeZone zone = TimeZone::Utc();
    DateTime UtcNow() const override { return now; }
    TimeZone Zone() const override { return zone; }
};

/// Collects the lines logged at error level while it lives.
class ErrorLog {
public:
    ErrorLog()
        : id(Log::AddListener([this](LogLevel level, std::string_view text) {
              std::scoped_lock lock(mutex);
              if (level == LogLevel::Error) lines.emplace_back(text);
          })) {}
    ~ErrorLog() { Log::RemoveListener(id); }
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;

    std::vector<std::string> Lines() {
        std::scoped_lock lock(mutex);
        return lines;
    }

private:
    std::mutex mutex;
    std::vector<std::string> lines;
    int id;
};

/// The text of the Error that `action` raises; fails the test when it raises none.
template <typename Action>
std::string ErrorText(Action&& action) {
    try {
        action();
    } catch (const Error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no Error was raised";
    return {};
}

} // namespace Engine::Testing
