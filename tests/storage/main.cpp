// The storage tests' own entry: the tests themselves, or, when the kill test starts this program
// again with --save-loop, the game that it kills.

#include "StorageFaults.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string_view>

int main(int argc, char** argv) {
    using namespace Verelta::StorageFaults;
    if (argc >= 5 && std::string_view(argv[1]) == "--save-loop")
        return SaveLoop(argv[2], argv[3], argv[4], argc >= 6 && std::string_view(argv[5]) == "device");
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        if (argument.starts_with("--kills=")) KillCount() = std::atoi(argv[i] + std::strlen("--kills="));
        if (argument.starts_with("--seed="))
            KillSeed() = static_cast<unsigned>(std::strtoul(argv[i] + std::strlen("--seed="), nullptr, 10));
    }
    return RUN_ALL_TESTS();
}
