/*
 * Loads the text table for one language and serves texts from it by key. The table lives in state
 * tied to the running world, so the static getters work without an instance. Load has to come
 * first: it finds the TSVReader that ReadFile uses then and at each later switch. UpdateLanguage
 * stores the new language, reads the table, switches the story's locale, and only then refreshes
 * the visible texts and raises the event, so listeners find everything in the new language.
 */
#include "game/core/Localization.h"

#include "game/core/SaveKeys.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "engine/host/Application.h"
#include "engine/tasks/Task.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

namespace Verelta {
namespace {

/// The table of the run: shared by every use of Localization, gone with the run.
struct LocalizationState {
    // False also while a switch replaces the table; GetStringAsync waits on it.
    bool fileIsRead = false;
    std::map<std::string, std::string> localizedText;
    Engine::Event<> onLanguageChange;
    // Set by Load; ReadFile raises without it.
    Engine::Ref<TSVReader> reader;
};

LocalizationState& State() { return Engine::World::Current().State<LocalizationState>(); }

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t separator = 0;
        // The two-character separators stand before "\n" in the list, so "a\r\nb" gives "a" and
        // "b"; with "\n" first, the "\r" would stay on "a". A lone "\r" does not split.
        for (auto& candidate : TSVReader::lineSeparator)
            if (text.compare(at, candidate.size(), candidate) == 0) {
                separator = candidate.size();
                break;
            }
        if (separator > 0) {
            // Empty lines are dropped, so a blank first line does not become the header.
            if (!line.empty()) lines.push_back(std::exchange(line, {}));
            at += separator;
        } else {
            line += text[at++];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Unlike SplitRow, this also splits at "=" and pays no heed to quotes. The cell's position here is
// used as the column number in the rows.
std::vector<std::string> SplitHeader(const std::string& line) {
    std::vector<std::string> cells(1);
    for (char c : line) {
        if (c == '\t' || c == '=')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

/// Splits at each tab followed, to the end of the line, by an even number of double quotes: a tab
/// inside a quoted field does not split it. Quotes stay in the text.
std::vector<std::string> SplitRow(const std::string& line) {
    // Slot i holds the number of quotes from i to the end; the extra last slot stays 0 for a tab
    // at the end of the line. For the cells a, "b tab c" and d, the tabs are followed by 2, 1 and
    // 0 quotes, so only the middle one is kept as text and three cells come out.
    std::vector<std::size_t> quotesAfter(line.size() + 1, 0);
    for (std::size_t i = line.size(); i-- > 0;)
        quotesAfter[i] = quotesAfter[i + 1] + (line[i] == '"' ? 1 : 0);
    std::vector<std::string> cells(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t' && quotesAfter[i + 1] % 2 == 0)
            cells.emplace_back();
        else
            cells.back() += line[i];
    }
    return cells;
}

// Turns the two characters backslash and n, as written in the table, into a real line break.
std::string WithLineBreaks(std::string text) {
    for (std::size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1))
        text.replace(at, 2, "\n");
    return text;
}

} // namespace

// Load looks the reader up once and later switches use it again, so its object has to outlive
// scene changes.
void TSVReader::Start() { Engine::World::Current().KeepAcrossLoads(Owner()); }

void TSVReader::Parse(const std::string& text, const std::string& language,
                      std::map<std::string, std::string>& dictionary) {
    auto lines = SplitLines(text);
    if (lines.empty()) return;
    auto header = SplitHeader(lines[0]);
    // When no header cell matches, column 0 stays chosen and each key becomes its own text. The
    // match is by part of the cell, and the first wins: "English (UK)" serves for "English".
    std::size_t column = 0;
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i].find(language) != std::string::npos) {
            column = i;
            break;
        }
    for (std::size_t row = 1; row < lines.size(); ++row) {
        auto cells = SplitRow(lines[row]);
        // A row too short for the column is left out, so Get later reports its key as missing.
        // Column 2, for example, needs at least three cells.
        if (cells.size() <= column) continue;
        dictionary.emplace(cells[0], cells[column]); // the first occurrence of a key wins
    }
}

void TSVReader::Read(const std::string& language, std::map<std::string, std::string>& dictionary) {
    // The resource is read afresh each time, as the table may have been replaced since.
    tsvFile = Engine::Assets::Current().ReadText("Localization/Localization.tsv");
    // Parse only adds, and does not overwrite keys already there; ReadFile therefore empties the
    // map first.
    Parse(tsvFile, language, dictionary);
}

void Localization::Create() {
    AutoCleanupSingleton::Create();
    Engine::World::Current().KeepAcrossLoads(Owner());
}

Engine::Event<>& Localization::OnLanguageChange() { return State().onLanguageChange; }

std::string Localization::Get(const std::string& key) {
    auto& state = State();
    if (!state.fileIsRead) {
        Engine::Log::Error("LanguageController hasn't been initialized while reading {}", key);
        return key;
    }
    auto found = state.localizedText.find(key);
    if (found == state.localizedText.end()) {
        Engine::Log::Error("File doesn't contains key {}", key);
        return missingString;
    }
    return WithLineBreaks(found->second);
}

std::string Localization::Get(const std::string& key, const std::string& argument) {
    std::string text = Get(key);
    // The search goes on behind the inserted argument. An argument that itself contains "{0}" is
    // thus left alone; searching from its start would never end.
    for (std::size_t at = text.find("{0}"); at != std::string::npos;
         at = text.find("{0}", at + argument.size()))
        text.replace(at, 3, argument);
    return text;
}

// The enumerator's name is part of the key, so renaming one needs the same change in the table.
std::string Localization::GetStat(Stats stat) {
    return Get("stat_" + std::string(Utilities::EnumName(stat)));
}

// The key is taken by value because the wait can outlast the caller's string.
Engine::Task<std::string> Localization::GetStringAsync(std::string key) {
    co_await Engine::WaitUntil([] { return State().fileIsRead; });
    co_return Get(key);
}

Engine::Task<> Localization::Load() {
    State().reader = Engine::World::Current().FindFirst<TSVReader>();
    co_await ReadFile(Settings::CurrentLanguage());
}

Engine::Task<> Localization::ReadFile(Settings::Language language) {
    auto& state = State();
    // Lowered before the table is emptied. If no reader is found, it stays false: Get then answers
    // with the keys themselves, and GetStringAsync goes on waiting.
    state.fileIsRead = false;
    state.localizedText.clear();
    auto* reader = state.reader.Get();
    Engine::Require(reader != nullptr,
                    "There is no TSVReader among the loaded objects to read the localisation table");
    reader->Read(std::string(Engine::LanguageName(language)), state.localizedText);
    state.fileIsRead = true;
    co_await Engine::Delay(0.001);
}

void Localization::LocalizeUI() {
    for (auto* mesh : Engine::World::Current().FindAll<LocalizeTextMesh>(true))
        mesh->Relocalize();
}

// Looks through the components for the interface, which also finds LocalizeTextMesh. One switch
// can therefore set the same label here, in LocalizeUI and through the event, so Relocalize has to
// bear being repeated.
void Localization::RelocalizeText() {
    auto& world = Engine::World::Current();
    for (auto* component : world.FindAll<Engine::Component>(true))
        if (auto* relocalizable = dynamic_cast<IRelocalizable*>(component)) relocalizable->Relocalize();
}

void Localization::Localize() {
    LocalizeUI();
    // Not awaited: the labels are set at once, while the story's locale may still be changing when
    // this returns.
    Spawn(SetLanguageNovel(Settings::CurrentLanguage()));
}

Engine::Task<> Localization::UpdateLanguage(Settings::Language value) {
    // Choosing the current language again does nothing: no reading, no stored mark and no event.
    if (value == Settings::CurrentLanguage()) co_return;
    Engine::Application::Current().GetPreferences().SetInt(SaveKeys::LanguageJustChanged, 1);
    Settings::SetCurrentLanguage(value);
    co_await ReadFile(value);
    co_await SetLanguageNovel(value);
    RelocalizeText();
    LocalizeUI();
    State().onLanguageChange();
}

// Knows two languages and raises for others with the language's name as the message. A new
// language needs a branch here as well as a column in the table.
Engine::Task<> Localization::SetLanguageNovel(Settings::Language language) {
    std::string code;
    if (language == Settings::Language::English)
        code = "en";
    else if (language == Settings::Language::Russian)
        code = "ru";
    else
        throw Engine::Error(std::string(Engine::LanguageName(language)));
    auto& localizationManager = Story::StoryEngine::GetService<Story::LocalizationManager>();
    co_await localizationManager.SelectLocaleAsync(code);
}

void LocalizeTextMesh::Start() { Relocalize(); }

// Only connects; the text is not set here. OnDisable drops the connection, so enabling again does
// not leave two.
void LocalizeTextMesh::OnEnable() {
    languageChanged = Localization::OnLanguageChange().Connect(*this, [this] { Relocalize(); });
}

void LocalizeTextMesh::Relocalize() {
    auto* label = Get<Engine::Label>();
    Engine::Require(label != nullptr, "{}: LocalizeTextMesh needs a label on its object", Path());
    // Before the table is read, this puts the bare key on the label until the next Relocalize.
    label->SetText(Localization::Get(key));
}

} // namespace Verelta
