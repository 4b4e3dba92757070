/*
 * Looks languages up in one constant table, by code or by value, with a linear scan that falls
 * back to Unknown.
 */
#include "engine/base/SystemLanguage.h"

#include <array>
#include <utility>

namespace Engine {
namespace {

struct Known {
    SystemLanguage language;
    std::string_view code;
    std::string_view name;
};

// A language without a row here reads as Unknown both ways.
constexpr std::array<Known, 6> Languages{{{SystemLanguage::English, "en", "English"},
                                          {SystemLanguage::German, "de", "German"},
                                          {SystemLanguage::French, "fr", "French"},
                                          {SystemLanguage::Russian, "ru", "Russian"},
                                          {SystemLanguage::Ukrainian, "uk", "Ukrainian"},
                                          {SystemLanguage::Belarusian, "be", "Belarusian"}}};

} // namespace

// The match is exact: "ru" gives Russian, but "RU" and "ru-RU" give Unknown.
SystemLanguage LanguageFromCode(std::string_view code) {
    for (auto& known : Languages)
        if (known.code == code) return known.language;
    return SystemLanguage::Unknown;
}

// The view refers to a string literal, so it stays valid for the whole run.
std::string_view LanguageName(SystemLanguage language) {
    for (auto& known : Languages)
        if (known.language == language) return known.name;
    return "Unknown";
}

} // namespace Engine
