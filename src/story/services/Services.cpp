/*
 * Holds the running state of the story's variables, locale, taps and sound, and scales content to
 * the canvas. The services take their configurations from StoryEngine as they are constructed, so
 * the engine must have its provider by then. Saving copies a service's fields into a state map;
 * loading starts from defaults and puts the saved values over them. A tap goes from
 * ContinueInputArea to InputManager, whose event wakes whatever waits for it.
 */
#include "story/services/Services.h"

#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"
#include "story/script/Script.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

#include <cmath>

namespace Story {

CustomVariableManager::CustomVariableManager()
    : configuration(StoryEngine::GetConfiguration<CustomVariablesConfiguration>()) {}

Engine::Task<> CustomVariableManager::InitializeServiceAsync() {
    // Globals come first, because the expressions of predefined local variables may read them.
    ResetGlobalVariables();
    ResetLocalVariables();
    co_return;
}

void CustomVariableManager::SaveServiceState(GlobalStateMap& map) {
    map.SetState(GlobalState{globalVariableMap});
}

Engine::Task<> CustomVariableManager::LoadServiceStateAsync(GlobalStateMap& map) {
    // The reset removes globals set since the save and gives predefined ones their initial values,
    // so those the save lacks still exist. With global_a = 1 and global_b = 2 predefined and a
    // save of global_a = 5, the result is 5 and 2. Saved values are written straight into the map,
    // without OnVariableUpdated.
    ResetGlobalVariables();
    if (auto state = map.GetState<GlobalState>())
        for (auto& [name, value] : state->globalVariableMap)
            globalVariableMap[name] = value;
    co_return;
}

void CustomVariableManager::SaveServiceState(GameStateMap& map) { map.SetState(GameState{localVariableMap}); }

Engine::Task<> CustomVariableManager::LoadServiceStateAsync(GameStateMap& map) {
    // Predefined locals are evaluated here against the globals as they stand now; saved values
    // then replace them without raising the event.
    ResetLocalVariables();
    if (auto state = map.GetState<GameState>())
        for (auto& [name, value] : state->localVariableMap)
            localVariableMap[name] = value;
    co_return;
}

bool CustomVariableManager::VariableExists(const std::string& name) {
    Engine::Require(!name.empty(), "Variable name cannot be null or empty.");
    // The prefix is matched in any letter case, but the map's keys are not: "Global_x" and
    // "global_x" are two separate global variables.
    auto& map = configuration.IsGlobalVariable(name) ? globalVariableMap : localVariableMap;
    return map.contains(name);
}

std::optional<std::string> CustomVariableManager::GetVariableValue(const std::string& name) {
    Engine::Require(!name.empty(), "Variable name cannot be null or empty.");
    auto& map = configuration.IsGlobalVariable(name) ? globalVariableMap : localVariableMap;
    auto found = map.find(name);
    // No value means that the variable does not exist; an existing one may well hold an empty
    // text.
    if (found == map.end()) return std::nullopt;
    return found->second;
}

std::vector<std::pair<std::string, std::string>> CustomVariableManager::GetAllVariables() {
    // Copies, globals first and each group sorted by name, so the caller may change variables
    // while walking through the list.
    std::vector<std::pair<std::string, std::string>> all(globalVariableMap.begin(), globalVariableMap.end());
    all.insert(all.end(), localVariableMap.begin(), localVariableMap.end());
    return all;
}

void CustomVariableManager::SetVariableValue(const std::string& name, const std::string& value) {
    Engine::Require(!name.empty(), "Variable name cannot be null or empty.");
    auto& map = configuration.IsGlobalVariable(name) ? globalVariableMap : localVariableMap;
    // Copied before the write, which would otherwise overwrite the old value that listeners are
    // given.
    std::optional<std::string> previous;
    if (auto found = map.find(name); found != map.end()) previous = found->second;
    map[name] = value;
    // Setting the same text again raises nothing. A new variable has no previous value, which
    // differs from any text, so creating one raises the event even with an empty value.
    if (previous != value) OnVariableUpdated.Raise({name, value, previous});
}

// Clears one scope without raising events, then sets its predefined variables in their listed
// order. An expression can therefore use a variable of the same scope listed above it, but not one
// listed below, which is not there yet.
void CustomVariableManager::ResetVariables(bool global) {
    (global ? globalVariableMap : localVariableMap).clear();
    for (auto& variable : configuration.predefinedVariables) {
        if (configuration.IsGlobalVariable(variable.name) != global) continue;
        // Stays empty when the expression fails: the variable is still created, and the remaining
        // ones are still set.
        std::string value;
        try {
            value = Evaluate(variable.value, *this).ToText();
        } catch (const std::exception& error) {
            Engine::Log::Warning("Failed to initialize `{}` variable with `{}` expression: {}", variable.name,
                                 variable.value, error.what());
        }
        SetVariableValue(variable.name, value);
    }
}

void CustomVariableManager::ResetLocalVariables() { ResetVariables(false); }
void CustomVariableManager::ResetGlobalVariables() { ResetVariables(true); }

// `selected` is initialised from `configuration`, so that reference must stay declared before it
// in the class.
LocalizationManager::LocalizationManager()
    : configuration(StoryEngine::GetConfiguration<LocalizationConfiguration>()),
      selected(configuration.sourceLocale) {}

Engine::Task<> LocalizationManager::SelectLocaleAsync(std::string locale) {
    Engine::Require(std::find(configuration.locales.begin(), configuration.locales.end(), locale) !=
                        configuration.locales.end(),
                    "The story has no locale \"{}\"", locale);
    if (locale == selected) co_return;
    selected = locale;
    // Missing texts are reported afresh for the new locale. The loaded translations can stay, as
    // their keys include the locale.
    warned.clear();
    OnLocaleChanged.Raise(selected);
}

// With the default folder, script "intro" in locale "ru" is read from "scripts/intro.ru.tsv" and
// cached as "intro.ru". The cache keeps ownership of what is returned.
const ScriptTranslations* LocalizationManager::TranslationsOf(const std::string& scriptName) {
    auto key = scriptName + "." + selected;
    if (auto found = loaded.find(key); found != loaded.end()) return found->second.get();
    auto& scripts = StoryEngine::GetConfiguration<ScriptsConfiguration>();
    auto file = fmt::format("{}/{}.{}.tsv", scripts.scriptsFolder, scriptName, selected);
    std::shared_ptr<ScriptTranslations> translations;
    auto& assets = Engine::Assets::Current();
    if (assets.Exists(file)) {
        try {
            translations = std::make_shared<ScriptTranslations>(ScriptTranslations::Parse(
                fmt::format("{}.{}.tsv", scriptName, selected), assets.ReadText(file)));
        } catch (const std::exception& error) {
            Engine::Log::Error("{}", error.what());
        }
    } else {
        Engine::Log::Warning("{}.story has no translations for \"{}\" ({} is missing)", scriptName, selected,
                             file);
    }
    // A null is stored too, so a missing or unreadable file is tried and logged once per script
    // and locale rather than for each text.
    loaded[key] = translations;
    return translations.get();
}

std::string LocalizationManager::Translate(const std::string& scriptName, const std::string& english) {
    if (IsSourceLocaleSelected() || scriptName.empty()) return english;
    if (auto* translations = TranslationsOf(scriptName))
        if (auto* found = translations->Find(english)) return *found;
    // Looking up a new key inserts false, so the first miss passes. The newline keeps script name
    // and text apart in the key.
    if (!warned[scriptName + "\n" + english]) {
        warned[scriptName + "\n" + english] = true;
        Engine::Log::Warning("{}.{}.tsv has no translation of \"{}\"", scriptName, selected, english);
    }
    return english;
}

void InputManager::Continue() {
    // A tap that comes while input is off is dropped, not kept for later: waiting tasks go on
    // waiting.
    if (!processInput) return;
    ++taps;
    OnContinue.Raise();
}

Engine::Task<> InputManager::WaitForContinueAsync(Engine::CancellationToken token) {
    Engine::TaskCompletion<> tapped;
    // The connection lives in the coroutine's frame, so it is dropped when the wait ends, by a tap
    // or by cancellation, and no handler stays behind.
    Engine::ScopedConnection connection = OnContinue.Connect([tapped]() mutable { tapped.SetResult(); });
    co_await Engine::AttachExternalCancellation(tapped.GetTask(), token);
}

Engine::Task<> InputManager::LoadServiceStateAsync(GameStateMap& map) {
    // A map without this state gives the default, which is to process input.
    processInput = map.GetState<GameState>().value_or(GameState{}).processInput;
    co_return;
}

void ContinueInputArea::OnPointerClick(Engine::PointerEvent&) {
    // The input layer is in the scene before the services are built, so a click can arrive while
    // there is nothing to handle it.
    if (!StoryEngine::Initialized()) return;
    auto& ui = StoryEngine::GetService<UIManager>();
    // A tap on a hidden interface brings it back rather than advancing the story.
    if (!ui.UICameraEnabled()) {
        ui.TryToggleBack();
        return;
    }
    StoryEngine::GetService<InputManager>().Continue();
}

AudioManager::AudioManager() : configuration(StoryEngine::GetConfiguration<AudioConfiguration>()) {}

Engine::Audio& AudioManager::AudioMixer() const { return Engine::Audio::Current(); }

std::string AudioManager::KeyOf(const std::string& path) const {
    return configuration.audioFolder.empty() ? path : configuration.audioFolder + "/" + path;
}

Engine::Task<> AudioManager::PlayBgmAsync(std::string path, float volume, float fadeTime, bool loop) {
    // Recorded before the fade is awaited, so a save made meanwhile already names the new track.
    // The path is kept without the audio folder, which KeyOf adds again on loading.
    state = {path, loop, volume};
    co_await AudioMixer().PlayMusic(KeyOf(path), loop, fadeTime, volume);
}

Engine::Task<> AudioManager::StopBgmAsync(float fadeTime) {
    // Cleared before the fade, so a save made while the music dies away does not bring it back.
    state = {};
    co_await AudioMixer().StopMusic(fadeTime);
}

Engine::Task<> AudioManager::PlaySfxAsync(std::string path, float volume) {
    // Does not wait for the sound to end, and leaves no trace in the state: effects are not
    // restored by a load.
    AudioMixer().PlaySound(KeyOf(path), volume);
    co_return;
}

Engine::Task<> AudioManager::StopAllSfxAsync(float fadeTime) { co_await AudioMixer().StopSounds(fadeTime); }

void AudioManager::ResetService() {
    state = {};
    // The state is cleared even when there is no audio to stop. This method cannot await, so the
    // stops are started with no fade and left to finish by themselves.
    if (Engine::Audio::HasCurrent()) {
        Engine::Forget(AudioMixer().StopMusic(0));
        Engine::Forget(AudioMixer().StopSounds(0));
    }
}

Engine::Task<> AudioManager::LoadServiceStateAsync(GameStateMap& map) {
    auto saved = map.GetState<GameState>().value_or(GameState{});
    if (saved.music.empty()) {
        state = {};
        co_return;
    }
    // Music comes back at once; awaiting its fade would hold up the restore.
    Engine::Forget(PlayBgmAsync(saved.music, saved.volume, 0, saved.loop));
}

CameraMatcher::~CameraMatcher() = default;

// For a 1920 by 1200 canvas and a 1920 by 1080 reference, width gives 1 and height about 1.11.
// MatchWidthOrHeight takes the smaller, 1, so that the whole reference fits.
float CameraMatcher::Factor(AspectMatchMode mode, float ratio, glm::vec2 size, glm::vec2 reference) {
    // Both sides are divisors below.
    Engine::Require(reference.x > 0 && reference.y > 0, "A reference size must be positive");
    float width = size.x / reference.x, height = size.y / reference.y;
    switch (mode) {
    case AspectMatchMode::Width:
        return width;
    case AspectMatchMode::Height:
        return height;
    case AspectMatchMode::MatchWidthOrHeight:
        return std::min(width, height);
    case AspectMatchMode::Custom: {
        // Blends in log space, so that a ratio of 0.5 is the geometric middle of the two.
        float t = std::clamp(ratio, 0.0f, 1.0f);
        // With width 2, height 0.5 and t 0.5 the logarithms 1 and -1 average to 0, which gives a
        // factor of 1; a plain average would give 1.25.
        return std::exp2(std::log2(width) * (1 - t) + std::log2(height) * t);
    }
    }
    return 1;
}

void CameraMatcher::Start() {
    started = true;
    // Forgetting the last size makes Update apply the factor at once, even on a restart with an
    // unchanged canvas. A canvas of 0 by 0 is skipped until it has a size.
    lastCanvas = {0, 0};
    Update();
}

// The scale applied last stays in place.
void CameraMatcher::Stop() { started = false; }

void CameraMatcher::Update() {
    if (!started) return;
    auto canvas = Engine::World::Current().CanvasSize();
    // Only the canvas is watched: a new ReferenceSize() takes effect at the next canvas change or
    // Start.
    if (canvas == lastCanvas) return;
    lastCanvas = canvas;
    ApplyScale(Factor(mode, ratio, canvas, ReferenceSize()));
}

} // namespace Story
