#include "app/Launch.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Verelta: an interactive-story game"};
    std::optional<std::filesystem::path> data, content, cloud;
    cli.add_option("--data", data, "The folder for saves and preferences (default: the XDG data folder)")
        ->option_text("DIR");
    cli.add_option("--content", content, "The built content folder (default: beside the program)")
        ->option_text("DIR");
    cli.add_option("--cloud", cloud, "The embedded cloud's file (default: in the data folder)")
        ->option_text("FILE");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return cli.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "%s\n%s", error.what(), cli.help().c_str());
        return 2;
    }
    try {
        auto folders = Verelta::ResolveFolders(data, content, cloud);
        Engine::DataFolderLock lock(folders.data);
        Engine::Host host(Engine::HostOptions{});
        Engine::Application application(host, {folders.content, folders.data});
        Verelta::Assemble(application, folders);
        application.Run();
        return 0;
    } catch (const Engine::Error& error) {
        std::fprintf(stderr, "verelta: %s\n", error.what());
        return 1;
    }
}
