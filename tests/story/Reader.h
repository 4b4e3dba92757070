#pragma once

#include "StoryRun.h"

#include "story/actors/ChoiceHandlers.h"

#include <string>
#include <vector>

namespace StoryTesting {

/// A reader who taps through the text, takes the choice whose summary comes last in order, and
/// picks the first item that the story lays out. What the printer showed is kept in order.
class Reader {
public:
    explicit Reader(StoryRun& run);

    /// Where the story stands: a new value for every step worth saving at.
    std::string Moment() const;
    bool WaitingOnText() const;
    bool Finished() const;
    /// Acts once if there is anything to do, else lets a frame pass.
    void Step();
    void ReadToEnd(int limit = 20000);

    std::vector<std::string> transcript;

private:
    Story::IChoiceHandlerActor* Handler() const;
    std::vector<Story::ChoiceState> PendingChoices() const;

    StoryRun& run;
    Engine::ScopedConnection started;
};

} // namespace StoryTesting
