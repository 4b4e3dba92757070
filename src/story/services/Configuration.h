#pragma once

#include "engine/scene/World.h"

#include <functional>
#include <glm/vec4.hpp>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace Engine {
class Preferences;
}

namespace Story {

class SceneActor;

/// Base of the engine's configurations: plain records of settings, one of each kind per run.
struct Configuration {
    virtual ~Configuration() = default;
};

struct ScriptsConfiguration : Configuration {
    std::string scriptsFolder = "scripts";
    /// Lines run in one frame without any wait: a loop that never waits is stopped there.
    int maxLinesWithoutWait = 10000;
    /// Nested @Gosub calls: deeper is endless recursion.
    int maxGosubDepth = 256;
};

struct StateConfiguration : Configuration {
    /// Snapshots kept for rolling back; the oldest go first.
    int rollbackCapacity = 16;
    std::string defaultGlobalSlotId = "GlobalSave";
    /// Preference keys of the slots: prefix plus slot id.
    std::string gameSlotKeyPrefix = "StorySlot_";
    std::string globalSlotKeyPrefix = "StoryGlobal_";
    /// The preferences store of the slots; the run's data folder's when none is given.
    std::shared_ptr<Engine::Preferences> preferences;
};

struct PredefinedVariable {
    std::string name;
    std::string value; ///< an expression
};

struct CustomVariablesConfiguration : Configuration {
    std::vector<PredefinedVariable> predefinedVariables;
    /// Names that start with it, in any letter case, are global: they outlive a game.
    std::string globalPrefix = "global_";
    bool IsGlobalVariable(const std::string& name) const;
};

struct LocalizationConfiguration : Configuration {
    std::string sourceLocale = "en";
    std::vector<std::string> locales{"en", "ru"};
};

/// What an actor of one id is: its class (by name) and how it looks.
struct ActorMetadata {
    std::string implementation;
    std::string displayName;
    /// The folder of its pictures below the content folder.
    std::string pathPrefix;
    glm::vec4 messageColor{1, 1, 1, 1};
    bool useCharacterColor = false;
    /// +1 when its pictures face right, -1 left, 0 to the viewer.
    int bakedLookDirection = 0;
    /// For a layered character: each layer's path of groups and its picture.
    std::vector<std::pair<std::string, std::string>> layers;
    /// Layers shown at first (the rest are hidden); empty: all.
    std::vector<std::string> defaultLayers;
    /// For a printer, a choice handler: the template of its panel.
    Engine::Template panel;
    /// For a character: what its template adds to the object the actor has made (an animator and
    /// what drives it, say).
    std::function<void(SceneActor& actor, Engine::Object& object)> behaviour;
    /// For a choice handler: whether the on-choice script first waits for the panel to fade out.
    bool waitHideOnChoice = false;
};

struct ActorsConfiguration : Configuration {
    ActorMetadata defaultMetadata;
    std::map<std::string, ActorMetadata> metadata;
    /// The metadata of an id, or the default.
    const ActorMetadata& GetMetadataOrDefault(const std::string& id) const;
};

struct CharactersConfiguration : ActorsConfiguration {
    CharactersConfiguration();
};

struct BackgroundsConfiguration : ActorsConfiguration {
    std::string defaultId = "MainBackground";
    BackgroundsConfiguration();
};

struct TextPrintersConfiguration : ActorsConfiguration {
    std::string defaultPrinterId = "Dialogue";
    /// Seconds a character takes to appear.
    float revealDelay = 0.02f;
    TextPrintersConfiguration();
};

struct ChoiceHandlersConfiguration : ActorsConfiguration {
    std::string defaultHandlerId = "ButtonList";
    float defaultDuration = 0.35f;
    /// Button templates that choices name by path.
    std::map<std::string, Engine::Template> buttons;
    ChoiceHandlersConfiguration();
};

struct UIConfiguration : Configuration {
    struct View {
        std::string name;
        Engine::Template build;
    };
    /// The custom views of the game, made when the engine starts.
    std::vector<View> customUI;
};

struct AudioConfiguration : Configuration {
    std::string audioFolder = "audio";
};

/// Hands out the configurations of a run. The project's provider makes each with its defaults; a
/// game may derive from it to adjust what it returns.
class ConfigurationProvider {
public:
    virtual ~ConfigurationProvider() = default;

    template <typename T>
    T& GetConfiguration() {
        return dynamic_cast<T&>(GetConfiguration(std::type_index(typeid(T))));
    }
    virtual Configuration& GetConfiguration(std::type_index type) = 0;
};

class ProjectConfigurationProvider : public ConfigurationProvider {
public:
    using ConfigurationProvider::GetConfiguration;
    Configuration& GetConfiguration(std::type_index type) override;

private:
    std::map<std::type_index, std::unique_ptr<Configuration>> made;
};

} // namespace Story
