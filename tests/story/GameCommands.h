#pragma once

// Stand-ins for the commands that the game adds to the script language, with the same parameters,
// so that the game's own scripts can be read here. Each records that it ran.

#include "story/commands/BuiltInCommands.h"

#include <string>
#include <vector>

namespace StoryTesting {

/// What the stand-ins ran, in order: "Story0:12 Tactics 1".
std::vector<std::string>& GameCommandLog();
/// The jump targets of the items that the story laid out and nobody has picked yet.
std::vector<std::string>& LaidOutItems();

/// Waits, then clears the choices that are left, as the game's timer does.
struct CreateChoiceTimer final : Story::Command {
    Story::IntegerParameter seconds{*this, "", Story::Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken) override;
    bool ForceWait() const override { return true; }
};
struct Introduce final : Story::Command {
    Story::StringParameter character{*this, ""};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken) override;
};
struct OpenWardrobe final : Story::Command {
    Story::StringParameter view{*this, ""};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken) override;
    bool ForceWait() const override { return true; }
};
struct SelectItem final : Story::Command {
    Story::StringParameter item{*this, "", Story::Required};
    Story::NamedStringParameter gotoPath{*this, "goto", Story::Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken) override;
    bool ForceWait() const override { return true; }
};
/// SetStat, SetRelationships and SetMascot share their parameters; each adds to its variable.
struct SetValue final : Story::Command {
    Story::StringParameter name{*this, "", Story::Required};
    Story::IntegerParameter value{*this, "value", Story::Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken) override;
};
struct ShowLocalized final : Story::Command {
    Story::LocalizableTextParameter text{*this, "", Story::Required};
    Story::StringParameter source{*this, "source"};
    Story::StringParameter mode{*this, "mode"};
    Story::IntegerParameter value{*this, "value"};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken) override;
};
struct ShowNamed final : Story::Command {
    Story::StringParameter name{*this, "", Story::Required};
    Story::StringParameter mode{*this, "mode"};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken) override;
};
/// The game's priced choice, here with the engine's own record.
struct Choice final : Story::Commands::AddChoice {};

/// Registers the stand-ins under the game's names (once a process).
void RegisterGameCommands();

} // namespace StoryTesting
