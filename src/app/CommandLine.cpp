/*
 * Declares the shared folder options and turns the parser's exceptions into exit codes, so that
 * callers handle a plain optional.
 */
#include "app/CommandLine.h"

#include <cstdio>

namespace Verelta {

void AddFolderOptions(CLI::App& cli, std::optional<std::filesystem::path>& content,
                      std::optional<std::filesystem::path>& cloud) {
    cli.add_option("--content", content, "The built content folder (default: beside the program)")
        ->option_text("DIR");
    cli.add_option("--cloud", cloud, "The embedded cloud's file (default: in the data folder)")
        ->option_text("FILE");
}

std::optional<int> ParseCommandLine(CLI::App& cli, int argc, char** argv) {
    // Help is caught first because CallForHelp is itself a ParseError: the second handler would
    // print it as a fault and give 2.
    try {
        cli.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "%s\n%s", error.what(), cli.help().c_str());
        return 2;
    }
}

} // namespace Verelta
