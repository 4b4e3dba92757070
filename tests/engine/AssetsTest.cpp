// Asset keys come from the content's scripts and configuration: a key finds a file under the
// content folder or nothing, whatever its text.

#include "engine/assets/Assets.h"
#include "TestSupport.h"
#include "engine/base/Error.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;

TEST(Assets, AKeyFindsOnlyAFileInsideTheContentFolder) {
    TempFolder content, outside;
    std::filesystem::create_directories(content / "UI");
    WriteFile(content / "UI" / "star.png", "a picture");
    WriteFile(outside / "secret.txt", "not content");
    Assets assets{content.Path(), nullptr};

    EXPECT_TRUE(assets.Exists("UI/star"));
    EXPECT_TRUE(assets.Exists("UI/star.png"));
    EXPECT_EQ(assets.ReadText("UI/star.png"), "a picture");

    struct Case {
        std::string key;
        bool leaves; ///< refused as leaving the folder, rather than missing
    };
    const Case cases[] = {
        {(outside / "secret.txt").string(), true},
        {"../" + outside.Path().filename().string() + "/secret.txt", true},
        {"", true},
        {"UI/moon", false},
        // Longer than a file name may be: the file system cannot even look it up.
        {"UI/" + std::string(300, 'x'), false},
        {std::string(5000, 'y'), false},
    };
    for (const auto& [key, leaves] : cases) {
        SCOPED_TRACE(key.substr(0, 60));
        EXPECT_FALSE(assets.Exists(key));
        if (leaves)
            EXPECT_THROW(assets.ReadText(key), PreconditionError);
        else
            EXPECT_THROW(assets.ReadText(key), Error);
    }
}
