/*
 * Plays short scripts held in string literals and checks what the printer shows, which variables
 * were set and which errors were logged. A MainRun holds one script called Main: Play awaits its
 * start, Settle passes frames until a line waits, and TapStory acts as the reader. Tests settle
 * before they tap, since a tap acts on whatever is waiting at that moment. Line indices in the
 * checks count from zero, whereas the lines named in error messages count from one. The slot tests
 * hold on to the preferences, to plant a slot by hand or to pass a saved one to a second run.
 */
#include "StoryRun.h"

#include "engine/assets/Assets.h"
#include "story/actors/Characters.h"
#include "story/actors/TextPrinters.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/Services.h"
#include "story/state/StateManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

using namespace Story;
using StoryTesting::StoryRun;

namespace {

/// A run of one script named Main, with helpers to play it and read what it shows.
struct MainRun : StoryRun {
    explicit MainRun(const std::string& script,
                     std::shared_ptr<Engine::Preferences> preferences = StoryTesting::NewPreferences())
        : StoryRun(std::move(preferences), {{"Main", script}}) {}

    ScriptPlayer& Player() { return Service<ScriptPlayer>(); }
    // Awaits the start and not the end of the script, so a test has to pass frames afterwards to
    // see its effects. An error of the start is thrown from here.
    void Play() { Await(Player().PreloadAndPlayAsync("Main")); }
    std::string Variable(const std::string& name) {
        return Service<ICustomVariableManager>().GetVariableValue(name).value_or("<none>");
    }
    TextPrinter& Printer() {
        auto& printers = Service<TextPrinterManager>();
        auto* printer = printers.GetActor(printers.DefaultPrinterId());
        if (!printer) throw std::runtime_error("no printer");
        return *printer;
    }
    /// Frames until the main script waits on a line, or stops.
    void Settle(int limit = 600) {
        // The condition is tested before each frame, so a call made while a line waits passes no
        // frame at all. A waiting @wait ends the loop just as text does. Reaching the limit raises
        // no error; the checks that follow have to notice it.
        for (int frame = 0; frame < limit && Player().Playing() && Player().WaitingIndex() < 0; ++frame)
            Frame();
    }
    bool LoggedError(const std::string& part) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& error) { return error.find(part) != std::string::npos; });
    }
};

/// Starts Main and notes whether `picture` had been decoded by the moment the start completed.
Engine::Task<> StartNoting(ScriptPlayer& player, const std::string& picture, bool& decoded) {
    // The cache is read in the continuation of the start, not after Await has returned to the
    // test, so decoding that finishes in between cannot blur the answer.
    co_await player.PreloadAndPlayAsync("Main");
    decoded = Engine::Assets::Current().Cached(picture) != nullptr;
}

} // namespace

TEST(Playback, StartingCompletesBeforeTheFirstCommandRuns) {
    MainRun run("@set started=true\nHello.");
    auto start = run.Player().PreloadAndPlayAsync("Main");
    // No frame is passed before these checks: the start finishes within the call and marks the
    // player as playing, but leaves the first line untouched until Settle.
    ASSERT_TRUE(start.IsCompleted());
    EXPECT_TRUE(run.Player().Playing());
    EXPECT_EQ(run.Variable("started"), "<none>");
    run.Settle();
    EXPECT_EQ(run.Variable("started"), "true");
}

