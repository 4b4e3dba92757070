#pragma once

#include "game/core/Settings.h"
#include "game/core/SharedTypes.h"
#include "game/core/Singleton.h"

#include "engine/base/Event.h"
#include "engine/ui/Label.h"

#include <map>
#include <string>
#include <vector>

namespace Verelta {

/// A component whose texts are set again after a language switch.
class IRelocalizable {
public:
    virtual ~IRelocalizable() = default;
    virtual void Relocalize() = 0;
};

/// Reads the localisation table: a header naming each column's language, then one row per key.
class TSVReader final : public AutoCleanupSingleton<TSVReader> {
public:
    /// The table's resource: the text of "Localization/Localization".
    std::string tsvFile;
    static inline const std::vector<std::string> lineSeparator{"\r\n", "\n\r", "\n"};

    /// Parses the table into `dictionary` for the column whose header names `language`.
    void Read(const std::string& language, std::map<std::string, std::string>& dictionary);

    /// The parse itself, for any text.
    static void Parse(const std::string& text, const std::string& language,
                      std::map<std::string, std::string>& dictionary);

private:
    void Start() override;
};

/// The one way to the texts the player sees: the table of the current language, by key.
class Localization final : public AutoCleanupSingleton<Localization> {
public:
    static inline const std::string missingString = "Translation error";

    /// The text of `key`; "Translation error" when the table lacks it, the key itself before the
    /// table is read (both logged).
    static std::string Get(const std::string& key);
    /// The text of `key` used as a format for one argument.
    static std::string Get(const std::string& key, const std::string& argument);
    static std::string GetStat(Stats stat);
    /// Waits until the table is read, then Get.
    static Engine::Task<std::string> GetStringAsync(std::string key);

    /// Start-up step 2: reads the table of the current language.
    Engine::Task<> Load();
    /// The first localisation, once the lobby scene is in.
    void Localize();
    /// The language switch.
    Engine::Task<> UpdateLanguage(Settings::Language value);

    /// Raised at the end of every language switch.
    static Engine::Event<>& OnLanguageChange();

private:
    void Create() override;

    Engine::Task<> ReadFile(Settings::Language language);
    Engine::Task<> SetLanguageNovel(Settings::Language language);
    void RelocalizeText();
    void LocalizeUI();

    std::vector<std::function<Engine::Task<>()>> changeLocaleTasks;
};

/// Binds a label to a localisation key.
class LocalizeTextMesh final : public Engine::Component, public IRelocalizable {
public:
    explicit LocalizeTextMesh(std::string key = {}) : key(std::move(key)) {}

    std::string key;

    void Relocalize() override;

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override { languageChanged.Disconnect(); }

    Engine::Connection languageChanged;
};

} // namespace Verelta
