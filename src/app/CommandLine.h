#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <optional>

namespace Verelta {

/// The options that the game and its driver share: --content DIR and --cloud FILE.
void AddFolderOptions(CLI::App& cli, std::optional<std::filesystem::path>& content,
                      std::optional<std::filesystem::path>& cloud);

/// Parses the command line. On help, or on a fault (printed with the usage), it gives the exit code
/// to leave with; otherwise nothing.
std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv);

} // namespace Verelta
