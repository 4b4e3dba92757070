/*
 * Reads the built content once and reports what a chapter's scripts, texts, pictures and
 * configuration ask for but do not provide. Shipped::Load gathers the released chapters and shared
 * tables into one object, which the Check functions only read; they append sentences to the
 * caller's Findings, so they can run in any order. A file of a chapter that cannot be read becomes
 * a read fault, which CheckScripts passes on and the other checks skip over. CheckNames and
 * CheckHeroine look pictures up in the current Engine::Assets, which must be set up by then.
 * CheckPaths turns a script into a graph with FlowOf and walks it.
 */
#include "ContentChecks.h"

#include "game/core/ConfigFile.h"
#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/startup/AppStartup.h"
#include "game/util/Utilities.h"
#include "scenes/screens/Screens.h"
#include "story/services/Configuration.h"

#include "engine/assets/Assets.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace ContentChecks {

using Story::ScriptLine;
using namespace Verelta;

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as they are on disk. An empty file gives an empty string:
    // inserting its buffer sets only the fail bit of `text`, which str() does not look at.
    std::ifstream file(path, std::ios::binary);
    if (!file) throw Engine::Error(fmt::format("cannot read {}", path.string()));
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Gives the position in the form "Story0.story:12", which starts nearly every finding about a
// script.
std::string Place(const Chapter& chapter, int lineNumber) {
    return fmt::format("{}.story:{}", chapter.name, lineNumber);
}

/// The text of a line's parameter as written, by its name (empty for the nameless one).
std::optional<std::string> Written(const ScriptLine& line, std::string_view name) {
    // The name as written wins, and this pass also serves lines with no registry entry. The second
    // pass compares the fields the names lead to; its check for null keeps two names that are both
    // unknown from counting as the same parameter.
    for (auto& parameter : line.parameters)
        if (parameter.name == name) return parameter.text;
    // Aliases are written under their own names; the registry's entry knows the field.
    if (line.command)
        for (auto& parameter : line.parameters)
            if (auto* field = line.command->prototype->FindParameter(parameter.name);
                field && field == line.command->prototype->FindParameter(std::string(name)))
                return parameter.text;
    // Absent is kept apart from written but empty: FlowOf asks only whether an "if" is there,
    // while callers that want a text fall back to "".
    return std::nullopt;
}

// A command line without a registry entry matches no name here, so FlowOf treats it as a plain
// line that leads to the next one.
bool IsCommand(const ScriptLine& line, std::string_view name) {
    return line.kind == ScriptLine::Kind::Command && line.command && line.command->name == name;
}

/// Whether `text` is the name of a value of E, letter case and all, as the commands read them.
template <NamedEnum E>
bool Names(std::string_view text) {
    auto& values = EnumNames<E>::values;
    return std::any_of(std::begin(values), std::end(values),
                       [&](auto& value) { return value.second == text; });
}

/// The character ids of the heroine, whose look is layered rather than one picture a mood.
const std::set<std::string> LayeredCharacters{"Maren"};

} // namespace

std::shared_ptr<Story::Script> ReadChapterScript(const std::string& name, const std::string& text) {
    // The registration comes first so that the game's own commands are known when the text is
    // parsed. It runs again for each script read, so it has to bear repeated calls.
    RegisterGameCommands();
    return Story::ParseScript(name, text);
}

