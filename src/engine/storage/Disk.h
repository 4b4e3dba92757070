#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// The changes that the stores make to their files, each one a step that can be made to fail on
/// purpose. The stores of a run share one, so that one switch (the driver's `fault disk-write on`)
/// fails them all.
class Disk {
public:
    /// While on, every change fails before it touches a file, as on a full disk.
    void SetWriteFault(bool on) { stepsLeft = on ? 0 : -1; }
    bool WriteFault() const { return stepsLeft == 0; }
    /// Lets `steps` more steps through and fails every one after them, the clean-up of the failed
    /// change included: what a kill, or a disk that fills up, in the middle of a write leaves behind.
    void FailAfterSteps(int steps) { stepsLeft = steps; }

    /// One step of a change: raises Error naming the action and the file when changes fail now.
    void Step(std::string_view action, const std::filesystem::path& file);

    /// Replaces `file` with `bytes` so that a crash at any moment leaves the old content or the new:
    /// a temporary file beside it is written, synced and renamed over it, and the folder is synced.
    void Replace(const std::filesystem::path& file, std::string_view bytes);
    /// Removes a file when it is there.
    void Remove(const std::filesystem::path& file);
    /// Renames `file` to a name beside it that was never used, "<file>.damaged-<UTC time>" with a
    /// counter after it when needed, and returns that name.
    std::filesystem::path MoveAside(const std::filesystem::path& file);
    /// Keeps `bytes` (what `file` held) under such a name, written and synced before it gets the
    /// name, and returns that name; `file` itself stays as it is.
    std::filesystem::path CopyAside(const std::filesystem::path& file, std::string_view bytes);

    /// The whole file, or nothing when there is none. Reading never fails on purpose.
    static std::optional<std::string> Read(const std::filesystem::path& file);
    /// The temporary file that Replace writes first.
    static std::filesystem::path TemporaryOf(const std::filesystem::path& file);

private:
    /// Writes `bytes` to `temporary` and syncs it.
    void WriteSynced(const std::filesystem::path& temporary, std::string_view bytes);
    /// Renames `from` to a name beside `file` that was never used, and syncs the folder.
    std::filesystem::path RenameAside(const std::filesystem::path& from, const std::filesystem::path& file);

    int stepsLeft = -1; // below zero: no fault
};

} // namespace Engine
