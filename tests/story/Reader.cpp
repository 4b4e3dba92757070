/*
 * Plays a story to its end as a reader would and records what is printed. The constructor listens
 * for commands as they start, so the transcript fills while Step drives the story: it taps waiting
 * text, takes a choice or an item once the player has stopped, and otherwise passes a frame.
 * ReadToEnd repeats this until Finished, and Moment gives a key that tells one position from the
 * next.
 */
#include "Reader.h"

#include "GameCommands.h"
#include "story/commands/BuiltInCommands.h"
#include "story/playback/ScriptPlayer.h"

#include <gtest/gtest.h>

using namespace Story;

namespace StoryTesting {

Reader::Reader(StoryRun& run) : run(run) {
    auto& player = StoryRun::Service<ScriptPlayer>();
    // Text is recorded as its command starts, so a line still waiting for its tap is already in
    // the transcript.
    started = player.OnCommandExecutionStart.Connect([this](Command& command) {
        if (auto* print = dynamic_cast<Commands::PrintText*>(&command))
            transcript.push_back(print->AuthorId.Value() + ": " + print->Text.Value().Resolve());
    });
}

std::string Reader::Moment() const {
    auto& player = StoryRun::Service<ScriptPlayer>();
    return fmt::format("{}/{}/{}/{}/{}", player.PlayedIndex(), player.WaitingIndex(), player.Playing(),
                       PendingChoices().size(), player.RunningTransientCount());
}

bool Reader::WaitingOnText() const {
    auto& player = StoryRun::Service<ScriptPlayer>();
    return player.WaitingIndex() >= 0 &&
           player.PlayedScript()->Line(player.WaitingIndex()).kind == ScriptLine::Kind::Text;
}

bool Reader::Finished() const {
    auto& player = StoryRun::Service<ScriptPlayer>();
    return !player.Playing() && PendingChoices().empty() && player.RunningTransientCount() == 0 &&
           LaidOutItems().empty();
}

void Reader::Step() {
    auto& player = StoryRun::Service<ScriptPlayer>();
    if (WaitingOnText()) {
        run.TapStory();
        return;
    }
    auto choices = PendingChoices();
    auto* handler = Handler();
    if (!choices.empty() && handler->Visible() && !player.Playing()) {
        // Chosen by text and not by place, so the order of the buttons does not matter: of "Leave"
        // and "Stay" it takes "Stay".
        auto pick =
            std::max_element(choices.begin(), choices.end(), [](const ChoiceState& a, const ChoiceState& b) {
                return a.summary.text < b.summary.text;
            });
        for (auto& button : dynamic_cast<ChoiceHandlerActor&>(*handler).HandlerPanel()->ChoiceButtons())
            if (button && button->Choice().id == pick->id) {
                // The layout has to be up to date before the button's centre is read, or the tap
                // could miss.
                run.stage.interface.Layout();
                run.stage.Tap(button->Transform().CanvasCenter());
                return;
            }
        ADD_FAILURE() << "no button for " << pick->summary.text;
    }
    if (!player.Playing() && !LaidOutItems().empty()) {
        auto target = LaidOutItems().front();
        // Emptied before the jump starts, so that the next step does not pick again; target is a
        // copy and survives this.
        LaidOutItems().clear();
        Engine::Forget(player.PlayTransient("On item choice script", "@Goto " + target));
    }
    run.Frame();
}

void Reader::ReadToEnd(int limit) {
    for (int step = 0; step < limit && !Finished(); ++step)
        Step();
    ASSERT_TRUE(Finished()) << Moment();
}

IChoiceHandlerActor* Reader::Handler() const {
    auto& handlers = StoryRun::Service<ChoiceHandlerManager>();
    return handlers.GetActor(handlers.Configuration().defaultHandlerId);
}

std::vector<ChoiceState> Reader::PendingChoices() const {
    auto* handler = Handler();
    return handler ? handler->Choices() : std::vector<ChoiceState>{};
}

} // namespace StoryTesting
