#pragma once

#include "story/commands/Command.h"
#include "story/script/Script.h"

namespace Story {

struct ChoiceState;
class IChoiceHandlerActor;

void RegisterBuiltInCommands(CommandRegistry& registry);

namespace Commands {

/// A command that checks more of its line than its parameters' kinds when the script is read.
class CheckedCommand : public Command {
public:
    /// What is wrong with the written parameters, if anything.
    virtual std::vector<std::string> Check(const std::vector<WrittenParameter>& written) const = 0;
};

/// A text line: the speaker's (optional) words in a printer; waits for a tap.
class PrintText final : public Command {
public:
    LocalizableTextParameter Text{*this, "", Required};
    StringParameter AuthorId{*this, "author"};
    StringParameter PrinterId{*this, "printer"};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@Goto Script.Label`, `@Goto .Label`: goes on at the target. It resets nothing.
class Goto final : public Command {
public:
    NamedStringParameter Path{*this, "", Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@Gosub .Label`: goes to the target; its `@return` comes back to the next line.
class Gosub final : public Command {
public:
    NamedStringParameter Path{*this, "", Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

class Return final : public Command {
public:
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// Ends "playing" and keeps the played line; cancels nothing.
class Stop final : public Command {
public:
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@wait 1.5`: seconds of game time.
class WaitCommand final : public Command {
public:
    DecimalParameter Seconds{*this, "", Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@set a=1;b+=2` (also `@SetCustomVariable`).
class SetCustomVariable final : public CheckedCommand {
public:
    StringParameter Expression{*this, "", Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
    std::vector<std::string> Check(const std::vector<WrittenParameter>& written) const override;
};

/// `@if condition` … `@else` (or `@else if:condition`) … `@endIf`.
class If final : public CheckedCommand {
public:
    StringParameter Condition{*this, "", Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
    std::vector<std::string> Check(const std::vector<WrittenParameter>& written) const override;
};

class Else final : public Command {
public:
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

class EndIf final : public CheckedCommand {
public:
    Engine::Task<> ExecuteAsync(Engine::CancellationToken) override { co_return; }
    std::vector<std::string> Check(const std::vector<WrittenParameter>& written) const override;
};

/// `@character Tom appearance:smile pos:0.3 look:left visible:false time:0.5`: adds the
/// character when needed and changes it.
class ModifyCharacter final : public Command {
public:
    StringParameter Id{*this, "", Required};
    StringParameter Appearance{*this, "appearance", Aliases{"pose"}};
    DecimalListParameter Position{*this, "pos", Aliases{"position"}};
    StringParameter Look{*this, "look"};
    BooleanParameter IsVisible{*this, "visible", true};
    DecimalParameter Duration{*this, "time", 0.35f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@background Cellar`: the main background (or `id:`) shows that picture.
class ModifyBackground final : public Command {
public:
    StringParameter Appearance{*this, "", Required};
    StringParameter Id{*this, "id"};
    DecimalParameter Duration{*this, "time", 0.35f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@show Tom,Hunter` and `@hide Maren`: actors of any kind by id.
class ShowActors final : public Command {
public:
    StringListParameter ActorIds{*this, "", Required};
    DecimalParameter Duration{*this, "time", 0.35f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

class HideActors final : public Command {
public:
    StringListParameter ActorIds{*this, "", Required};
    DecimalParameter Duration{*this, "time", 0.35f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@showUI FinishMenu`: custom views by name, with their fade (or `time:`).
class ShowUI final : public Command {
public:
    StringListParameter UINames{*this, "", Required};
    DecimalParameter Duration{*this, "time", -1.0f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

class HideUI final : public Command {
public:
    StringListParameter UINames{*this, "", Required};
    DecimalParameter Duration{*this, "time", -1.0f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@music story volume:0.8 loop:true fade:1`.
class PlayBgm final : public Command {
public:
    StringParameter Path{*this, "", Required};
    DecimalParameter Volume{*this, "volume", 1.0f};
    BooleanParameter Loop{*this, "loop", true};
    DecimalParameter FadeInDuration{*this, "fade", Aliases{"time"}, 0.0f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

class StopBgm final : public Command {
public:
    DecimalParameter FadeOutDuration{*this, "fade", Aliases{"time"}, 0.35f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@sound bell volume:0.5`.
class PlaySfx final : public Command {
public:
    StringParameter Path{*this, "", Required};
    DecimalParameter Volume{*this, "volume", 1.0f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

class StopSfx final : public Command {
public:
    DecimalParameter FadeOutDuration{*this, "fade", Aliases{"time"}, 0.0f};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@clearChoices`: removes the pending choices of a handler (the default one) and hides it.
class ClearChoiceHandler final : public Command {
public:
    StringParameter HandlerId{*this, ""};
    BooleanParameter HideHandler{*this, "hide", true};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// `@input false`: whether taps advance the story.
class ProcessInput final : public Command {
public:
    BooleanParameter InputEnabled{*this, "", Required};
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// Offers a choice to a choice handler. The game registers its own script command over it; this
/// one gives every record price 0, unlocked, and no identifier.
class AddChoice : public Command {
public:
    LocalizableTextParameter ChoiceSummary{*this, ""};
    StringParameter ButtonPath{*this, "button"};
    DecimalListParameter ButtonPosition{*this, "pos", Aliases{"position"}};
    StringParameter HandlerId{*this, "handler"};
    NamedStringParameter GotoPath{*this, "goto"};
    NamedStringParameter GosubPath{*this, "gosub"};
    StringParameter SetExpression{*this, "set"};
    StringListParameter ScriptLines{*this, "do"};
    BooleanParameter AutoPlay{*this, "play", true};
    BooleanParameter ShowHandler{*this, "show", true};
    DecimalParameter Duration{*this, "time"};
    IntegerParameter Price{*this, "price"};
    StringParameter Identifier{*this, "id"};
    BooleanParameter IsUnlocked{*this, "IsUnlocked"};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;

protected:
    /// The script that runs when the choice is picked: its assignment, jump and lines.
    std::string ComposeOnSelectScript() const;
    /// The record, with the price, unlock flag and identifier given.
    ChoiceState BuildChoiceState(int price, bool isUnlocked, std::string identifier) const;
    /// Gets or adds the handler; completes once it is there, and fails when the command was
    /// cancelled meanwhile.
    Engine::Task<IChoiceHandlerActor*> GetHandlerAsync(Engine::CancellationToken asyncToken);
    /// Starts showing a hidden handler when the line asks for it, without waiting.
    void RevealHandler(IChoiceHandlerActor& handler, Engine::CancellationToken asyncToken);
};

} // namespace Commands
} // namespace Story
