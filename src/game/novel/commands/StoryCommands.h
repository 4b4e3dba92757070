#pragma once

#include "game/core/SharedTypes.h"
#include "game/novel/views/StoryViews.h"

#include "story/commands/Command.h"

#include <string>

namespace Verelta {

/// `@CreateChoiceTimer 8`: the choices on screen are open for that many seconds of game time, with a
/// clock on the printer; then they go. A pick in time stops the clearing, and the story waits for the
/// pick's own script: after its jump the lines below the timer never run.
class CreateChoiceTimer final : public Story::Command {
public:
    Story::IntegerParameter time{*this, "", Story::Required};

    bool ForceWait() const override { return true; }
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@Introduce Hunter`: the character is listed in the relationships from now on.
class Introduce final : public Story::Command {
public:
    Story::StringParameter character{*this, ""};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@SelectItem Stone goto:.tokenCoin`: the item joins the carousel the reader picks one from.
class SetectItem final : public Story::Command {
public:
    Story::StringParameter item{*this, "", Story::Required};
    Story::NamedStringParameter gotoPath{*this, "goto", Story::Required};

    bool ForceWait() const override { return true; }
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@SetMascot barnacle_mascot value:1`: the chapter's value of the mascot, replacing an earlier one.
class SetMascot final : public Story::Command {
public:
    Story::StringParameter mascot{*this, "", Story::Required};
    Story::IntegerParameter value{*this, "value", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@SetRelationships Hunter_love value:1`: added to the chapter's share of the relationship.
class SetRelationships final : public Story::Command {
public:
    Story::StringParameter relationship{*this, "", Story::Required};
    Story::IntegerParameter value{*this, "value", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@SetStat Tactics value:2`: added to the chapter's share of the stat, with a notice. A name that
/// is no stat (its letter case included) does nothing at all.
class SetStat final : public Story::Command {
public:
    Story::StringParameter stat{*this, "", Story::Required};
    Story::IntegerParameter value{*this, "value", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@ShowChapterTitle "Chapter One"`: the view "ChapterTitle" shows the title.
class ShowChapterTitle final : public Story::Command {
public:
    Story::LocalizableTextParameter title{*this, "", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@ShowImage iPhone`: the story's picture of that kind, until the reader closes it.
class ShowImage final : public Story::Command {
public:
    Story::StringParameter image{*this, "", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@ShowItem Keys`: the story's item of that type, alone.
class ShowItem final : public Story::Command {
public:
    Story::StringParameter item{*this, "", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@ShowPhone "Harbour wall, one hour." mode:Goblin`: a message on the phone, which stays up.
class ShowPhone final : public Story::Command {
public:
    Story::LocalizableTextParameter text{*this, "", Story::Required};
    Story::StringParameter mode{*this, "mode", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@ShowPlate "Hunter will remember that." source:Relationships`: a plate with an icon.
class ShowPlate : public Story::Command {
public:
    Story::LocalizableTextParameter text{*this, "", Story::Required};
    Story::StringParameter source{*this, "source", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
    /// The source of that name, or None with an error.
    virtual PlateShowSource ParseSource(const std::string& value);
};

/// `@ShowStatNotification Tactics value:2`: the notice "StatsNotification" shows the stat. The stat
/// is read as written, never translated.
class ShowStatNotification : public Story::Command {
public:
    Story::LocalizableTextParameter stat{*this, "", Story::Required};
    Story::IntegerParameter value{*this, "value", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
    /// The stat of that name, or None with an error.
    virtual Stats ParseStat(const std::string& value);
};

/// Adds the game's commands to the script language (once a process).
void RegisterStoryCommands();

} // namespace Verelta