// Decoding every background of a chapter before its first line kept the reader waiting on the
// loading screen: only the first holds up the start, and one reached later still shows.
TEST(Playback, AScriptStartsOnceItsFirstBackgroundIsDecodedAndShowsTheRestWhenItReachesThem) {
    MainRun run("@background Street time:0\nTom: Here.\n@background Room time:0\nThere.");
    // Pictures decode side by side: the later one is made far larger than the first, so that it
    // is still decoding when the start completes unless the start waits for it.
    SDL_Surface* room = SDL_CreateRGBSurfaceWithFormat(0, 4000, 4000, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(room, nullptr, SDL_MapRGBA(room->format, 0x20, 0x40, 0xA0, 0xFF));
    IMG_SavePNG(room, (run.stage.ContentRoot() / "Backgrounds/Room.png").c_str());
    SDL_FreeSurface(room);
    // Starts as true, so that the check below fails if StartNoting never writes its answer.
    bool roomDecoded = true;
    // The literal becomes a temporary string that StartNoting holds by reference while suspended.
    // It lives until the end of this whole expression, so the task has to be awaited here and not
    // kept for a later statement.
    run.Await(StartNoting(run.Player(), "Backgrounds/Room", roomDecoded));
    EXPECT_FALSE(roomDecoded) << "the start waited for a later background";
    run.Settle();
    auto& backgrounds = run.Service<BackgroundManager>();
    ASSERT_NE(backgrounds.GetActor("MainBackground"), nullptr);
    // The script rests on Tom's line at index 1, so the @background at index 2 has not run and
    // Street must still be showing.
    EXPECT_EQ(backgrounds.GetActor("MainBackground")->Appearance(), "Street");

    // One tap shows the whole line, the next one goes on.
    run.TapStory();
    run.TapStory();
    run.Settle();
    EXPECT_EQ(run.Printer().Text(), "There.");
    EXPECT_EQ(backgrounds.GetActor("MainBackground")->Appearance(), "Room");
    EXPECT_TRUE(backgrounds.GetActor("MainBackground")->Visible());
    EXPECT_TRUE(run.errors.empty()) << ::testing::PrintToString(run.errors);
}

TEST(Playback, TextWaitsForATapAndATapDuringTheRevealShowsTheWholeLine) {
    MainRun run("Tom: A long first line that takes a while to appear.\nThe second line.");
    run.Play();
    run.Settle();
    // Three frames are too few to reveal a line of this length, so the tap comes in the middle of
    // it.
    run.Frames(3);
    EXPECT_LT(run.Printer().RevealProgress(), 1.0f);
    run.TapStory();
    EXPECT_EQ(run.Printer().RevealProgress(), 1.0f);
    EXPECT_EQ(run.Player().WaitingIndex(), 0);
    run.Frames(120);
    EXPECT_EQ(run.Player().WaitingIndex(), 0) << "text goes on only at a tap";
    run.TapStory();
    run.Settle();
    EXPECT_EQ(run.Player().WaitingIndex(), 1);
    EXPECT_EQ(run.Printer().Text(), "The second line.");
    // The line before was Tom's; a printer that kept its author would give him this one too.
    EXPECT_EQ(run.Printer().AuthorId(), "");
}

TEST(Playback, ATapOnAViewDoesNotAdvanceTheText) {
    MainRun run("@showUI Notice time:0\nFirst.\nSecond.");
    run.Play();
    run.Settle();
    // The reveal has to be over before the notice is tapped. Otherwise a tap that leaked through
    // would merely complete the line, and the check for "First." would pass all the same.
    run.TapStory();                                     // the whole line
    run.stage.Tap(run.stage.world.CanvasSize() / 2.0f); // on the notice
    run.Frame();
    EXPECT_EQ(run.Printer().Text(), "First.");
    run.TapStory();
    run.Settle();
    EXPECT_EQ(run.Printer().Text(), "Second.");
}

TEST(Playback, AFailingCommandIsLoggedWithItsPlaceAndPlaybackGoesOn) {
    MainRun run("@set a=1\n@show Nobody\n@set b=a/0\n@set done=true");
    run.Play();
    run.Frames(3);
    EXPECT_TRUE(run.LoggedError("Main.story:2: there is no actor \"Nobody\""))
        << ::testing::PrintToString(run.errors);
    EXPECT_TRUE(run.LoggedError("Main.story:3: bad expression \"a/0\": division of 1 by zero"))
        << ::testing::PrintToString(run.errors);
    EXPECT_EQ(run.Variable("done"), "true");
    EXPECT_FALSE(run.Player().Playing());
}

TEST(Playback, AScriptWithFaultsDoesNotStart) {
    MainRun run("Hello.\n@Goto .nowhere\n@wait\n");
    try {
        run.Play();
        FAIL() << "a faulty script started";
    } catch (const ScriptError& error) {
        // Both faults have to arrive in the same error: reading goes on after the first one.
        EXPECT_NE(std::string(error.what()).find("Main.story:2: no label \"nowhere\" in Main"),
                  std::string::npos);
        EXPECT_NE(std::string(error.what()).find("Main.story:3: @wait needs the nameless value"),
                  std::string::npos);
    }
    EXPECT_FALSE(run.Player().Playing());
    EXPECT_EQ(run.Player().PlayedScript(), nullptr);
}

TEST(Playback, ConditionsChooseOneBranchOfNestedBlocks) {
    // With n=1 and m=1 the outer @if adds a and the inner one b, giving "ab". With n=2 the outer
    // condition fails, the @else if adds d, and the last line adds "!" because 2 > 1, giving "d!".
    const char* script = "@set path=''\n"
                         "@if n == 1\n"
                         "@set path=path+'a'\n"
                         "@if m > 0\n@set path=path+'b'\n@else\n@set path=path+'c'\n@endIf\n"
                         "@else if:\"n == 2\"\n"
                         "@set path=path+'d'\n"
                         "@else\n"
                         "@set path=path+'e'\n"
                         "@endIf\n"
                         "@set path=path+'!' if:\"n > 1\"\n";
    struct Case {
        int n, m;
        const char* path;
    };
    for (auto each : {Case{1, 1, "ab"}, Case{1, 0, "ac"}, Case{2, 0, "d!"}, Case{3, 0, "e!"}}) {
        MainRun run(script);
        // Set before Play, since the script reads n and m but never sets them. They are handed
        // over as text and still compare as numbers.
        run.Service<ICustomVariableManager>().SetVariableValue("n", std::to_string(each.n));
        run.Service<ICustomVariableManager>().SetVariableValue("m", std::to_string(each.m));
        run.Play();
        run.Frames(2);
        EXPECT_EQ(run.Variable("path"), each.path) << each.n << " " << each.m;
    }
}

TEST(Playback, JumpsIntoOtherScriptsAreCheckedWhenTheScriptIsRead) {
    StoryRun run(StoryTesting::NewPreferences(),
                 {{"Main", "@Goto Other.cellar\n@Gosub Other.attic\n@Goto Missing.x\n@Goto Other\n"},
                  {"Other", "== cellar\nDown here.\n@Goto Main\n"}});
    try {
        run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Main"));
        FAIL() << "a script with broken jumps started";
    } catch (const ScriptError& error) {
        std::string message = error.what();
        EXPECT_EQ(message.find("Main.story:1:"), std::string::npos) << message;
        EXPECT_NE(message.find("Main.story:2: no label \"attic\" in Other"), std::string::npos) << message;
        EXPECT_NE(message.find("Main.story:3: there is no script \"Missing\""), std::string::npos) << message;
        EXPECT_EQ(message.find("Main.story:4:"), std::string::npos) << message;
    }
}

TEST(Playback, LoopsThatNeverWaitAndEndlessRecursionAreStoppedWithAnError) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The first loop goes round by @Goto, the second goes one call deeper each time, and the third
    // jumps out of an open @if before its @endIf. None of them waits, so without a limit the
    // player would never hand control back.
    Case cases[] = {
        {"@set n=0\n== loop\n@set n+=1\n@Goto .loop", "a loop that never waits is stopped"},
        {"== deep\n@Gosub .deep", "endless recursion"},
        {"== twice\n@if true\n@Goto .twice\n@endIf", "a loop that never waits is stopped"},
    };
    for (auto& each : cases) {
        MainRun run(each.script);
        run.Play();
        run.Frames(3);
        EXPECT_FALSE(run.Player().Playing()) << each.script;
        EXPECT_TRUE(run.LoggedError(each.error))
            << each.script << ": " << ::testing::PrintToString(run.errors);
    }
}

