#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Letter case and patterns over UTF-8 text, by ICU's rules. Broken UTF-8 reads as replacement
// characters.
namespace Verelta::Unicode {

/// Whose rules change the letter case: the device's language, or rules that are the same
/// everywhere.
enum class Culture { Current, Invariant };

std::string ToLower(std::string_view text, Culture culture);
/// The first character upper-cased, the rest as it was.
std::string UpperFirst(std::string_view text, Culture culture);
/// Equal once both are case-folded.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
/// The text without the characters that Unicode calls white space.
std::string RemoveWhiteSpace(std::string_view text);
/// The text without white space (as Unicode calls it) at either end.
std::string_view TrimWhiteSpace(std::string_view text);
/// The pieces of the text between its runs of white space (as Unicode calls it), in order.
std::vector<std::string_view> SplitAtWhiteSpace(std::string_view text);

/// A regular expression in ICU's syntax, compiled once.
class Regex {
public:
    /// Raises PreconditionError for a pattern that does not compile.
    explicit Regex(std::string_view pattern);

    /// Whether a match starts at the start of the text; it need not reach the end.
    bool MatchesAtStart(std::string_view text) const;
    /// The text with every match replaced; `$0`, `$1`… in `replacement` stand for the groups.
    std::string ReplaceAll(std::string_view text, std::string_view replacement) const;

private:
    struct Compiled;
    std::shared_ptr<const Compiled> compiled;
};

} // namespace Verelta::Unicode
