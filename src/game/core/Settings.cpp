/*
 * Keeps the current language in the run's world and mirrors it, with the rated flag, in the
 * preferences. Initialize picks the language at start: a valid stored one wins over the device's
 * default, and the choice goes through SetCurrentLanguage, which updates both places.
 */
#include "game/core/Settings.h"

#include "game/core/Configs.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

namespace Verelta {
namespace {

// English holds until Initialize or SetCurrentLanguage runs.
struct SettingsState {
    Settings::Language currentLanguage = Settings::Language::English;
};

SettingsState& State() { return Engine::World::Current().State<SettingsState>(); }
Engine::Preferences& Preferences() { return Engine::Application::Current().GetPreferences(); }

} // namespace

// Without a Configs instance the link is empty, so callers must cope with an empty string.
std::string Settings::GooglePlayLink() {
    auto* configs = Configs::Instance();
    return configs ? configs->buildSettings.storePage : std::string{};
}

Settings::Language Settings::CurrentLanguage() { return State().currentLanguage; }

// Memory comes first: if the preference write raises, the new language is already in force for
// this run. Initialize relies on this order when it catches the error.
void Settings::SetCurrentLanguage(Language language) {
    State().currentLanguage = language;
    Preferences().SetInt(locationKey, static_cast<int>(language));
}

void Settings::Initialize() {
    auto& preferences = Preferences();
    auto language = GetDefaultLanguage();
    if (preferences.HasKey(locationKey)) {
        // The cast accepts any integer, so the value is compared with the two supported languages
        // before use. A stored German, for example, is logged and replaced by the default.
        auto stored = static_cast<Language>(preferences.GetInt(locationKey));
        // The game stores only the languages it has a table for; any other number would leave every
        // text empty at every start.
        if (stored == Language::English || stored == Language::Russian)
            language = stored;
        else
            Engine::Log::Error("The stored language {} is none the game has; the device's is used",
                               static_cast<int>(stored));
    }
    try {
        SetCurrentLanguage(language);
    } catch (const std::exception& error) {
        // A disk that refuses the write leaves the game in the language it read: the next start
        // reads the same.
        Engine::Log::Error("The language could not be stored: {}", error.what());
    }
}

// A device in Ukrainian gives Russian, one in German gives English; the result is always one of
// the two languages that Initialize accepts.
Settings::Language Settings::GetDefaultLanguage() {
    auto device = Engine::LanguageFromCode(Engine::Application::Current().GetHost().SystemLanguage());
    bool russianSpeaking =
        device == Language::Russian || device == Language::Ukrainian || device == Language::Belarusian;
    return russianSpeaking ? Language::Russian : Language::English;
}

// A missing key reads as 0, that is, not rated yet.
bool Settings::HaveRatedGame() { return Preferences().GetInt(haveRatedGameKey, 0) != 0; }

void Settings::SetHaveRatedGame(bool rated) { Preferences().SetInt(haveRatedGameKey, rated ? 1 : 0); }

void Settings::UpdateLanguage(const std::string& languageCode) {
    Engine::Forget(
        Story::StoryEngine::GetService<Story::LocalizationManager>().SelectLocaleAsync(languageCode));
}

void Settings::EnableVSyccAndLockFPS() {
    auto& application = Engine::Application::Current();
    application.SetVSync(false);
    application.SetTargetFrameRate(targetFrameRate);
}

} // namespace Verelta