Shipped Shipped::Load(const std::filesystem::path& root) {
    Shipped shipped;
    shipped.root = root;
    shipped.stories = StoriesConfig::Load();
    for (auto& story : shipped.stories.stories) {
        // A story in development gives no chapters to check, but it stays in `shipped.stories`, so
        // CheckKeys still asks for its titles, synopsis and items.
        if (story.IsInDevelopment()) continue;
        for (int index = 0; index < story.AvailableChapters(); ++index) {
            // The file name comes from the chapter's index alone: index 0 reads Story0.story and
            // Story0.ru.tsv. Script and translations start empty and stay so when their file
            // fails, which is how the checks know to skip them.
            Chapter chapter{story.Id(), index, fmt::format("Story{}", index), nullptr, std::nullopt};
            auto scripts = root / "scripts";
            // Script and translations have a try block each, so a fault in one still lets the
            // other be read, and a single run lists the faults of all chapters.
            try {
                chapter.script =
                    ReadChapterScript(chapter.name, ReadFile(scripts / (chapter.name + ".story")));
            } catch (const std::exception& error) {
                shipped.readFaults.push_back(error.what());
            }
            auto translations = chapter.name + ".ru.tsv";
            try {
                chapter.russian =
                    Story::ScriptTranslations::Parse(translations, ReadFile(scripts / translations));
            } catch (const std::exception& error) {
                shipped.readFaults.push_back(error.what());
            }
            // The chapter is kept even when reading failed; whoever uses it must test `script` and
            // `russian` first.
            shipped.chapters.push_back(std::move(chapter));
        }
    }
    // Unlike a chapter's files, this table is not optional: if it cannot be read, the error leaves
    // Load and there is nothing to check.
    auto table = ReadFile(root / "Localization/Localization.tsv");
    for (auto language : {"English", "Russian"})
        TSVReader::Parse(table, language, shipped.table[language]);
    auto configuration = Scenes::StoryConfiguration();
    for (auto& view : configuration->GetConfiguration<Story::UIConfiguration>().customUI)
        shipped.views.push_back(view.name);
    auto game = GameConfiguration::Load();
    shipped.avatars = game.avatars;
    shipped.heroine = configuration->GetConfiguration<Story::CharactersConfiguration>().metadata.at("Maren");
    shipped.wardrobe = game.wardrobe;
    return shipped;
}

const StoryConfig& Shipped::StoryOf(const Chapter& chapter) const {
    // A story's id doubles as its position in the list, so the story with id 2 must be the third
    // entry. An id beyond the list throws rather than reading past it. The reference lives as long
    // as `shipped` does.
    return stories.stories.at(static_cast<std::size_t>(chapter.story));
}

const ChapterConfig& Shipped::ConfigOf(const Chapter& chapter) const {
    // Only the first book is looked at, in step with the "book_0" in the text keys that CheckKeys
    // asks for.
    return StoryOf(chapter).books.at(0).chapters.at(static_cast<std::size_t>(chapter.index));
}

void CheckScripts(const Shipped& shipped, Findings& findings) {
    findings.insert(findings.end(), shipped.readFaults.begin(), shipped.readFaults.end());
    for (auto& chapter : shipped.chapters) {
        // The missing half is already among the read faults; going on would report every text of
        // the chapter as untranslated or as no longer shown.
        if (!chapter.script || !chapter.russian) continue;
        // Collects the texts the script shows, for the opposite question below: which translations
        // have lost their line.
        std::set<std::string> used;
        for (auto& [lineNumber, text] : chapter.script->LocalizableTexts()) {
            used.insert(text);
            if (!chapter.russian->Find(text))
                findings.push_back(fmt::format("{}: \"{}\" has no Russian in {}.ru.tsv",
                                               Place(chapter, lineNumber), text, chapter.name));
        }
        // Reads the file again as plain lines, since only the English column matters here. A line
        // without a tab counts as English as a whole, and a line that is empty or starts with a
        // tab is passed over.
        std::istringstream pairs(ReadFile(shipped.root / "scripts" / (chapter.name + ".ru.tsv")));
        for (std::string pair; std::getline(pairs, pair);)
            if (auto english = pair.substr(0, pair.find('\t')); !english.empty() && !used.contains(english))
                findings.push_back(fmt::format("{}.ru.tsv: \"{}\" is a text the script no longer shows",
                                               chapter.name, english));
    }
}

