#pragma once

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/Events.h"
#include "story/script/Expression.h"
#include "story/services/Configuration.h"
#include "story/services/Service.h"
#include "story/state/StateMap.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {
class Audio;
}

namespace Story {

using SerializableMap = std::map<std::string, std::string>;

struct CustomVariableUpdatedArgs {
    std::string name;
    std::string value;
    std::optional<std::string> previousValue;
};

/// The variables that scripts read and write, as texts: local ones belong to a game, global ones
/// (by their prefix) outlive it.
class ICustomVariableManager : public IEngineService,
                               public IStatefulService<GameStateMap>,
                               public IStatefulService<GlobalStateMap>,
                               public VariableSource {
public:
    Engine::Event<const CustomVariableUpdatedArgs&> OnVariableUpdated;

    virtual const CustomVariablesConfiguration& Configuration() const = 0;
    virtual bool VariableExists(const std::string& name) = 0;
    virtual std::optional<std::string> GetVariableValue(const std::string& name) = 0;
    virtual std::vector<std::pair<std::string, std::string>> GetAllVariables() = 0;
    virtual void SetVariableValue(const std::string& name, const std::string& value) = 0;
    virtual void ResetLocalVariables() = 0;
    virtual void ResetGlobalVariables() = 0;

    std::optional<std::string> ReadVariable(const std::string& name) override {
        return GetVariableValue(name);
    }
    void WriteVariable(const std::string& name, const std::string& value) override {
        SetVariableValue(name, value);
    }
};

class CustomVariableManager : public ICustomVariableManager {
public:
    CustomVariableManager();

    struct GlobalState {
        SerializableMap globalVariableMap;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GlobalState, globalVariableMap)
    };
    struct GameState {
        SerializableMap localVariableMap;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameState, localVariableMap)
    };

    const CustomVariablesConfiguration& Configuration() const override { return configuration; }
    Engine::Task<> InitializeServiceAsync() override;
    void ResetService() override { ResetLocalVariables(); }
    void SaveServiceState(GlobalStateMap& map) override;
    Engine::Task<> LoadServiceStateAsync(GlobalStateMap& map) override;
    void SaveServiceState(GameStateMap& map) override;
    Engine::Task<> LoadServiceStateAsync(GameStateMap& map) override;
    bool VariableExists(const std::string& name) override;
    std::optional<std::string> GetVariableValue(const std::string& name) override;
    std::vector<std::pair<std::string, std::string>> GetAllVariables() override;
    void SetVariableValue(const std::string& name, const std::string& value) override;
    void ResetLocalVariables() override;
    void ResetGlobalVariables() override;

private:
    void ResetVariables(bool global);
    const CustomVariablesConfiguration& configuration;
    SerializableMap globalVariableMap;
    SerializableMap localVariableMap;
};

/// The locale of the story's texts, and the translations of each script for it.
class LocalizationManager : public IEngineService {
public:
    LocalizationManager();

    Engine::Event<const std::string&> OnLocaleChanged;

    bool IsSourceLocaleSelected() const { return selected == configuration.sourceLocale; }
    /// Raises PreconditionError for a locale the configuration lacks.
    Engine::Task<> SelectLocaleAsync(std::string locale);
    /// A script's English text in the selected locale; the English one, with a warning, when the
    /// translation lacks it.
    std::string Translate(const std::string& scriptName, const std::string& english);

private:
    const class ScriptTranslations* TranslationsOf(const std::string& scriptName);
    const LocalizationConfiguration& configuration;
    std::string selected;
    std::map<std::string, std::shared_ptr<ScriptTranslations>> loaded;
    std::map<std::string, bool> warned;
};

/// What the player does to the story: taps that advance the text, and whether they count at all.
class InputManager : public IEngineService, public IStatefulService<GameStateMap> {
public:
    struct GameState {
        bool processInput = true;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameState, processInput)
    };

    Engine::Event<> OnContinue;

    bool ProcessInput() const { return processInput; }
    void SetProcessInput(bool value) { processInput = value; }
    /// A tap on the story: raises OnContinue while input is processed.
    void Continue();
    /// Completes at the next tap that advances; not the one being handled now.
    Engine::Task<> WaitForContinueAsync(Engine::CancellationToken token = {});

    void ResetService() override { processInput = true; }
    void SaveServiceState(GameStateMap& map) override { map.SetState(GameState{processInput}); }
    Engine::Task<> LoadServiceStateAsync(GameStateMap& map) override;

private:
    bool processInput = true;
    std::uint64_t taps = 0;
};

/// Takes the taps on the story that nothing above it took, and hands them to the input service.
class ContinueInputArea final : public Engine::Component, public Engine::IPointerClickHandler {
public:
    void OnPointerClick(Engine::PointerEvent& event) override;
};

/// Background music and sound effects of the story, through the engine's audio.
class AudioManager : public IEngineService, public IStatefulService<GameStateMap> {
public:
    struct GameState {
        std::string music;
        bool loop = true;
        float volume = 1;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GameState, music, loop, volume)
    };

    AudioManager();
    /// The mixer with its groups and exposed volumes.
    Engine::Audio& AudioMixer() const;
    Engine::Task<> PlayBgmAsync(std::string path, float volume = 1, float fadeTime = 0, bool loop = true);
    Engine::Task<> StopBgmAsync(float fadeTime = 0);
    Engine::Task<> PlaySfxAsync(std::string path, float volume = 1);
    Engine::Task<> StopAllSfxAsync(float fadeTime = 0);
    const std::string& CurrentBgm() const { return state.music; }

    void ResetService() override;
    void SaveServiceState(GameStateMap& map) override { map.SetState(state); }
    Engine::Task<> LoadServiceStateAsync(GameStateMap& map) override;

private:
    std::string KeyOf(const std::string& path) const;
    const AudioConfiguration& configuration;
    GameState state;
};

/// How a picture made for the reference size is scaled to the screen.
enum class AspectMatchMode { MatchWidthOrHeight, Width, Height, Custom };

/// Computes the factor that scales content of a reference size to the canvas by a match mode (for
/// Custom, by a ratio: 0 matches the width, 1 the height) and applies it whenever the canvas
/// changes, while it is started.
class CameraMatcher {
public:
    CameraMatcher(AspectMatchMode mode, float customMatchRatio = 0.5f)
        : mode(mode), ratio(customMatchRatio) {}
    virtual ~CameraMatcher();

    AspectMatchMode Mode() const { return mode; }
    /// The factor for a canvas of `size` and content of `reference`.
    static float Factor(AspectMatchMode mode, float ratio, glm::vec2 size, glm::vec2 reference);
    /// Starts applying the factor, at once and then on every change of the canvas.
    void Start();
    void Stop();
    /// Called once a frame by its owner; applies the factor when the canvas changed.
    void Update();

protected:
    virtual glm::vec2 ReferenceSize() const = 0;
    virtual void ApplyScale(float factor) = 0;

private:
    AspectMatchMode mode;
    float ratio;
    bool started = false;
    glm::vec2 lastCanvas{0, 0};
};

} // namespace Story
