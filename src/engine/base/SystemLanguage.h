#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// A language as the system reports it. The numbers are stored by games, so they never change.
enum class SystemLanguage {
    Unknown = 0,
    English = 10,
    German = 11,
    French = 12,
    Russian = 30,
    Ukrainian = 31,
    Belarusian = 32
};

/// From a two-letter code ("ru"); an unknown code is Unknown.
SystemLanguage LanguageFromCode(std::string_view code);
/// The language's name in English ("Russian"), as tables head their columns.
std::string_view LanguageName(SystemLanguage language);

} // namespace Engine
