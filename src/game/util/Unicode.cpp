/*
 * Wraps ICU for callers that hold UTF-8. Case changes and patterns convert the text to ICU's
 * UTF-16 string, work there and convert the result back, while trimming and splitting walk the
 * original bytes so that they can return views into the caller's text. Those views are valid only
 * as long as that text is. A Regex keeps its compiled pattern and makes a fresh matcher for each
 * call. Pattern failures surface through Engine::Require.
 */
#include "game/util/Unicode.h"

#include "engine/base/Error.h"

#include <unicode/locid.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <limits>

namespace Verelta::Unicode {
namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

std::string ToUtf8(const icu::UnicodeString& text) {
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

/// The UTF-8 text as ICU's byte-string macros take it.
int32_t LengthOf(std::string_view text) {
    // ICU indexes text with int32_t, so a longer one has to be refused before the cast.
    Engine::Require(text.size() <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max()),
                    "A text of {} bytes is too long", text.size());
    return static_cast<int32_t>(text.size());
}

/// Whether the character starting at `at` is white space, moving `at` past it. A broken sequence
/// is no white space.
bool WhiteSpaceNext(std::string_view text, int32_t& at) {
    UChar32 c = 0;
    U8_NEXT(text.data(), at, LengthOf(text), c);
    return c >= 0 && u_isUWhiteSpace(c);
}

// Under a Turkish default locale "I" lowers to a dotless i, under the root locale to "i".
const icu::Locale& LocaleOf(Culture culture) {
    return culture == Culture::Current ? icu::Locale::getDefault() : icu::Locale::getRoot();
}

} // namespace

std::string ToLower(std::string_view text, Culture culture) {
    return ToUtf8(FromUtf8(text).toLower(LocaleOf(culture)));
}

std::string UpperFirst(std::string_view text, Culture culture) {
    auto whole = FromUtf8(text);
    if (whole.isEmpty()) return {};
    // Steps by code point, so a surrogate pair is not cut in two. The upper-cased part may grow:
    // "ß" gives "SS".
    int32_t rest = whole.moveIndex32(0, 1);
    icu::UnicodeString first(whole, 0, rest);
    first.toUpper(LocaleOf(culture));
    return ToUtf8(first.append(whole, rest, whole.length() - rest));
}

// Full case folding without a locale: "straße" equals "STRASSE".
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return FromUtf8(a).caseCompare(FromUtf8(b), U_FOLD_CASE_DEFAULT) == 0;
}

std::string RemoveWhiteSpace(std::string_view text) {
    auto whole = FromUtf8(text);
    icu::UnicodeString kept;
    for (int32_t at = 0; at < whole.length(); at = whole.moveIndex32(at, 1)) {
        UChar32 c = whole.char32At(at);
        if (!u_isUWhiteSpace(c)) kept.append(c);
    }
    return ToUtf8(kept);
}

std::string_view TrimWhiteSpace(std::string_view text) {
    int32_t start = 0;
    for (int32_t at = 0; at < LengthOf(text) && WhiteSpaceNext(text, at);)
        start = at;
    int32_t end = LengthOf(text);
    while (end > start) {
        // `before` is a trial position, and `end` follows it only past white space. " ab "
        // finishes with start 1 and end 3; a text of nothing but white space has start == end and
        // gives an empty view.
        int32_t before = end;
        UChar32 c = 0;
        U8_PREV(text.data(), 0, before, c);
        if (c < 0 || !u_isUWhiteSpace(c)) break;
        end = before;
    }
    return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::vector<std::string_view> SplitAtWhiteSpace(std::string_view text) {
    std::vector<std::string_view> pieces;
    int32_t start = 0;
    for (int32_t at = 0; at < LengthOf(text);) {
        int32_t character = at;
        if (!WhiteSpaceNext(text, at)) continue;
        // Two blanks in a row have nothing between them: in "a  b" both start and character are 2
        // at the second blank, so no empty piece is added.
        if (character > start)
            pieces.push_back(
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(character - start)));
        start = at;
    }
    if (LengthOf(text) > start) pieces.push_back(text.substr(static_cast<std::size_t>(start)));
    return pieces;
}

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;

    // The matcher refers to `input` without copying it, so callers keep the string in a local that
    // outlives the matcher.
    std::unique_ptr<icu::RegexMatcher> Matcher(const icu::UnicodeString& input) const {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> matcher(pattern->matcher(input, status));
        Engine::Require(U_SUCCESS(status), "A pattern cannot be matched: {}", u_errorName(status));
        return matcher;
    }
};

Regex::Regex(std::string_view pattern) {
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    auto made = std::make_shared<Compiled>();
    made->pattern.reset(icu::RegexPattern::compile(FromUtf8(pattern), 0, where, status));
    Engine::Require(U_SUCCESS(status), "The pattern \"{}\" does not compile at offset {}: {}", pattern,
                    where.offset, u_errorName(status));
    // Set only once the pattern has compiled; copies of a Regex share it.
    compiled = std::move(made);
}

bool Regex::MatchesAtStart(std::string_view text) const {
    auto input = FromUtf8(text);
    auto matcher = compiled->Matcher(input);
    UErrorCode status = U_ZERO_ERROR;
    bool found = matcher->lookingAt(status) != 0;
    Engine::Require(U_SUCCESS(status), "Matching \"{}\" failed: {}", text, u_errorName(status));
    return found;
}

std::string Regex::ReplaceAll(std::string_view text, std::string_view replacement) const {
    auto input = FromUtf8(text);
    auto matcher = compiled->Matcher(input);
    UErrorCode status = U_ZERO_ERROR;
    auto replaced = matcher->replaceAll(FromUtf8(replacement), status);
    Engine::Require(U_SUCCESS(status), "Replacing in \"{}\" failed: {}", text, u_errorName(status));
    return ToUtf8(replaced);
}

} // namespace Verelta::Unicode
