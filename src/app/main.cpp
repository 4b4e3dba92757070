/*
 * Runs the game from command line to exit code. Options are parsed first, then the folders are
 * resolved, and only then are the host, the application and the game built on them. The process
 * leaves with 0 after a run or help, 1 on an Engine::Error and 2 on bad options.
 */
#include "app/CommandLine.h"
#include "app/Launch.h"
#include "engine/base/Error.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"

#include <cstdio>

int main(int argc, char** argv) {
    CLI::App cli{"Verelta: an interactive-story game"};
    std::optional<std::filesystem::path> data, content, cloud;
    cli.add_option("--data", data, "The folder for saves and preferences (default: the XDG data folder)")
        ->option_text("DIR");
    Verelta::AddFolderOptions(cli, content, cloud);
    if (auto exit = Verelta::ParseCommandLine(cli, argc, argv)) return *exit;
    try {
        auto folders = Verelta::ResolveFolders(data, content, cloud);
        // Declared ahead of the host and the application, so it is destroyed after both.
        Engine::DataFolderLock lock(folders.data);
        Engine::Application::Options options{folders.content, folders.data};
        // The loading screen's pictures decode while the window opens, which takes longer.
        options.picturesAhead =
            std::make_shared<Engine::PicturesAhead>(folders.content, Verelta::FirstScenePictures());
        Engine::Host host(Engine::HostOptions{});
        Engine::Application application(host, std::move(options));
        Verelta::Assemble(application, folders);
        application.Run();
        return 0;
    } catch (const Engine::Error& error) {
        std::fprintf(stderr, "verelta: %s\n", error.what());
        return 1;
    }
}
