// What ships is whole: every script reads with the game's commands; every text has its Russian;
// every key, picture, item, choice and wardrobe view that a script or a configuration names
// exists; and every way through a chapter ends on the finish screen. Each fault is reported with
// its file and line, all of them at once.

#include "ContentChecks.h"

#include "game/core/Localization.h"
#include "game/novel/StoryConfig.h"
#include "support/Stage.h"

#include <gtest/gtest.h>

using namespace Verelta;
using ContentChecks::Findings;

namespace {

struct ShippedContent : ::testing::Test {
    Engine::Testing::Stage stage{Engine::Testing::Stage::Content::Game};
    ContentChecks::Shipped shipped = ContentChecks::Shipped::Load(VERELTA_CONTENT_DIR);
};

std::string Listed(const Findings& findings) {
    std::string text;
    for (auto& finding : findings)
        text += finding + "\n";
    return text;
}

} // namespace

TEST_F(ShippedContent, EveryScriptReadsAndEveryTextHasItsTranslation) {
    Findings findings;
    ContentChecks::CheckScripts(shipped, findings);
    EXPECT_TRUE(findings.empty()) << Listed(findings);
}

TEST_F(ShippedContent, EveryNameAScriptUsesExists) {
    Findings findings;
    ContentChecks::CheckNames(shipped, findings);
    EXPECT_TRUE(findings.empty()) << Listed(findings);
}

TEST_F(ShippedContent, TheTableHasEveryKeyInBothLanguages) {
    Findings findings;
    ContentChecks::CheckKeys(shipped, VERELTA_SOURCE_DIR, findings);
    EXPECT_TRUE(findings.empty()) << Listed(findings);
}

TEST_F(ShippedContent, TheHeroineHasEveryPictureAndTheClosedLidsOfEveryRace) {
    Findings findings;
    ContentChecks::CheckHeroine(shipped, findings);
    EXPECT_TRUE(findings.empty()) << Listed(findings);

    auto faulty = shipped;
    auto& layers = faulty.heroine.layers;
    std::erase_if(layers, [](auto& layer) { return layer.first == "person/race_1/lids"; });
    for (auto& [path, picture] : layers)
        if (path == "person/race_2/lids") picture = "Heroine/race_9_lids";
    ContentChecks::CheckHeroine(faulty, findings);
    EXPECT_EQ(Listed(findings), "the heroine's layer person/race_2/lids has no picture Heroine/race_9_lids\n"
                                "WardrobeConfig.json: race_1 has no closed lids (the heroine has no layer "
                                "person/race_1/lids)\n");
}

TEST_F(ShippedContent, EveryWayThroughAChapterReachesTheFinishScreen) {
    Findings findings;
    ContentChecks::CheckPaths(shipped, findings);
    EXPECT_TRUE(findings.empty()) << Listed(findings);
}

// The checks themselves, on small faulty scripts: each names its line.
TEST_F(ShippedContent, TheChecksFindAFaultyChaptersFaults) {
    auto& chapter = shipped.chapters.at(0);
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"@choice \"Wait\" id:nowhere_id goto:.end\n@stop\n== end\n@showUI FinishMenu\n@stop\n",
         "Story0.story:1: the choice nowhere_id"},
        {"Hello there.\n@stop\n", "Story0.story:2: the chapter stops here"},
        {"@if Tactics>1\n@showUI FinishMenu\n@endIf\n@stop\n", "Story0.story:4: the chapter stops here"},
        {"@choice \"Only\" id:c1_candle goto:.end\n@stop\n== end\n@showUI FinishMenu\n@stop\n",
         "Story0.story:1: no free choice"},
        {"@SetStat tactics value:1\n@showUI FinishMenu\n@stop\n", "Story0.story:1: tactics is no stat"},
        {"@background Nowhere\n@showUI FinishMenu\n@stop\n",
         "Story0.story:1: no picture Backgrounds/Nowhere"},
        {"@Goto .loop\n== loop\nRound and round.\n@Goto .loop\n",
         "Story0.story:1: a way that goes round for ever"},
        {"@background Bar\n@Introduce Tom\n@showUI FinishMenu\n@stop\n",
         "Story0.story:2: Tom has no avatar (config/AvatarsConfig.json, field avatars.Tom)"},
    };
    for (auto& [script, expected] : cases) {
        SCOPED_TRACE(script);
        auto faulty = chapter;
        faulty.script = ContentChecks::ReadChapterScript("Story0", script);
        ContentChecks::Shipped one = shipped;
        one.chapters = {faulty};
        one.avatars.avatars.erase("Tom"); // named in the table, but here without his avatar
        Findings findings;
        ContentChecks::CheckNames(one, findings);
        ContentChecks::CheckPaths(one, findings);
        EXPECT_NE(Listed(findings).find(expected), std::string::npos) << Listed(findings);
    }
}