TEST(Playback, StopKeepsThePlayedLineAndStoppingFromCodeCancelsEveryWait) {
    MainRun run("@set a=1\n@set b=2\n@stop\n@set c=3\n== waits\n@wait 10");
    run.Play();
    run.Frames(2);
    EXPECT_FALSE(run.Player().Playing());
    // The played index stays on the @stop itself, index 2, and the line after it has not run.
    EXPECT_EQ(run.Player().PlayedIndex(), 2);
    EXPECT_EQ(run.Variable("c"), "<none>");

    run.Player().Play(run.Player().PlayedScript()->FindLabel("waits"));
    // A second wait now runs beside the main one at index 5, so that Stop has two to cancel.
    auto transient = run.Player().PlayTransient("Aside", "@wait 10\n@set late=true");
    run.Frames(5);
    EXPECT_EQ(run.Player().WaitingIndex(), 5);
    run.Player().Stop();
    EXPECT_FALSE(run.Player().Playing());
    EXPECT_TRUE(transient.IsCancelled());
    (void)transient.Exception();
    // A cancelled wait that ended as if it had run out would go on to the next line within these
    // frames and set late.
    run.Frames(5);
    EXPECT_EQ(run.Variable("late"), "<none>");
}

TEST(Transient, ItsGotoAbandonsTheMainWaitAndItsOwnLinesRunFirst) {
    MainRun run(
        "@set order='S'\nFirst.\nNever shown.\n@stop\n== target\n@set order=order+'T'\nAt the target.");
    run.Play();
    run.Settle();
    // The main script waits on "First." with order at S. The @Goto redirects it, but the
    // transient's own next line comes first and adds R; only then does the main script reach the
    // target and add T, giving "SRT".
    auto transient = run.Player().PlayTransient("Picked", "@Goto .target\n@set order=order+'R'");
    EXPECT_TRUE(transient.IsCompleted());
    transient.Result();
    run.Settle();
    EXPECT_EQ(run.Variable("order"), "SRT");
    EXPECT_EQ(run.Printer().Text(), "At the target.");
    EXPECT_TRUE(run.Player().PlayTransient("Empty", "").IsCompleted());
    // An unknown label is looked for in the main script and only logged, under the name given to
    // the transient, so Result returns normally. An unknown command, as in "Broken" below, makes
    // Result throw.
    run.Player().PlayTransient("Picked", "@Goto .nowhere").Result();
    EXPECT_TRUE(run.LoggedError("Picked:1: no label \"nowhere\" in Main"))
        << ::testing::PrintToString(run.errors);
    EXPECT_THROW(run.Player().PlayTransient("Broken", "@dance").Result(), ScriptError);
}

