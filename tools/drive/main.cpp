/*
 * Feeds commands, one line at a time from a script or standard input, to a single Driver and
 * prints each answer as one line of JSON. The options become the driver's folders, clock, language
 * and window size before the first command is read. A std::exception on the way, such as the one
 * for a bad size, ends the run with a message and status 1.
 */
#include "Driver.h"
#include "app/CommandLine.h"

#include "engine/base/Log.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    CLI::App cli{"verelta-drive: plays the real game without a window, on a simulated clock"};
    std::filesystem::path data;
    std::optional<std::filesystem::path> cloud, content, script;
    std::string now, language, size = "540x960";
    cli.add_option("--data", data, "The data folder of the runs")->required();
    Verelta::AddFolderOptions(cli, content, cloud);
    cli.add_option("--now", now, "The simulated clock's start, e.g. 2026-03-01T10:00:00Z");
    cli.add_option("--language", language, "The device's language")->check(CLI::IsMember({"en", "ru"}));
    cli.add_option("--size", size, "The window's size in pixels, WIDTHxHEIGHT");
    cli.add_option("SCRIPT", script, "A file of commands; without it, commands come from standard input");
    if (auto exit = Verelta::ParseCommandLine(cli, argc, argv)) return *exit;
    try {
        Verelta::Drive::Options options;
        options.folders = Verelta::ResolveFolders(data, content, cloud);
        options.now = now;
        options.language = language;
        int width = 0, height = 0;
        // Both numbers must be read: 540x960 gives two conversions, while 540 alone gives one and
        // is refused.
        if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 100 || height < 100 ||
            width > 4000 || height > 4000)
            throw Engine::Error(fmt::format("--size takes WIDTHxHEIGHT between 100 and 4000, not {}", size));
        options.size = {width, height};
        Verelta::Drive::Driver driver(options);

        std::ifstream file;
        if (script) {
            file.open(*script);
            if (!file) throw Engine::Error(fmt::format("Cannot read the script {}", script->string()));
        }
        std::istream& input = script ? static_cast<std::istream&>(file) : std::cin;
        for (std::string line; std::getline(input, line);) {
            auto hash = line.find('#');
            // Without a # find gives npos, and substr then takes the whole line.
            std::string command = line.substr(0, hash);
            if (command.find_first_not_of(" \t\r") == std::string::npos) continue;
            auto answer = driver.Execute(command);
            std::cout << answer.dump() << std::endl;
            // A script ends at its first answer whose ok is false or absent, already printed by
            // then; commands from standard input go on after a failure.
            if (script && !answer.value("ok", false)) return 1;
        }
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "verelta-drive: %s\n", error.what());
        return 1;
    }
}
