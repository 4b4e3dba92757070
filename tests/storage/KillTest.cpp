// The game killed with SIGKILL at random moments while it saves: every start after a kill reaches
// the lobby with the Stars of the last save that returned, or of the one that was under way.

#include "StorageFaults.h"

#include "Driver.h"
#include "support/Stage.h"

#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/startup/GameLifeCycle.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace Verelta::StorageFaults {

int& KillCount() {
    static int count = 20;
    return count;
}

unsigned& KillSeed() {
    static unsigned seed = 20261230;
    return seed;
}

namespace {

constexpr const char* Now = "2026-03-01T10:00:00Z";

/// Plays until the lobby is in and the wallet is up; false when a simulated minute was not enough.
bool ReachLobby(Drive::Driver& driver) {
    for (int i = 0; i < 600; ++i) {
        auto state = driver.Execute("state");
        if (state["state"] == "Lobby" && !state["stars"].is_null()) return true;
        driver.RunFrames(6);
    }
    return false;
}

void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int SaveLoop(const std::filesystem::path& data, const std::filesystem::path& cloud,
             const std::filesystem::path& content, bool deviceOnly) {
    Drive::Driver driver(Drive::Options{ResolveFolders(data, content, cloud), Now, "en"});
    if (deviceOnly) driver.Execute("fault cloud-dependencies on");
    auto launched = driver.Execute("launch");
    if (!ReachLobby(driver)) {
        Say("no-lobby " + launched.dump() + " " + driver.Execute("state").dump());
        return 1;
    }
    auto& stars = Wallet::Instance()->Stars();
    Say(fmt::format("lobby {}", stars.Count()));
    for (;;) {
        Say(fmt::format("saving {}", stars.Count() + 1));
        stars.Add(1);
        GameLifeCycle::Instance()->Save();
        driver.RunFrames(1);
        Say(fmt::format("saved {}", stars.Count()));
    }
}

namespace {

/// One run of the saving game in a process of its own, its log in a file.
class SavingGame {
public:
    SavingGame(const std::filesystem::path& folder, bool deviceOnly) {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        auto log = (folder / "game.log").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND,
                                         0644);
        std::string self = "/proc/self/exe", data = (folder / "data").string(),
                    cloud = (folder / "cloud.sqlite").string(), content = VERELTA_CONTENT_DIR,
                    mode = deviceOnly ? "device" : "cloud";
        std::string loop = "--save-loop";
        char* arguments[] = {self.data(),    loop.data(), data.data(), cloud.data(),
                             content.data(), mode.data(), nullptr};
        int failed = posix_spawn(&pid, self.c_str(), &actions, nullptr, arguments, environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        if (failed != 0) {
            ::close(pipe[0]);
            throw std::runtime_error("cannot start the game");
        }
        output = pipe[0];
    }
    ~SavingGame() {
        Kill();
        ::close(output);
    }
    SavingGame(const SavingGame&) = delete;
    SavingGame& operator=(const SavingGame&) = delete;

    /// The next line of the game, waiting at most `milliseconds` (-1: as long as it takes, up to
    /// two minutes, which only a game that hangs reaches); nothing when the time is up or the output
    /// has ended.
    std::optional<std::string> Line(int milliseconds = -1) {
        for (;;) {
            if (auto end = buffered.find('\n'); end != std::string::npos) {
                auto line = buffered.substr(0, end);
                buffered.erase(0, end + 1);
                return line;
            }
            pollfd ready{output, POLLIN, 0};
            if (::poll(&ready, 1, milliseconds < 0 ? 120000 : milliseconds) <= 0) return std::nullopt;
            char bytes[4096];
            auto count = ::read(output, bytes, sizeof bytes);
            if (count <= 0) return std::nullopt;
            buffered.append(bytes, static_cast<std::size_t>(count));
        }
    }
    /// SIGKILL, and waits for the end.
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = 0;
    }

private:
    pid_t pid = 0;
    int output = -1;
    std::string buffered;
};

/// What one killed run reported: the Stars in its lobby, and the saves it began and finished.
struct Report {
    std::optional<int> lobby;
    std::optional<int> lastSaved, lastBegun;
    std::string failure;

    void Take(const std::string& line) {
        int value = 0;
        if (std::sscanf(line.c_str(), "lobby %d", &value) == 1) lobby = value;
        if (std::sscanf(line.c_str(), "saving %d", &value) == 1) lastBegun = value;
        if (std::sscanf(line.c_str(), "saved %d", &value) == 1) lastSaved = value;
        if (line.starts_with("no-lobby")) failure = line;
    }
};

class Killed : public ::testing::TestWithParam<bool> {};

TEST_P(Killed, EveryStartAfterAKillWhileSavingReachesTheLobbyWithTheOldStarsOrTheNew) {
    bool deviceOnly = GetParam();
    Engine::Testing::TempFolder folder;
    std::mt19937 random(KillSeed() + (deviceOnly ? 1 : 0));
    int runs = std::max(1, KillCount() / 2);
    std::optional<int> old, underWay;
    int killsDuringASave = 0;
    for (int run = 0; run <= runs; ++run) {
        SCOPED_TRACE(fmt::format("the start after {} kills (seed {})", run, KillSeed()));
        SavingGame game(folder.Path(), deviceOnly);
        Report report;
        while (!report.lobby && report.failure.empty())
            if (auto line = game.Line())
                report.Take(*line);
            else
                break;
        ASSERT_TRUE(report.lobby) << "the game did not reach the lobby " << report.failure
                                  << "; see its log in " << (folder.Path() / "game.log");
        if (old) {
            EXPECT_TRUE(*report.lobby == *old || (underWay && *report.lobby == *underWay))
                << "the lobby shows " << *report.lobby << " Stars; the last save that returned wrote " << *old
                << (underWay ? fmt::format(", the one under way {}", *underWay) : std::string());
        }
        if (run == runs) break;
        // A moment in the next few saves: after a chosen number of them has begun, and then a
        // random fraction of a save later.
        std::uniform_int_distribution<int> saves(1, 4), jitter(0, 8);
        int begun = saves(random);
        while (begun > 0)
            if (auto line = game.Line()) {
                report.Take(*line);
                if (line->starts_with("saving")) --begun;
            } else {
                break;
            }
        if (auto line = game.Line(jitter(random))) report.Take(*line);
        game.Kill();
        while (auto line = game.Line(0))
            report.Take(*line);
        old = report.lastSaved.value_or(*report.lobby);
        underWay.reset();
        if (report.lastBegun && *report.lastBegun != *old) {
            underWay = report.lastBegun;
            ++killsDuringASave;
        }
    }
    // Most kills land inside a save, as the game does little else.
    EXPECT_GT(killsDuringASave, runs / 2);
    RecordProperty("kills", runs);
    RecordProperty("killsDuringASave", killsDuringASave);
    std::printf("%d kills, %d of them during a save\n", runs, killsDuringASave);
}

INSTANTIATE_TEST_SUITE_P(Storage, Killed, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnTheDeviceOnly" : "WithTheCloud"; });

} // namespace
} // namespace Verelta::StorageFaults
