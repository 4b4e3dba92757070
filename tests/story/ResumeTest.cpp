// A slot resumes exactly: saving at every step of a story that uses every built-in command, and
// going on from that slot in a new run, ends as playing it straight through does.

#include "Reader.h"
#include "StoryRun.h"

#include "GameCommands.h"
#include "story/actors/Characters.h"
#include "story/actors/ChoiceHandlers.h"
#include "story/actors/TextPrinters.h"
#include "story/commands/BuiltInCommands.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/Services.h"
#include "story/state/StateManager.h"
#include "story/views/CustomUI.h"

#include <gtest/gtest.h>

using namespace Story;
using StoryTesting::Reader;
using StoryTesting::StoryRun;

namespace {

// The Reader takes the choice that sorts last, so it picks "Stay" and later "Shrug"; the lines
// under leave are parsed but not played. "Shrug" has no goto, so the story goes on below the
// second @stop.
const char* Tour = R"(// Every command of the engine, in one small story.
@music tune
@background Room
@set visits+=1
@character Tom appearance:smile pos:0.3 look:left
Tom: Welcome. You have been here {visits} time.
@sound bell
@wait 0.5
@character Maren appearance:person/race_1> pos:0.7
@hide Tom
Maren: Where did he go?
@show Tom time:0.2
@showUI Notice
Narrator: A notice hangs by the door.
@hideUI Notice time:0
@input false
@wait 0.2
@input true
@Gosub .aside
@if visits>=1
Tom: Visits are counted.
@else
Tom: Nobody counts.
@endIf
@choice "Stay" goto:.stay set:"stayed=true"
@choice "Leave" goto:.leave
@stop

== aside
Maren: An aside.
@return

== stay
@clearChoices
@background Street
@character Maren appearance:person/race_1/emotions>sad
Tom: Stay, then.
@choice "Nod" set:"nodded=true"
@choice "Shrug" set:"shrugged=true"
@stop
Tom: Moving on.
@stopSounds
@stopMusic
@Goto .end

== leave
Tom: Goodbye.

== end
@set global_runs+=1
@SetCustomVariable closing=visits*10
The end.
)";

/// A choice's script then first waits for the panel to fade, so that there are steps to save at
/// while it runs.
void WaitForTheChoicesToFade(ConfigurationProvider& provider) {
    // The straight run and the resumed ones all have to get this setting, or their steps would not
    // match.
    provider.GetConfiguration<ChoiceHandlersConfiguration>().defaultMetadata.waitHideOnChoice = true;
}

/// What a finished story leaves behind, in words.
std::string Outcome() {
    // Reads the services of the run that is alive, so it has to be called before that run ends.
    std::string outcome;
    for (auto& [name, value] : StoryRun::Service<ICustomVariableManager>().GetAllVariables())
        outcome += fmt::format("{}={}\n", name, value);
    for (auto* actor : StoryRun::Service<BackgroundManager>().GetAllActors())
        outcome += fmt::format("background {} {} {}\n", actor->Id(), actor->Appearance(), actor->Visible());
    for (auto* actor : StoryRun::Service<CharacterManager>().GetAllActors()) {
        outcome += fmt::format("character {} {} {} {} {}\n", actor->Id(), actor->Appearance(),
                               actor->Visible(), actor->Position().x, ToString(actor->LookDirection()));
        // The layers are listed one by one, so a layer lost in loading shows even where the
        // appearance text agrees.
        if (auto* layered = dynamic_cast<LayeredCharacter*>(actor))
            for (auto& [path, shown] : layered->Composition())
                outcome += fmt::format("  {} {}\n", path, shown);
    }
    for (auto* printer : StoryRun::Service<TextPrinterManager>().GetAllActors())
        outcome += fmt::format("printer {} \"{}\" {}\n", printer->Id(), printer->Text(), printer->Visible());
    for (auto* view : StoryRun::Service<UIManager>().GetManagedUIs())
        outcome += fmt::format("view {} {}\n", view->ManagedName(), view->Visible());
    // Asks both the manager and the audio engine, so music that is remembered but not playing
    // makes a difference.
    outcome += fmt::format("music \"{}\" \"{}\"\n", StoryRun::Service<AudioManager>().CurrentBgm(),
                           Engine::Audio::Current().CurrentMusic());
    outcome += fmt::format("input {} interface {}\n", StoryRun::Service<InputManager>().ProcessInput(),
                           StoryRun::Service<UIManager>().UICameraEnabled());
    return outcome;
}

