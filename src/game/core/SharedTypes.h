#pragma once

#include "game/util/Utilities.h"

#include "engine/base/SystemLanguage.h"

namespace Verelta {

/// The two currencies; the names "Star" and "Ticket" are also the product catalogue's payout subtypes.
enum class CurrencyType { None = 0, Star = 1, Ticket = 2 };

/// The heroine's five stats; a stat is a story variable under exactly its name.
enum class Stats {
    Tactics = 0,
    Intuition = 1,
    HonorOfTheSeelie = 2,
    HonorOfTheUnseelie = 3,
    RespectOfTheCourts = 4,
    None = 10
};

/// The wardrobe's four groups; each name is also the story variable that carries the current layer.
enum class WardrobeSelectionMode { Race = 0, Hairstyle = 1, Outfit = 2, Accessories = 3 };

/// The items a story can show.
enum class ItemType {
    Keys = 0,
    Stone = 1,
    RoyalRing = 2,
    MermaidComb = 3,
    CocktailDragonWeakness = 4,
    CocktailMermaidKiss = 5,
    CocktailWitchsHangover = 6,
    Bell = 7,
    Monocle = 8,
    Rose = 9,
    Diary = 10,
    Sword = 11,
    Crossbow = 12,
};

/// Where the wardrobe was opened from: the lobby's menu or a story.
enum class WardOpenSource { None = 0, Menu = 1, Novel = 2 };

template <>
struct EnumNames<WardOpenSource> {
    static constexpr std::pair<WardOpenSource, std::string_view> values[] = {
        {WardOpenSource::None, "None"}, {WardOpenSource::Menu, "Menu"}, {WardOpenSource::Novel, "Novel"}};
};

template <>
struct EnumNames<CurrencyType> {
    static constexpr std::pair<CurrencyType, std::string_view> values[] = {
        {CurrencyType::None, "None"}, {CurrencyType::Star, "Star"}, {CurrencyType::Ticket, "Ticket"}};
};

template <>
struct EnumNames<Stats> {
    static constexpr std::pair<Stats, std::string_view> values[] = {
        {Stats::Tactics, "Tactics"},
        {Stats::Intuition, "Intuition"},
        {Stats::HonorOfTheSeelie, "HonorOfTheSeelie"},
        {Stats::HonorOfTheUnseelie, "HonorOfTheUnseelie"},
        {Stats::RespectOfTheCourts, "RespectOfTheCourts"},
        {Stats::None, "None"}};
};

template <>
struct EnumNames<WardrobeSelectionMode> {
    static constexpr std::pair<WardrobeSelectionMode, std::string_view> values[] = {
        {WardrobeSelectionMode::Race, "Race"},
        {WardrobeSelectionMode::Hairstyle, "Hairstyle"},
        {WardrobeSelectionMode::Outfit, "Outfit"},
        {WardrobeSelectionMode::Accessories, "Accessories"}};
};

/// Languages by the names that configuration files use for them ("Russian").
template <>
struct EnumNames<Engine::SystemLanguage> {
    using Language = Engine::SystemLanguage;
    static constexpr std::pair<Language, std::string_view> values[] = {
        {Language::Unknown, "Unknown"},      {Language::English, "English"},
        {Language::German, "German"},        {Language::French, "French"},
        {Language::Russian, "Russian"},      {Language::Ukrainian, "Ukrainian"},
        {Language::Belarusian, "Belarusian"}};
};

template <>
struct EnumNames<ItemType> {
    static constexpr std::pair<ItemType, std::string_view> values[] = {
        {ItemType::Keys, "Keys"},
        {ItemType::Stone, "Stone"},
        {ItemType::RoyalRing, "RoyalRing"},
        {ItemType::MermaidComb, "MermaidComb"},
        {ItemType::CocktailDragonWeakness, "CocktailDragonWeakness"},
        {ItemType::CocktailMermaidKiss, "CocktailMermaidKiss"},
        {ItemType::CocktailWitchsHangover, "CocktailWitchsHangover"},
        {ItemType::Bell, "Bell"},
        {ItemType::Monocle, "Monocle"},
        {ItemType::Rose, "Rose"},
        {ItemType::Diary, "Diary"},
        {ItemType::Sword, "Sword"},
        {ItemType::Crossbow, "Crossbow"}};
};

} // namespace Verelta