void CheckNames(const Shipped& shipped, Findings& findings) {
    auto& assets = Engine::Assets::Current();
    for (auto& chapter : shipped.chapters) {
        if (!chapter.script) continue;
        auto& config = shipped.ConfigOf(chapter);
        auto& storage = shipped.StoryOf(chapter).Storage();
        // Ties a fault to the script line it comes from; the lambdas below report through it, so
        // they can be called with a line and a name alone.
        auto fault = [&](const ScriptLine& line, const std::string& what) {
            findings.push_back(fmt::format("{}: {}", Place(chapter, line.lineNumber), what));
        };
        auto picture = [&](const ScriptLine& line, const std::string& key) {
            if (!assets.Exists(key)) fault(line, "no picture " + key);
        };
        auto item = [&](const ScriptLine& line, const std::string& name) {
            // The name must be known before ParseEnum sees it. The return also keeps an unknown
            // item to one finding instead of adding that the story does not have it.
            if (!Names<ItemType>(name)) return fault(line, name + " is no item");
            auto type = Utilities::ParseEnum<ItemType>(name);
            auto& items = storage.Items().items;
            if (std::none_of(items.begin(), items.end(), [&](auto& held) { return held.type == type; }))
                fault(line, fmt::format("the story has no item {}", name));
        };
        for (auto& line : chapter.script->Lines()) {
            if (line.kind == ScriptLine::Kind::Text) {
                // An empty speaker is narration and needs no name. Looking in the English table is
                // enough, because CheckKeys reports keys of that table that lack their Russian:
                // Tom needs character_Tom here.
                if (!line.speaker.empty() &&
                    !shipped.table.at("English").contains("character_" + line.speaker))
                    fault(line, fmt::format("the speaker {} has no name (character_{})", line.speaker,
                                            line.speaker));
                continue;
            }
            if (line.kind != ScriptLine::Kind::Command || !line.command) continue;
            auto& name = line.command->name;
            // A command written without its nameless parameter is checked with an empty name. For
            // most commands that ends in a finding; OpenWardrobe accepts it.
            auto nameless = Written(line, "").value_or("");
            if (name == "background") {
                picture(line, "Backgrounds/" + nameless);
            } else if (name == "character") {
                // The heroine has no single picture to look for; CheckHeroine checks her layers
                // instead. For others a missing appearance means "default", so "@character Tom"
                // needs Characters/Tom/default.
                if (!LayeredCharacters.contains(nameless))
                    picture(line, fmt::format("Characters/{}/{}", nameless,
                                              Written(line, "appearance").value_or("default")));
            } else if (name == "music" || name == "sound") {
                if (!assets.Exists("audio/" + nameless + ".ogg")) fault(line, "no sound audio/" + nameless);
            } else if (name == "showUI" || name == "hideUI") {
                if (std::find(shipped.views.begin(), shipped.views.end(), nameless) == shipped.views.end())
                    fault(line, "no view " + nameless);
            } else if (name == "choice") {
                // A choice without an id is looked up as "" like any other. FlowOf reads the price
                // from the same entry, and a choice it cannot find there does not count as free.
                auto id = Written(line, "id").value_or("");
                if (!config.choices.FindById(id))
                    fault(line, fmt::format("the choice {} is not in the chapter's configuration", id));
            } else if (name == "SetStat" || name == "ShowStatNotification") {
                // The comparison is exact, so "tactics" is refused where the stat is Tactics. None
                // is refused even if the enumeration lists it.
                if (!Names<Stats>(nameless) || nameless == "None") fault(line, nameless + " is no stat");
            } else if (name == "SetRelationships") {
                // Only the ending is tested: Tom_love passes, and the part before it is not looked
                // up here.
                if (!nameless.ends_with("_love") && !nameless.ends_with("_friendship"))
                    fault(line, nameless + " is no love or friendship");
            } else if (name == "SetMascot") {
                if (!nameless.ends_with("_mascot")) fault(line, nameless + " is no mascot");
            } else if (name == "SelectItem" || name == "ShowItem") {
                item(line, nameless);
            } else if (name == "ShowImage") {
                if (!Names<StoryImage>(nameless))
                    fault(line, nameless + " is no story picture");
                else if (!storage.Images().images.contains(Utilities::ParseEnum<StoryImage>(nameless)))
                    fault(line, "the story has no picture " + nameless);
            } else if (name == "OpenWardrobe") {
                // Without a name the command opens the whole wardrobe, so there is no view to look
                // for.
                if (!nameless.empty() && !config.GetWardrobeData(nameless))
                    fault(line, fmt::format("the chapter has no wardrobe view {}", nameless));
            } else if (name == "ShowEmotion") {
                // "Maren.angry" splits into the character and the emotion, and asks for
                // Heroine/race_0_face_angry, race_1_face_angry and race_2_face_angry. Without a
                // dot the whole text is the character and the emotion is empty.
                auto dot = nameless.find('.');
                auto who = nameless.substr(0, dot);
                auto emotion = dot == std::string::npos ? "" : nameless.substr(dot + 1);
                if (!LayeredCharacters.contains(who)) fault(line, who + " has no emotions");
                // The second half of the condition skips the pictures for a character without
                // layers, who has been reported just above.
                for (int race = 0; race < 3 && LayeredCharacters.contains(who); ++race)
                    picture(line, fmt::format("Heroine/race_{}_face_{}", race, emotion));
            } else if (name == "Introduce") {
                if (!shipped.table.at("English").contains("character_" + nameless))
                    fault(line, fmt::format("{} has no name (character_{})", nameless, nameless));
                // The relationships popup shows the introduced with their avatars.
                if (!shipped.avatars.avatars.contains(nameless))
                    fault(line, fmt::format("{} has no avatar (config/AvatarsConfig.json, field avatars.{})",
                                            nameless, nameless));
            }
        }
    }
}

