/*
 * Plays consecutive seeds, each with a new RandomPlayer over an emptied data folder, and adds up
 * their results. A seed's transcript goes to a file in the failures folder, which stays only if
 * the seed fails. The signal handler does no more than store the signal's number; the player is
 * given a callback that reads it, and the loop over the seeds ends once a run was cut short. The
 * exit status is 0 when all played seeds passed, 1 after a failure or an exception, and 128 plus
 * the number after a signal.
 */
#include "RandomPlayer.h"
#include "app/CommandLine.h"

#include "engine/base/Log.h"

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <unistd.h>

namespace {

// Zero until a signal comes, then the latest signal's number. It is atomic because the handler can
// interrupt the code that reads it at any point.
std::atomic<int> stopSignal{0};

void OnStopSignal(int signal) { stopSignal = signal; }

/// The monkey's own handlers, which each run's host keeps: the host's would turn the signal into a
/// closed window, which the player would simply launch again.
void HandleStopSignals() {
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"verelta-monkey: plays the real game at random through the driver and checks its promises"};
    std::uint64_t seed = 1;
    int seeds = 1, steps = 1000;
    std::optional<std::filesystem::path> content, cloud;
    // The process id keeps monkeys started side by side with the default folder from emptying each
    // other's data.
    std::filesystem::path work =
        std::filesystem::temp_directory_path() / fmt::format("verelta-monkey-{}", getpid());
    std::filesystem::path failures = ".";
    std::string language;
    bool trace = false;
    std::optional<std::filesystem::path> replay;
    cli.add_option("--seed", seed, "The first seed");
    cli.add_option("--seeds", seeds, "How many seeds, one after another from the first")
        ->check(CLI::Range(1, 1000000));
    cli.add_option("--steps", steps, "Steps a seed")->check(CLI::Range(1, 1000000));
    cli.add_option("--work", work, "A folder for the seeds' data folders, emptied for each seed");
    cli.add_option("--failures", failures, "Where the script of a failed seed is written");
    cli.add_option("--language", language,
                   "The device's language (by default English for even seeds, Russian for odd)")
        ->check(CLI::IsMember({"en", "ru"}));
    cli.add_option("--replay", replay,
                   "Play a script a failure printed, with the same checks, in place of random steps");
    cli.add_flag("--trace", trace, "Print each step and a line of its state to standard error");
    Verelta::AddFolderOptions(cli, content, cloud);
    if (auto exit = Verelta::ParseCommandLine(cli, argc, argv)) return *exit;
    // The failures speak for themselves; the game's own log would drown them.
    Engine::Log::SetMinimumLevel(Engine::LogLevel::Error);
    // The shared folder options bring a cloud folder with them, so it is refused here, before any
    // folder is created or emptied.
    if (cloud) {
        std::fprintf(stderr, "verelta-monkey: each seed keeps its cloud in its own data folder\n");
        return 2;
    }
    HandleStopSignals();
    try {
        Verelta::Drive::RandomPlayerResult total;
        int failed = 0, played = 0;
        std::filesystem::create_directories(failures);
        // The end is exclusive: a first seed of 5 with 3 seeds plays 5, 6 and 7.
        for (std::uint64_t each = seed; each < seed + static_cast<std::uint64_t>(seeds); ++each) {
            auto data = work / fmt::format("seed-{}", each);
            // A run that was killed may have left its saves under the same seed, and a seed must
            // start from an empty folder to play the same way again.
            std::filesystem::remove_all(data);
            std::filesystem::create_directories(data);
            auto scriptPath = failures / fmt::format("monkey-seed-{}.drive", each);
            // Opened before the play starts, so what has reached the file is still there if the
            // process dies in the middle of a seed.
            std::ofstream transcript(scriptPath);
            Verelta::Drive::RandomPlayerOptions options;
            options.data = data;
            options.content = content;
            options.seed = each;
            options.steps = steps;
            options.language = language;
            options.transcript = &transcript;
            if (trace) options.trace = &std::cerr;
            options.stopRequested = [] { return stopSignal.load() != 0; };
            std::vector<std::string> commands;
            // Lines are passed on as they stand, blank ones included. With several seeds the same
            // commands are played again under each.
            if (replay) {
                std::ifstream file(*replay);
                if (!file) throw Engine::Error(fmt::format("Cannot read the script {}", replay->string()));
                for (std::string line; std::getline(file, line);)
                    commands.push_back(line);
            }
            Verelta::Drive::RandomPlayerResult result;
            std::string script;
            {
                // The player's run ends with it, and writes into the data folder as it goes.
                Verelta::Drive::RandomPlayer player(options);
                result = replay ? player.Play(commands) : player.Play();
                // Copied out while the player still exists; the report of a failure below needs it
                // after the player and its data folder are gone.
                script = player.Script();
            }
            transcript.close();
            std::filesystem::remove_all(data);
            // A signal may also come too late for the player to notice, so a pass with a signal
            // pending counts as stopped too. A failure that the player did not mark as stopped is
            // still reported. The seed cut short is left out of the totals and of the number
            // played.
            if (result.stopped || (stopSignal && result.passed)) {
                std::filesystem::remove(scriptPath);
                std::cout << fmt::format("seed {}: stopped at step {} by a signal", each, result.steps)
                          << std::endl;
                break;
            }
            total.Add(result);
            ++played;
            if (result.passed) {
                std::filesystem::remove(scriptPath);
                std::cout << fmt::format("seed {}: passed, {}", each, result.Figures()) << std::endl;
            } else {
                ++failed;
                // Opening the file again empties it, so the player's final script replaces the
                // transcript.
                std::ofstream(scriptPath) << script;
                std::cout << fmt::format("seed {}: FAILED at {}\nits script, {}:\n{}", each, result.failure,
                                         scriptPath.string(), script)
                          << std::endl;
            }
        }
        // Other monkeys may share the folder: only an empty one goes.
        std::error_code notEmpty;
        std::filesystem::remove(work, notEmpty);
        std::cout << fmt::format("{} seeds, {} passed, {} failed; {}", played, played - failed, failed,
                                 total.Figures())
                  << std::endl;
        // The signal decides the status even when a seed failed before it: SIGINT, number 2, gives
        // 130.
        if (int signal = stopSignal.load()) {
            std::cout << fmt::format("stopped by a signal after {} of {} seeds", played, seeds) << std::endl;
            return 128 + signal;
        }
        return failed ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "verelta-monkey: %s\n", error.what());
        return 1;
    }
}
