#pragma once

#include "game/startup/LoadingMenu.h"

namespace Story {
class ConfigurationProvider;
}

namespace Verelta {

/// The program's entry in the loading scene: sets the Loading state and runs the start-up's steps.
class AppStartup final : public Engine::Component {
public:
    /// The steps, in order; later parts of the game add theirs at their places.
    static LoadingQueue Steps();

private:
    void Create() override;
    void Start() override { Spawn(Run()); }

    Engine::Task<> Run();
};

/// A number that nothing uses.
class AppInfoContainer final : public Engine::Component {
public:
    int a = 0;
};

/// Step 1: the language.
class SettingsLoadingOperation final : public ILoadingOperation {
public:
    std::string Description() const override { return "Loading settings..."; }
    Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource cts) override;
};

/// Step 2: the localisation table.
class LocalizationOperation final : public ILoadingOperation {
public:
    std::string Description() const override { return "Main menu is loading..."; }
    Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource cts) override;
};

/// Step 3: one request to the connectivity probe. Without an answer the closing notice shows and
/// the shared source is cancelled, which stops the start-up for good.
class InternetCheckLoadingOperation final : public ILoadingOperation {
public:
    std::string Description() const override { return "Checking internet connection..."; }
    Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource cts) override;
};

/// Step 4: the story engine's initialiser, with the game's own services in place of its built-ins
/// and the game's configuration of the engine (its printers, choice panels, views and characters).
/// Adds the game's script commands and actor classes to the story engine (once a process is enough).
void RegisterGameCommands();

class NovelLoadingOperation final : public ILoadingOperation {
public:
    /// Where the run's configuration of the story engine comes from; the engine's own defaults when
    /// it is empty. The scenes set it as they are registered.
    static std::function<std::shared_ptr<Story::ConfigurationProvider>()>& ConfigurationSource();

    std::string Description() const override { return "Checking interen connection..."; }
    Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource cts) override;
};

/// Step 5: the cloud back end's start, which initialises the wallet. Without a usable cloud a
/// notice says so and loading goes on.
class BackendLoadingOperation final : public ILoadingOperation {
public:
    std::string Description() const override { return "Initializing backend..."; }
    Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource cts) override;
};

/// Step 6: the lobby scene, loaded beside the loading scene; then the life cycle hears of it.
class MenuLoadingOperation final : public ILoadingOperation {
public:
    std::string Description() const override { return "Main menu is loading..."; }
    Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource cts) override;
};

/// Step 7: the store, and the shop's banners.
class ShopInitializeOperation final : public ILoadingOperation {
public:
    std::string Description() const override { return "Checking internet connection..."; }
    Engine::Task<> Load(std::function<void(float)> onProgress, Engine::CancellationSource cts) override;
};

} // namespace Verelta
