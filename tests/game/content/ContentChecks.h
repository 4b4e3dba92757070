#pragma once

// Checks of the content that ships, each adding "file:line: what is wrong" to a list of findings.

#include "game/core/Configs.h"
#include "game/novel/StoryConfig.h"
#include "story/script/Script.h"
#include "story/services/Configuration.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ContentChecks {

using Findings = std::vector<std::string>;

/// One released chapter of a story: the script it plays, read with the game's commands.
struct Chapter {
    int story = 0;
    int index = 0;
    std::string name; ///< the script's name, "Story1"
    std::shared_ptr<Story::Script> script;
    std::optional<Story::ScriptTranslations> russian;
};

/// What the game reads of the content folder, and the faults met while reading it.
struct Shipped {
    std::filesystem::path root;
    Verelta::StoriesConfig stories;
    std::vector<Chapter> chapters;
    /// The localisation table, by language name ("English", "Russian"), then by key.
    std::map<std::string, std::map<std::string, std::string>> table;
    /// The views a script can show and hide by name.
    std::vector<std::string> views;
    /// The avatar of each character the relationships can list.
    Verelta::AvatarsConfig avatars;
    /// The heroine's template, and the wardrobe's items that dress her.
    Story::ActorMetadata heroine;
    Verelta::WardrobeConfig wardrobe;
    Findings readFaults;

    /// Needs the game's assets to be current (the configuration checks its pictures).
    static Shipped Load(const std::filesystem::path& root);
    const Verelta::ChapterConfig& ConfigOf(const Chapter& chapter) const;
    const Verelta::StoryConfig& StoryOf(const Chapter& chapter) const;
};

/// Reads a chapter's script with the game's commands; raises the reader's faults.
std::shared_ptr<Story::Script> ReadChapterScript(const std::string& name, const std::string& text);

/// Faults of reading, and texts without their Russian (or Russian without its text).
void CheckScripts(const Shipped& shipped, Findings& findings);
/// Pictures, sounds, stats, items, images, views, choices, wardrobe views and introduced
/// characters' names and avatars that the scripts name.
void CheckNames(const Shipped& shipped, Findings& findings);
/// The heroine's layers without their pictures, and a race of the wardrobe without closed lids.
void CheckHeroine(const Shipped& shipped, Findings& findings);
/// Keys that the content or the code asks the table for, in both languages.
void CheckKeys(const Shipped& shipped, const std::filesystem::path& sources, Findings& findings);
/// A way through a chapter that stops, or goes round for ever, before the finish screen; a set
/// of choices that a player with no Stars cannot leave.
void CheckPaths(const Shipped& shipped, Findings& findings);

} // namespace ContentChecks
