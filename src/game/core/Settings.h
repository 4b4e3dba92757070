#pragma once

#include "engine/base/SystemLanguage.h"

#include <string>

namespace Verelta {

/// The player's settings that the whole game reads: the language (with its default from the
/// device), the rated flag and the store page.
class Settings {
public:
    using Language = Engine::SystemLanguage;

    static constexpr const char* locationKey = "Language";
    static constexpr const char* haveRatedGameKey = "HaveRatedGame";
    static constexpr int targetFrameRate = 60;

    /// The store page of the app, from the build's settings.
    static std::string GooglePlayLink();

    static Language CurrentLanguage();
    /// Stores the language, and writes it to the preference "Language".
    static void SetCurrentLanguage(Language language);
    /// Start-up step 1: the stored language, or the device's default (then stored).
    static void Initialize();
    /// Russian for a device in Russian, Ukrainian or Belarusian; English otherwise.
    static Language GetDefaultLanguage();

    static bool HaveRatedGame();
    static void SetHaveRatedGame(bool rated);

    /// Asks the story engine to select a locale, without waiting. Nothing calls it.
    static void UpdateLanguage(const std::string& languageCode);

private:
    /// Vertical sync off and the frame rate locked. Nothing calls it.
    static void EnableVSyccAndLockFPS();
};

} // namespace Verelta