struct Straight {
    std::vector<std::string> transcript;
    std::string outcome;
    // A position to save at. printed is the length of the transcript when the position was
    // reached, which tells where a resumed transcript should begin.
    struct Moment {
        std::string key;
        std::size_t printed;
        bool waitingOnText;
    };
    std::vector<Moment> moments;
};

Straight PlayStraight() {
    Straight straight;
    StoryRun run(StoryTesting::NewPreferences(), {{"Tour", Tour}}, {}, WaitForTheChoicesToFade);
    Reader reader(run);
    run.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Tour"));
    for (int step = 0; step < 5000 && !reader.Finished(); ++step) {
        auto key = reader.Moment();
        // Many steps only pass a frame, so a moment is added only when the key changes. It is
        // compared with the latest key alone: one that comes back later counts as a new moment.
        if (straight.moments.empty() || straight.moments.back().key != key)
            straight.moments.push_back({key, reader.transcript.size(), reader.WaitingOnText()});
        reader.Step();
    }
    EXPECT_TRUE(reader.Finished());
    EXPECT_TRUE(run.errors.empty()) << run.errors.front();
    straight.transcript = reader.transcript;
    straight.outcome = Outcome();
    return straight;
}

} // namespace

TEST(Resume, SavingAtEveryStepAndResumingInANewRunEndsAsPlayingStraightThrough) {
    auto straight = PlayStraight();
    // With only a few moments the loop below would pass without testing much.
    ASSERT_GT(straight.moments.size(), 20u);
    EXPECT_EQ(straight.transcript.back(), ": The end.");
    EXPECT_NE(straight.outcome.find("stayed=true"), std::string::npos) << straight.outcome;
    EXPECT_NE(straight.outcome.find("shrugged=true"), std::string::npos) << straight.outcome;
    EXPECT_NE(straight.outcome.find("global_runs=1"), std::string::npos) << straight.outcome;
    EXPECT_NE(straight.outcome.find("closing=10"), std::string::npos) << straight.outcome;

    for (std::size_t at = 0; at < straight.moments.size(); ++at) {
        SCOPED_TRACE(fmt::format("saved at step {} ({})", at, straight.moments[at].key));
        auto preferences = StoryTesting::NewPreferences();
        {
            // Plays afresh up to the chosen moment. The block ends this run before the second is
            // made, so only the preferences carry over.
            StoryRun first(preferences, {{"Tour", Tour}}, {}, WaitForTheChoicesToFade);
            Reader reader(first);
            first.Await(StoryRun::Service<ScriptPlayer>().PreloadAndPlayAsync("Tour"));
            std::size_t moment = 0;
            std::string last;
            for (int step = 0; step < 5000; ++step) {
                auto key = reader.Moment();
                if (key != last) {
                    // Counts moments as PlayStraight records them and stops before acting on the
                    // wanted one. For at = 0 the first key already differs from the empty last, so
                    // no step is taken.
                    if (moment == at) break;
                    ++moment;
                    last = key;
                }
                reader.Step();
            }
            // A mismatch here means that the replay took other steps, not that resuming failed.
            ASSERT_EQ(reader.Moment(), straight.moments[at].key);
            StoryRun::Service<StateManager>().SaveGame("Tour");
        }
        StoryRun second(preferences, {{"Tour", Tour}}, {}, WaitForTheChoicesToFade);
        Reader reader(second);
        second.Await(StoryRun::Service<StateManager>().LoadGameAsync("Tour"));
        reader.ReadToEnd();
        auto& moment = straight.moments[at];
        // A line that waits when the slot is saved starts again after loading and is recorded
        // anew. With 5 lines printed the expected part therefore begins at entry 4 if text was
        // waiting, and otherwise at entry 5.
        std::vector<std::string> expected(
            straight.transcript.begin() +
                static_cast<std::ptrdiff_t>(moment.printed - (moment.waitingOnText ? 1 : 0)),
            straight.transcript.end());
        EXPECT_EQ(reader.transcript, expected);
        EXPECT_EQ(Outcome(), straight.outcome);
        EXPECT_TRUE(second.errors.empty()) << second.errors.front();
    }
}
