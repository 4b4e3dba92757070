#pragma once

// The game's storage under real faults: a process killed while it saves, a disk that fails in the
// middle of a save, and files damaged between runs. Every case starts the real game on its real
// content and storage, and checks the next start.

#include <filesystem>
#include <string>

namespace Verelta::StorageFaults {

/// How many times the kill test kills a saving game: a few in every run of the tests, more when
/// asked for (`--kills=500`).
int& KillCount();
/// The seed of the kill test's moments, so that a failure can be played again (`--seed=N`).
unsigned& KillSeed();

/// The child process of the kill test: starts the game in `data`, reports the Stars in the lobby
/// as "lobby N", then adds a Star and saves, over and over, reporting "saving N" before each save
/// and "saved N" once it has returned, until it is killed. With `deviceOnly`, the cloud does not start
/// and the counts live only on the device.
int SaveLoop(const std::filesystem::path& data, const std::filesystem::path& cloud,
             const std::filesystem::path& content, bool deviceOnly);

} // namespace Verelta::StorageFaults