void CheckHeroine(const Shipped& shipped, Findings& findings) {
    auto& assets = Engine::Assets::Current();
    // Filled while the pictures are checked and complete before the second loop, which asks
    // whether each race's lids are among the layers.
    std::set<std::string> layers;
    for (auto& [path, picture] : shipped.heroine.layers) {
        layers.insert(path);
        if (!assets.Exists(picture))
            findings.push_back(fmt::format("the heroine's layer {} has no picture {}", path, picture));
    }
    // A blink shows the lids of the race she wears.
    for (auto& race : shipped.wardrobe.Group(WardrobeSelectionMode::Race))
        if (auto lids = fmt::format("person/{}/lids", race.key); !layers.contains(lids))
            findings.push_back(fmt::format(
                "WardrobeConfig.json: {} has no closed lids (the heroine has no layer {})", race.key, lids));
}

void CheckKeys(const Shipped& shipped, const std::filesystem::path& sources, Findings& findings) {
    auto& english = shipped.table.at("English");
    auto& russian = shipped.table.at("Russian");
    // Reports each language by itself, so a key missing from both tables gives two findings; an
    // empty text counts as missing. `who` names the place that asks for the key.
    auto need = [&](const std::string& key, const std::string& who) {
        for (auto& [language, table] : shipped.table)
            if (auto found = table.find(key); found == table.end() || found->second.empty())
                findings.push_back(fmt::format("{}: the key {} has no {} text", who, key, language));
    };
    // Every key of the table in both languages.
    for (auto& [key, text] : english)
        if (!russian.contains(key) || russian.at(key).empty() || text.empty())
            findings.push_back(fmt::format("Localization.tsv: {} lacks a language", key));

    for (auto& story : shipped.stories.stories) {
        auto who = fmt::format("config/StoriesConfig.json: story {}", story.Id());
        need(fmt::format("story_{}_title", story.Id()), who);
        need(fmt::format("story_{}_synopsis", story.Id()), who);
        // The page describes the chapter to come, also the one after the last released.
        for (int chapter = 0; chapter <= story.AvailableChapters(); ++chapter) {
            // With 2 chapters available this asks for chapters 0, 1 and 2, hence the `<=` in the
            // loop.
            need(fmt::format("Story_{}_book_0_chapter_{}", story.Id(), chapter), who);
            need(fmt::format("Story_{}_book_0_chapter_{}_name", story.Id(), chapter), who);
        }
        for (auto& item : story.Storage().Items().items) {
            auto key = "item_" + item.Key();
            need(key, who);
            need(key + "_action", who);
        }
    }
    for (auto& [stat, name] : EnumNames<Stats>::values)
        need("stat_" + std::string(name), "the stats");
    for (auto& item : GameConfiguration::Load().wardrobe.items)
        need(item.key, "config/WardrobeConfig.json");

    // Keys written in the code: a literal shaped like a key is one, unless it is listed here as
    // a name of something else.
    static const std::set<std::string> NotTexts{
        // Analytics events.
        "cheatMenu_shown", "story_started", "story_finished", "wardrobe_opened", "stars_income",
        "stars_outcome", "tickets_income", "tickets_outcome",
        // Stored preferences and records.
        "offline_time", "ticket_regeneraton_seconds_counted", "star_regeneraton_seconds_counted",
        "current_version", "wardrobe_current_id",
        // A chapter's address as text, and a product's identifier.
        "story_2_book_0_chapter_5", "profitable_offer",
        // The time spans' unit words, which are shown as they stand.
        "utils_timer_day", "utils_timer_hour", "utils_timer_minute", "utils_timer_second"};
    // Matches a quoted word that starts with a small letter, has an underscore and ends in a
    // letter or digit. Prefixes such as "character_" and patterns such as "story_{}_title" fall
    // outside, because their keys are put together at run time.
    static const std::regex Literal("\"([a-z][A-Za-z0-9]*_[A-Za-z0-9_]*[A-Za-z0-9])\"");
    for (auto folder : {"src/game", "src/scenes"})
        for (auto& entry : std::filesystem::recursive_directory_iterator(sources / folder)) {
            if (!entry.is_regular_file()) continue;
            std::istringstream lines(ReadFile(entry.path()));
            int number = 0;
            for (std::string line; std::getline(lines, line);) {
                // Counted before anything is cut or skipped, so that the number in a finding is
                // the line's own in the file.
                ++number;
                // What a comment names is an example, not a key asked for.
                if (auto comment = line.find("//"); comment != std::string::npos) line.resize(comment);
                // One line may name several keys. The iterator points into `line`, so the line
                // must not change from here on; the comment is cut off before.
                for (std::sregex_iterator match(line.begin(), line.end(), Literal), end; match != end;
                     ++match) {
                    auto key = (*match)[1].str();
                    // A new literal of this shape that is not a text key has to join the list
                    // above, or it is reported once for each language.
                    if (NotTexts.contains(key)) continue;
                    need(key, fmt::format("{}:{}", std::filesystem::relative(entry.path(), sources).string(),
                                          number));
                }
            }
        }
}

