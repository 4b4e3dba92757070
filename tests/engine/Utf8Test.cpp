#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(Utf8, RejectsMalformedSequencesAndKeepsARealReplacementCharacter) {
    for (std::string bad :
         {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\x80"})
        EXPECT_FALSE(IsValidUtf8(bad)) << bad.size();
    EXPECT_TRUE(IsValidUtf8("Марен: «Ну что ж», — и 🔔"));
    // The replacement character written on purpose is text, not a fault.
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD"));
}
