// A story slot, as the story engine reads it back into a running story: restored, or refused
// with a ScriptError that leaves the story reset. The restored story then plays on for a moment,
// so that whatever a slot brought back has run.
//
// With VERELTA_FUZZ_SLOT_SEEDS set to a folder, the first call instead plays the test story once
// and writes a slot saved at each of its moments there: the seeds in corpus/slot were made so.

#include "Fuzz.h"

#include "Reader.h"
#include "StoryRun.h"

#include "story/playback/ScriptPlayer.h"
#include "story/state/StateManager.h"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace {

// A small story that leaves something in every part of a slot: actors, a printer, choices, a view,
// music, variables, a call and a transient script.
const char* Tour = R"(@music tune
@background Room
@set visits+=1
@character Tom appearance:smile pos:0.3
Tom: Welcome. You have been here {visits} time.
@character Maren appearance:person/race_1> pos:0.7
@showUI Notice
Maren: Where did he go?
@Gosub .aside
@choice "Stay" goto:.stay set:"stayed=true"
@choice "Leave" goto:.leave
@stop

== aside
Narrator: An aside.
@return

== stay
@hideUI Notice
@background Street
Tom: Stay, then.
@Goto .end

== leave
Tom: Goodbye.

== end
@set global_runs+=1
The end.
)";

constexpr const char* SlotId = "Fuzzed";
std::shared_ptr<Engine::Preferences> preferences;
std::unique_ptr<StoryTesting::StoryRun> run;

void WriteSeeds(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    StoryTesting::Reader reader(*run);
    run->Await(StoryTesting::StoryRun::Service<Story::ScriptPlayer>().PreloadAndPlayAsync("Tour"));
    for (int moment = 0; moment < 40 && !reader.Finished(); ++moment) {
        StoryTesting::StoryRun::Service<Story::StateManager>().SaveGame(SlotId);
        std::ofstream(folder / fmt::format("moment-{:02}", moment))
            << preferences->GetString(std::string("StorySlot_") + SlotId);
        reader.Step();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Verelta::Fuzz::QuietLog();
    preferences = StoryTesting::NewPreferences();
    run = std::make_unique<StoryTesting::StoryRun>(preferences, StoryTesting::ScriptFiles{{"Tour", Tour}});
    // Registered after the engine's own statics, so that it runs before they go.
    std::atexit([] {
        run.reset();
        preferences.reset();
    });
    if (const char* seeds = std::getenv("VERELTA_FUZZ_SLOT_SEEDS")) {
        WriteSeeds(seeds);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    run->errors.clear();
    preferences->SetString(std::string("StorySlot_") + SlotId, Verelta::Fuzz::Text(data, size));
    Verelta::Fuzz::Accepting<Story::ScriptError>(
        [&] { run->Await(StoryTesting::StoryRun::Service<Story::StateManager>().LoadGameAsync(SlotId)); });
    run->Frames(3);
    return 0;
}