namespace {

/// The ways out of each line of a script, and the lines that end the chapter well.
struct Flow {
    // Indexed by line index, not by the line number a person sees. There is one entry more than
    // lines: the last stands for running off the end of the script and has no way out.
    std::vector<std::vector<int>> next;
    std::vector<bool> finishes;
    std::vector<std::string> faults; // sets of choices that a player with no Stars cannot leave
};

// Goes through the lines once in script order, not in the order of play, and gathers choices until
// a stop or a timer takes them over. `chapter.script` must not be null.
Flow FlowOf(const Shipped& shipped, const Chapter& chapter) {
    auto& script = *chapter.script;
    auto& config = shipped.ConfigOf(chapter);
    int count = script.LineCount();
    Flow flow{std::vector<std::vector<int>>(static_cast<std::size_t>(count) + 1),
              std::vector<bool>(static_cast<std::size_t>(count) + 1, false),
              {}};
    // A jump within the chapter's script; one into another script is followed no further.
    auto target = [&](const std::string& path) {
        auto dot = path.find('.');
        auto label = dot == std::string::npos ? std::string() : path.substr(dot + 1);
        // ".quiet" has its dot at 0 and stays in this script; "Story0.quiet" does so only when the
        // script is named Story0. A name without a label leads to the first line, and another
        // script's name gives -1.
        if (dot != 0 && path.substr(0, dot) != script.Name()) return -1;
        return label.empty() ? 0 : script.FindLabel(label);
    };
    // The choices offered since the last stop: where each leads, and whether one is free and open.
    std::vector<int> offered;
    bool openFree = false, anyOffered = false;
    int firstChoiceLine = 0;
    for (int index = 0; index < count; ++index) {
        auto& line = script.Line(index);
        auto& out = flow.next[static_cast<std::size_t>(index)];
        // A command with an "if" may be skipped in play, so jumps and stops that carry one keep
        // the next line as a further way out.
        bool conditional = Written(line, "if").has_value();
        // Hands the choices gathered so far to the current line as its ways out and starts a new
        // set. With none offered it adds nothing, so a bare stop is left as a dead end.
        auto leave = [&] {
            if (!anyOffered) return;
            if (!openFree)
                flow.faults.push_back(fmt::format("{}: no free choice without a condition in this set",
                                                  Place(chapter, firstChoiceLine)));
            out.insert(out.end(), offered.begin(), offered.end());
            offered.clear();
            anyOffered = openFree = false;
        };
        if (IsCommand(line, "showUI") && Written(line, "") == "FinishMenu") {
            // The walk in CheckPaths does not go beyond a line marked so; the stop after the
            // finish screen is therefore not taken for a dead end.
            flow.finishes[static_cast<std::size_t>(index)] = true;
        } else if (IsCommand(line, "Goto")) {
            out.push_back(target(Written(line, "").value_or("")));
            if (conditional) out.push_back(index + 1);
        } else if (IsCommand(line, "Gosub")) {
            // The subroutine's way back is its return, which counts as ending well here.
            out.push_back(target(Written(line, "").value_or("")));
            out.push_back(index + 1);
        } else if (IsCommand(line, "return")) {
            flow.finishes[static_cast<std::size_t>(index)] = true;
        } else if (IsCommand(line, "stop")) {
            leave();
            if (conditional) out.push_back(index + 1);
        } else if (IsCommand(line, "CreateChoiceTimer")) {
            // A pick takes its way; a time-out goes on below.
            leave();
            out.push_back(index + 1);
        } else if (IsCommand(line, "if") || IsCommand(line, "else")) {
            if (IsCommand(line, "if")) out.push_back(index + 1);
            out.push_back(line.nextBranch);
            // An else line reached from the branch above it has just one way on, to the end of the
            // block, so this replaces what was added before.
            if (IsCommand(line, "else")) out = {line.blockEnd};
        } else {
            if (IsCommand(line, "choice") || IsCommand(line, "SelectItem")) {
                if (!anyOffered) firstChoiceLine = line.lineNumber;
                anyOffered = true;
                auto jump = Written(line, "goto");
                auto call = Written(line, "gosub");
                // A pick with no jump plays on from where the script stopped.
                offered.push_back(jump ? target(*jump) : call ? target(*call) : -2);
                auto choice = IsCommand(line, "choice")
                                  ? config.choices.FindById(Written(line, "id").value_or(""))
                                  : nullptr;
                // Items to select have no price and count as free. One free pick without a
                // condition is enough for the set, whatever the others cost.
                bool free = IsCommand(line, "SelectItem") || (choice && choice->Price() == 0);
                if (free && !conditional) openFree = true;
            }
            out.push_back(index + 1);
        }
        for (auto& next : out)
            if (next == -2) next = index + 1;
        // Drops the jumps that lead out of this script. A line left with no way on is reported by
        // CheckPaths as a stop if play can reach it.
        std::erase(out, -1);
    }
    return flow;
}

} // namespace