TEST(Transient, ItsGosubReturnsToTheMainScriptsNextLine) {
    // The @Gosub comes while index 0 waits, and @return leads to index 1 without showing "First."
    // again. The @stop keeps the main script from running into the aside by itself, so only the
    // call can set visited.
    MainRun run("First.\nSecond.\n@stop\n== aside\n@set visited=true\n@return");
    run.Play();
    run.Settle();
    run.Player().PlayTransient("Picked", "@Gosub .aside").Result();
    run.Settle();
    EXPECT_EQ(run.Variable("visited"), "true");
    EXPECT_EQ(run.Printer().Text(), "Second.");
}

TEST(Transient, ItRunsWhileTheMainScriptWaitsAndEndsWhenCancelled) {
    MainRun run("Waiting here.");
    run.Play();
    run.Settle();
    Engine::CancellationSource cancel;
    // The token belongs to this transient alone: cancelling it must leave the main script waiting
    // at index 0.
    auto transient = run.Player().PlayTransient("Side", "@set a=1\n@wait 5\n@set b=2", cancel.Token());
    run.Frames(2);
    EXPECT_EQ(run.Variable("a"), "1");
    EXPECT_EQ(run.Player().WaitingIndex(), 0);
    cancel.Cancel();
    run.Frames(2);
    EXPECT_TRUE(transient.IsCancelled());
    (void)transient.Exception();
    EXPECT_EQ(run.Variable("b"), "<none>");
    EXPECT_EQ(run.Player().WaitingIndex(), 0);
}

TEST(Slots, ADamagedSlotFailsClearlyStaysOnDiskAndLeavesTheEngineReset) {
    // The script shows a background and a printer before the load, so that finding none afterwards
    // proves a reset.
    const char* script = "@background Room\n== scene\nTom: Here.\n";
    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The texts fail at different depths: at reading the JSON, at the type of the records, at the
    // type of a field, and at finding the label in the script.
    Case cases[] = {
        {"not JSON", "{broken", "The save slot \"slot\" is damaged"},
        {"no game state", R"({"records": 5})", "The save slot \"slot\" is damaged"},
        {"a record of the wrong shape", R"({"records": {"Story::ScriptPlayer": {"playing": "yes"}}})",
         "cannot be restored"},
        {"a label that is gone",
         R"({"records": {"Story::ScriptPlayer": {"playing": true, "callStack": [], "transients": [],
             "played": {"script": "Main", "label": "cellar", "offset": 1},
             "resume": {"script": "Main", "label": "cellar", "offset": 1}}}})",
         "Main.story has no label \"cellar\" any more"},
    };
    for (auto& each : cases) {
        SCOPED_TRACE(each.name);
        auto preferences = StoryTesting::NewPreferences();
        MainRun run(script, preferences);
        run.Play();
        run.Settle();
        // Built from the configured prefix, so that the planted text lies where LoadGameAsync
        // looks for the slot.
        auto key = run.Service<StateManager>().Configuration().gameSlotKeyPrefix + "slot";
        preferences->SetString(key, each.text);
        try {
            run.Await(run.Service<StateManager>().LoadGameAsync("slot"));
            // Unlike FAIL, this does not return from the test, so the checks below and the
            // remaining cases still run.
            ADD_FAILURE() << "a damaged slot loaded";
        } catch (const ScriptError& error) {
            EXPECT_NE(std::string(error.what()).find(each.error), std::string::npos) << error.what();
        }
        EXPECT_EQ(preferences->GetString(key), each.text);
        EXPECT_FALSE(run.Player().Playing());
        EXPECT_TRUE(run.Service<BackgroundManager>().GetAllActors().empty());
        EXPECT_TRUE(run.Service<TextPrinterManager>().GetAllActors().empty());
    }
}

