/*
 * Compiles the script header, with one test that always succeeds.
 */
#include "story/script/Script.h"

#include <gtest/gtest.h>

TEST(Parser, Compiles) { SUCCEED(); }