void CheckPaths(const Shipped& shipped, Findings& findings) {
    for (auto& chapter : shipped.chapters) {
        if (!chapter.script) continue;
        auto flow = FlowOf(shipped, chapter);
        findings.insert(findings.end(), flow.faults.begin(), flow.faults.end());
        auto size = flow.next.size();
        std::vector<bool> reached(size, false), good(size, false);
        // Marks the lines play can reach from the first one, using a list instead of recursion.
        // Marking a line when it is added keeps loops in the script from adding it twice.
        std::vector<int> pending{0};
        reached[0] = true;
        while (!pending.empty()) {
            auto at = static_cast<std::size_t>(pending.back());
            pending.pop_back();
            if (flow.finishes[at]) continue;
            for (auto next : flow.next[at])
                if (!reached[static_cast<std::size_t>(next)]) {
                    reached[static_cast<std::size_t>(next)] = true;
                    pending.push_back(next);
                }
        }
        // Back from the lines that end well.
        for (bool changed = true; changed;) {
            changed = false;
            for (std::size_t at = 0; at < size; ++at) {
                if (good[at]) continue;
                bool now = flow.finishes[at] ||
                           std::any_of(flow.next[at].begin(), flow.next[at].end(),
                                       [&](int next) { return good[static_cast<std::size_t>(next)]; });
                if (now) good[at] = changed = true;
            }
        }
        // The extra entry past the last line has no script line to ask, so it is shown as one more
        // than the line count.
        auto lineOf = [&](std::size_t at) {
            return at < static_cast<std::size_t>(chapter.script->LineCount())
                       ? chapter.script->Line(static_cast<int>(at)).lineNumber
                       : chapter.script->LineCount() + 1;
        };
        bool dead = false;
        for (std::size_t at = 0; at < size; ++at)
            if (reached[at] && !good[at] && !flow.finishes[at] && flow.next[at].empty()) {
                dead = true;
                findings.push_back(fmt::format("{}: the chapter stops here without its finish screen",
                                               Place(chapter, lineOf(at))));
            }
        // The lines before a dead end may also never reach the finish, and would be misreported as
        // a loop below. The loop check therefore waits until the chapter has no dead ends.
        if (dead) continue;
        for (std::size_t at = 0; at < size; ++at)
            if (reached[at] && !good[at]) {
                // With no dead ends left, a reached line that cannot get to a finish can only
                // circle. A loop with a way out to the finish is fine and is not reported.
                findings.push_back(
                    fmt::format("{}: a way that goes round for ever and never reaches the finish screen",
                                Place(chapter, lineOf(at))));
                // The other lines of the same loop would repeat the fault, so a chapter gets just
                // the first one in script order.
                break;
            }
    }
}

} // namespace ContentChecks
