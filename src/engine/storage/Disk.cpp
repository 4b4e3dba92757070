/*
 * Replaces, removes and sets aside files through direct POSIX calls, turning their failures into
 * Error. New content goes through WriteSynced into a temporary file in the target's folder; a
 * rename then gives it its name, and SyncFolder makes that rename durable. The changing operations
 * first pass Step, which counts down the shared stepsLeft and raises once it is zero, so a fault
 * can strike part-way through a change. Read takes no step.
 */
#include "engine/storage/Disk.h"

#include "engine/base/DateTime.h"
#include "engine/base/Error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

namespace Engine {
namespace {

[[noreturn]] void Fail(std::string_view action, const std::filesystem::path& file) {
    // Copied first, as building the message may overwrite errno; callers must come here straight
    // from the failed call.
    int error = errno;
    throw Error(fmt::format("Cannot {} {}: {}", action, file.string(), std::strerror(error)));
}

/// Closes a file descriptor when it goes.
class FileHandle {
public:
    explicit FileHandle(int fd) : fd(fd) {}
    ~FileHandle() {
        if (fd >= 0) ::close(fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return fd; }
    /// Closes now, reporting what close reports.
    bool Close() { return ::close(std::exchange(fd, -1)) == 0; }

private:
    // Below zero after Close or a failed open; the destructor then leaves it alone, as the system
    // may have given the old number to another file.
    int fd;
};

// A rename changes the folder, so it is sure to survive a power cut only once the folder is
// synced. A bare name such as "a.save" has an empty parent and means the current folder.
void SyncFolder(Disk& disk, const std::filesystem::path& file) {
    auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    disk.Step("sync the folder", folder);
    FileHandle handle(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() < 0 || ::fsync(handle.Get()) != 0) Fail("sync the folder", folder);
}

void WriteAll(const FileHandle& handle, std::string_view bytes, const std::filesystem::path& file) {
    while (!bytes.empty()) {
        // May take fewer bytes than offered: with 10 left and 4 written, the view shrinks to 6 and
        // the loop goes on.
        auto written = ::write(handle.Get(), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) Fail("write", file);
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

void Disk::Step(std::string_view action, const std::filesystem::path& file) {
    // After FailAfterSteps(3), Replace gets through create, write and sync (3 down to 0) and
    // raises at the rename. Zero stays zero, so later steps raise too.
    if (stepsLeft == 0) {
        throw Error(fmt::format("Cannot {} {}: writing to disk fails on purpose (disk-write fault)", action,
                                file.string()));
    }
    if (stepsLeft > 0) --stepsLeft;
}

void Disk::WriteSynced(const std::filesystem::path& temporary, std::string_view bytes) {
    Step("create", temporary);
    FileHandle handle(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (handle.Get() < 0) Fail("create", temporary);
    Step("write", temporary);
    WriteAll(handle, bytes, temporary);
    Step("sync", temporary);
    // The bytes must be on disk before the caller renames the file, or a power cut could leave the
    // final name on incomplete content.
    if (::fsync(handle.Get()) != 0) Fail("sync", temporary);
    if (!handle.Close()) Fail("close", temporary);
}

void Disk::Replace(const std::filesystem::path& file, std::string_view bytes) {
    auto temporary = TemporaryOf(file);
    try {
        WriteSynced(temporary, bytes);
        auto renaming = fmt::format("rename {} to", temporary.filename().string());
        Step(renaming, file);
        if (std::rename(temporary.c_str(), file.c_str()) != 0) Fail(renaming, file);
    } catch (const Error&) {
        try {
            Remove(temporary);
        } catch (const Error&) {
            // Left behind as after a kill; the next write truncates it.
        }
        throw;
    }
    // Outside the try because the rename is done: a failure here raises although `file` already
    // holds the new bytes.
    SyncFolder(*this, file);
}

void Disk::Remove(const std::filesystem::path& file) {
    // A missing file returns before Step, so it uses up no step and succeeds even during a write
    // fault.
    if (::access(file.c_str(), F_OK) != 0 && errno == ENOENT) return;
    Step("remove", file);
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) Fail("remove", file);
}

std::filesystem::path Disk::MoveAside(const std::filesystem::path& file) {
    Step("move aside", file);
    return RenameAside(file, file);
}

std::filesystem::path Disk::CopyAside(const std::filesystem::path& file, std::string_view bytes) {
    auto temporary = file;
    // Differs from the suffix of TemporaryOf, so a copy and a Replace of the same file never share
    // a temporary file.
    temporary += ".aside.tmp";
    try {
        WriteSynced(temporary, bytes);
        Step("move aside", temporary);
        return RenameAside(temporary, file);
    } catch (const Error&) {
        try {
            Remove(temporary);
        } catch (const Error&) {
            // Left behind as after a kill; the next copy truncates it.
        }
        throw;
    }
}

std::filesystem::path Disk::RenameAside(const std::filesystem::path& from,
                                        const std::filesystem::path& file) {
    auto now = DateTime::UtcNow();
    auto base = fmt::format("{}.damaged-{:04}{:02}{:02}-{:02}{:02}{:02}", file.string(), now.Year(),
                            now.Month(), now.Day(), now.Hour(), now.Minute(), now.Second());
    for (int counter = 1;; ++counter) {
        std::filesystem::path aside = counter == 1 ? base : fmt::format("{}-{}", base, counter);
        // RENAME_NOREPLACE checks and renames in one operation, so an earlier damaged copy is
        // never overwritten. A taken name gives EEXIST and the next try ends in "-2", then "-3";
        // other errors end the loop.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            SyncFolder(*this, file);
            return aside;
        }
        if (errno != EEXIST) Fail("move aside", file);
    }
}

// An empty file gives an empty string, which callers can tell from the nullopt of a missing one.
std::optional<std::string> Disk::Read(const std::filesystem::path& file) {
    FileHandle handle(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    if (handle.Get() < 0) {
        if (errno == ENOENT) return std::nullopt;
        Fail("open", file);
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        auto count = ::read(handle.Get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) Fail("read", file);
        if (count == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
}

std::filesystem::path Disk::TemporaryOf(const std::filesystem::path& file) {
    auto temporary = file;
    temporary += ".tmp";
    return temporary;
}

} // namespace Engine
