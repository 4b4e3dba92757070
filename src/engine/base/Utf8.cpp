/*
 * Decodes and encodes UTF-8 one code point at a time. The decoder checks the lead byte, then the
 * continuation bytes, then the finished value, and IsValidUtf8 judges by how far it moved.
 */
#include "engine/base/Utf8.h"

namespace Engine {

// `at` must be below the size of the text, as the lead byte is read before any bounds check.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    // Length 0 is a stray continuation byte, 0x80 to 0xBF. The size test keeps the reads below
    // inside the text.
    if (length == 0 || lead > 0xF4 || at + length > text.size()) {
        ++at;
        return ReplacementCharacter;
    }
    // Keeps the payload bits of the lead: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    char32_t value = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            // Moving one byte only lets a good character right after a cut-off sequence still be
            // read.
            ++at;
            return ReplacementCharacter;
        }
        value = (value << 6) | (next & 0x3F);
    }
    // The smallest value that needs each length: C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    constexpr char32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++at;
        return ReplacementCharacter;
    }
    at += length;
    return value;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        std::size_t start = at;
        // A fault reads as the replacement character over one byte; the character itself takes three.
        if (NextCodePoint(text, at) == ReplacementCharacter && at - start != 3) return false;
    }
    return true;
}

void AppendUtf8(std::string& text, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        codePoint = ReplacementCharacter;
    auto put = [&](char32_t bits) { text.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

} // namespace Engine
