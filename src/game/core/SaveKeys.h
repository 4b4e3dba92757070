/*
 * Holds the strings under which values are stored, so that the code that writes a value and the
 * code that reads it share one spelling. The string is what counts, not the constant's name: a
 * changed string no longer finds what was stored under the old one.
 */
#pragma once

#include <string_view>

namespace Verelta {

/// The save identifiers and preference keys that more than one part of the game uses.
struct SaveKeys {
    static constexpr std::string_view Stats = "Stats";
    static constexpr std::string_view Relationships = "Relationships";
    static constexpr std::string_view Mascots = "Mascots";
    static constexpr std::string_view Stars = "Stars";
    static constexpr std::string_view Tickets = "Tickets";
    static constexpr std::string_view IsProfitablePurchased = "IsProfitablePurchased";
    static constexpr std::string_view TicketsUpdateTime = "TicketsUpdateTime";
    static constexpr std::string_view IsInRussia = "IsInRussia";
    static constexpr std::string_view IsChoiceUnlocked = "IsChoiceUnlocked";
    // Stored as "Label": the string differs from the constant's name, so a search for one does not
    // find the other.
    static constexpr std::string_view ScriptLabel = "Label";
    static constexpr std::string_view NovelScenarioSave = "NovelScenarioSave";
    static constexpr std::string_view OfflineTime = "offline_time";
    static constexpr std::string_view LanguageJustChanged = "LanguageJustChanged";
    static constexpr std::string_view IntroducedCharacters = "IntroducedCharacters";
    static constexpr std::string_view WardrobeCurrentId = "wardrobe_current_id";
    static constexpr std::string_view PurchasedMostProfitableProduct = "PurchasedMostProfitableProduct";

    // The nested structs group the C++ names only. The string carries no group prefix, so
    // "ChapterReadingStopwatch" must stay distinct from the keys of the other groups too.
    struct Analytics {
        static constexpr std::string_view ChapterReadingStopwatch = "ChapterReadingStopwatch";
    };
    struct Player {
        static constexpr std::string_view GamesPlayed = "GamesPlayed";
    };
    struct Settings {
        static constexpr std::string_view SoundEnabled = "SoundEnabled";
        static constexpr std::string_view MusicEnabled = "MusicEnabled";
    };
};

} // namespace Verelta
