#pragma once

#include <string>
#include <string_view>

namespace Engine {

/// Marks a byte sequence that is not UTF-8, so that bad input shows as a visible box.
inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

/// Reads the code point that starts at `at` and moves `at` past it. A broken, overlong or
/// surrogate sequence reads as the replacement character and moves one byte, so any input ends.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

/// Whether a text is well-formed UTF-8: no broken, overlong or surrogate sequence, nothing past
/// the last plane.
bool IsValidUtf8(std::string_view text);

/// Appends a code point as UTF-8 (anything outside Unicode as the replacement character).
void AppendUtf8(std::string& text, char32_t codePoint);

} // namespace Engine
