/*
 * Tests a helper that sets a key's value whether or not the key is there, given as key and value
 * or as a pair, on ordered and unordered maps.
 */
#include "game/util/DictionaryExtensions.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unordered_map>

using Verelta::DictionaryExtensions::AddOrReplace;

TEST(DictionaryExtensions, AddOrReplaceOverwritesAKeyOrAddsIt) {
    std::map<std::string, int> snapshots{{"chapter1", 1}};
    AddOrReplace(snapshots, "chapter1", 5);
    EXPECT_EQ(snapshots, (std::map<std::string, int>{{"chapter1", 5}}));
    AddOrReplace(snapshots, std::pair<std::string, int>("chapter2", 2));
    EXPECT_EQ(snapshots, (std::map<std::string, int>{{"chapter1", 5}, {"chapter2", 2}}));

    std::unordered_map<int, std::string> names;
    AddOrReplace(names, 1, "race_1");
    // The key is already present, where a plain insert would keep "race_1".
    AddOrReplace(names, std::pair<int, std::string>(1, "race_2"));
    EXPECT_EQ(names, (std::unordered_map<int, std::string>{{1, "race_2"}}));
}