TEST(Slots, APositionIsKeptRelativeToItsLabel) {
    auto preferences = StoryTesting::NewPreferences();
    {
        // This run lives in a block of its own and is gone before the edited one starts; only the
        // preferences pass between them.
        MainRun run("== opening\nOne.\n== cellar\nTwo.\nThree.", preferences);
        run.Play();
        run.Settle();
        run.TapStory();
        run.TapStory();
        run.Settle();
        run.TapStory();
        run.TapStory();
        run.Settle();
        ASSERT_EQ(run.Printer().Text(), "Three.");
        run.Service<StateManager>().SaveGame("slot");
    }
    // Another scene grew; the slot still resumes on the same line of its own scene.
    MainRun edited("== opening\nOne.\nOne and a half.\nOne and three quarters.\n== cellar\nTwo.\nThree.",
                   preferences);
    edited.Await(edited.Service<StateManager>().LoadGameAsync("slot"));
    edited.Settle();
    EXPECT_EQ(edited.Printer().Text(), "Three.");
    // "Three." stood at index 4, two lines after its label at index 2. The label is now at index
    // 4, which gives 4 + 2 = 6; a bare index would have landed on the label.
    EXPECT_EQ(edited.Player().WaitingIndex(), 6);
}

TEST(Slots, SizeAndStateDoNotGrowWithTheLinesRead) {
    std::string script = "@set n=0\n== loop\n@set n+=1\nLine {n}.\n@Goto .loop\n";
    auto preferences = StoryTesting::NewPreferences();
    MainRun run(script, preferences);
    run.Play();
    std::vector<std::size_t> sizes;
    for (int read = 0; read < 60; ++read) {
        run.Settle();
        // Measures at the 11th and the 60th line, so that what fills up early in a story is not
        // taken for growth.
        if (read == 10 || read == 59) {
            run.Service<StateManager>().SaveGame("slot");
            sizes.push_back(preferences->GetString("StorySlot_slot").size());
        }
        run.TapStory();
        run.TapStory();
    }
    ASSERT_EQ(sizes.size(), 2u);
    // Between the two saves 49 more lines were read. Keeping even two bytes for each would add 98
    // and break the limit of 64.
    EXPECT_LE(sizes[1], sizes[0] + 64) << "the slot grows with what was read";
    EXPECT_EQ(run.Service<StateManager>().RollbackStack().Count(), 4);
}

// A slot written as the main script comes to rest resumes where the reader stands: it rests on each
// line that waits, and where it stops, and not on a line that ends within its start.
TEST(Playback, TheMainScriptAnnouncesEachLineItWaitsOnAndItsStop) {
    MainRun run("@set a=1\nHello.\n@wait 1\n@set b=2\n@stop\nNever.");
    std::vector<std::pair<int, bool>> rests; // the line waited on, or -1, and whether it plays
    // Declared after run and rests, and so destroyed before either of the objects its lambda
    // refers to.
    Engine::ScopedConnection settled = run.Player().OnSettled.Connect(
        [&] { rests.emplace_back(run.Player().WaitingIndex(), run.Player().Playing()); });
    run.Play();
    run.Settle();
    EXPECT_EQ(run.Variable("a"), "1");
    run.TapStory();
    run.TapStory();
    run.Frames(120);
    EXPECT_EQ(run.Variable("b"), "2");
    // Index 1 is "Hello.", index 2 the @wait, and the last entry the @stop. The two @set lines end
    // within their start and leave no entry.
    EXPECT_EQ(rests, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}, {-1, false}}));
}
