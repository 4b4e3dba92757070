/*
 * Carries out the commands of a story script: text lines, jumps and branches, variables, actors,
 * views, audio and choices. A command reads its parameters when it runs, looks up the service it
 * needs and returns a task that ends when its work does. Flow commands act on the script context
 * they were started from; Goto and Stop fall back to the script player when there is none.
 * Commands that change several things gather the tasks and wait for them together, so the changes
 * overlap in time. Choices are composed back into script text, which relies on the command names
 * registered here.
 */
#include "story/commands/BuiltInCommands.h"

#include "engine/base/Log.h"
#include "story/actors/Characters.h"
#include "story/actors/ChoiceHandlers.h"
#include "story/actors/TextPrinters.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

namespace Story {

// These names are used as text elsewhere: If looks for "endIf" with an exact comparison, and
// ComposeOnSelectScript writes @SetCustomVariable, @Goto and @Gosub. Renaming one here means
// changing it there too.
void RegisterBuiltInCommands(CommandRegistry& registry) {
    using namespace Commands;
    registry.Register<Goto>("Goto");
    registry.Register<Gosub>("Gosub");
    registry.Register<Return>("return");
    registry.Register<Stop>("stop");
    registry.Register<WaitCommand>("wait");
    registry.Register<SetCustomVariable>("SetCustomVariable", {"set"});
    registry.Register<If>("if");
    registry.Register<Else>("else");
    registry.Register<EndIf>("endIf");
    registry.Register<ModifyCharacter>("character");
    registry.Register<ModifyBackground>("background");
    registry.Register<ShowActors>("show");
    registry.Register<HideActors>("hide");
    registry.Register<ShowUI>("showUI");
    registry.Register<HideUI>("hideUI");
    registry.Register<PlayBgm>("music");
    registry.Register<StopBgm>("stopMusic");
    registry.Register<PlaySfx>("sound");
    registry.Register<StopSfx>("stopSounds");
    registry.Register<ClearChoiceHandler>("clearChoices");
    registry.Register<ProcessInput>("input");
}

// Translation comes first, so the lookup uses the text as written in the script and a translation
// can place the variables where its own grammar wants them. Values are those at the time of the
// call.
std::string LocalizableText::Resolve() const {
    auto translated = StoryEngine::GetService<LocalizationManager>().Translate(scriptName, text);
    return Interpolate(translated, StoryEngine::GetService<ICustomVariableManager>());
}

namespace Commands {
namespace {

/// Runs the tasks together and completes when all have.
Engine::Task<> All(std::vector<Engine::Task<>> tasks) { co_await Engine::WhenAll(std::move(tasks)); }

// Ids are compared across the managers in the order the services are found; if two managers hold
// the same id, the first match wins. Gives null when there is no match.
IActor* FindAnyActor(const std::string& id) {
    for (auto* manager : StoryEngine::FindAllServices<ActorManagerBase>())
        for (auto* actor : manager->GetAllActorsBase())
            if (actor->Id() == id) return actor;
    return nullptr;
}

CustomUI& FindView(const std::string& name) {
    auto* view = StoryEngine::GetService<UIManager>().GetUI(name);
    if (!view) throw ScriptError(fmt::format("there is no view \"{}\"", name));
    return *view;
}

bool HasWritten(const std::vector<WrittenParameter>& written, std::string_view name) {
    return std::any_of(written.begin(), written.end(),
                       [&](const WrittenParameter& each) { return EqualsIgnoreCase(each.name, name); });
}

} // namespace

// The text is resolved once, so the printer and the backlog get the same wording. The task ends
// after the reveal, or after the player's next continue when the command is to wait.
Engine::Task<> PrintText::ExecuteAsync(Engine::CancellationToken asyncToken) {
    auto& printers = StoryEngine::GetService<TextPrinterManager>();
    auto& input = StoryEngine::GetService<InputManager>();
    auto id = PrinterId.HasValue() ? PrinterId.Value() : printers.DefaultPrinterId();
    auto* printer = co_await printers.GetOrAddActorAsync(id);
    auto message = Text.Value().Resolve();
    printer->SetText(message, AuthorId.Value());
    if (!printer->Visible()) printer->SetVisible(true);
    // The backlog is optional and receives the whole line before the reveal starts, so skipping
    // does not affect it.
    if (auto* backlog = StoryEngine::GetService<UIManager>().GetUI<IBacklogUI>())
        backlog->AddMessage(StoryEngine::GetService<CharacterManager>().GetDisplayName(AuthorId.Value()),
                            message);
    // A tap during the reveal shows the whole line; the next one goes on.
    auto skip = Engine::CancellationSource::Linked({asyncToken});
    // The scoped connection also drops the handler when an exception leaves this method.
    Engine::ScopedConnection tapped = input.OnContinue.Connect([skip] { skip.Cancel(); });
    try {
        co_await printer->RevealTextAsync(printers.Configuration().revealDelay, skip.Token());
    } catch (const Engine::CancelledError&) {
        // The linked token is cancelled by a tap as well as by the command's own token. Only the
        // latter must end the command; a tap merely cuts the reveal short.
        if (asyncToken.IsCancelled()) throw;
    }
    // Disconnected before the wait below, so the tap that continues the story no longer reaches
    // the reveal's handler.
    tapped.Disconnect();
    // A cancelled reveal stops at its last fraction, so the rest of the line is uncovered here.
    printer->SetRevealProgress(1);
    if (ShouldWait()) co_await input.WaitForContinueAsync(asyncToken);
}

namespace {
// The route for a jump made outside a script. A target such as .Label has no script name and means
// the script being played; a target without a label starts at index 0. A negative index from
// FindLabel is reported as an error, before the player is touched.
Engine::Task<> PlayFromCode(NamedString target) {
    auto& player = StoryEngine::GetService<ScriptPlayer>();
    auto& scripts = StoryEngine::GetService<ScriptManager>();
    auto script = target.name.empty() ? nullptr : scripts.LoadScript(target.name);
    if (!script && player.PlayedScript()) script = scripts.LoadScript(player.PlayedScript()->Name());
    if (!script) throw ScriptError("there is no script to go to");
    int index = target.value ? script->FindLabel(*target.value) : 0;
    if (index < 0) throw ScriptError(fmt::format("no label \"{}\" in {}", *target.value, script->Name()));
    player.Play(script, index);
    co_return;
}
} // namespace

Engine::Task<> Goto::ExecuteAsync(Engine::CancellationToken) {
    if (Context())
        co_await Context()->GotoAsync(Path.Value());
    else
        co_await PlayFromCode(Path.Value());
}

// Unlike Goto this has no route without a context: outside a script there is no next line for
// @return to come back to.
Engine::Task<> Gosub::ExecuteAsync(Engine::CancellationToken) {
    Engine::Require(Context() != nullptr, "@Gosub runs only in a script");
    co_await Context()->GosubAsync(Path.Value());
}

Engine::Task<> Return::ExecuteAsync(Engine::CancellationToken) {
    Engine::Require(Context() != nullptr, "@return runs only in a script");
    Context()->Return();
    co_return;
}

Engine::Task<> Stop::ExecuteAsync(Engine::CancellationToken) {
    if (Context())
        Context()->Stop();
    else
        StoryEngine::GetService<ScriptPlayer>().Stop();
    co_return;
}

Engine::Task<> WaitCommand::ExecuteAsync(Engine::CancellationToken asyncToken) {
    // A negative time counts as 0, so @wait -2 does not wait for any seconds.
    co_await Engine::Delay(std::max(0.0f, Seconds.Value()), asyncToken);
}

Engine::Task<> SetCustomVariable::ExecuteAsync(Engine::CancellationToken) {
    Assign(Expression.Value(), StoryEngine::GetService<ICustomVariableManager>());
    co_return;
}

// Looks at the nameless value and stops at the first fault. Text containing a brace is passed
// over, since its final form is known only once variables are filled in.
std::vector<std::string> SetCustomVariable::Check(const std::vector<WrittenParameter>& written) const {
    for (auto& each : written)
        if (each.name.empty() && each.text.find('{') == std::string::npos)
            if (auto fault = CheckAssignments(each.text)) return {*fault};
    return {};
}

// When the condition holds, the next line simply runs. Otherwise the nextBranch links are followed
// to the first branch that applies. Take @if a>1 at 10, @else if:a>0 at 12, @else at 14 and @endIf
// at 16: with a=1 the walk stops at 12 and play goes on at 13; with a=0 it passes 12 and goes on
// at 15.
Engine::Task<> If::ExecuteAsync(Engine::CancellationToken) {
    Engine::Require(Context() != nullptr, "@if runs only in a script");
    auto& variables = StoryEngine::GetService<ICustomVariableManager>();
    auto holds = [&](const std::string& condition) {
        auto value = Evaluate(condition, variables);
        // Numbers and strings are not taken as true or false; a condition has to give a boolean.
        if (!value.IsBool())
            throw ScriptError(fmt::format("\"{}\" gives {}, not true or false", condition, value.ToText()));
        return value.AsBool();
    };
    if (holds(Condition.Text())) co_return;
    auto& script = Context()->PlayedScript();
    int branch = script.Line(Spot().lineIndex).nextBranch;
    while (branch >= 0) {
        auto& line = script.Line(branch);
        if (line.command->name == "endIf") break;
        auto condition =
            std::find_if(line.parameters.begin(), line.parameters.end(),
                         [](const WrittenParameter& each) { return EqualsIgnoreCase(each.name, "if"); });
        // An @else without if: applies unconditionally. Conditions are evaluated in order, and
        // those after the chosen branch are not evaluated.
        if (condition == line.parameters.end() || holds(condition->text)) {
            // The jump goes past the @else line itself, because running that line would skip to
            // the end of the block.
            Context()->JumpTo(branch + 1);
            co_return;
        }
        branch = line.nextBranch;
    }
    // No branch applied, so play resumes at the @endIf line, which does nothing when run.
    Context()->JumpTo(branch);
}

// Execution reads the nameless value, so an if: written here would have no say in the outcome.
// Unlike the check of @set, this one gathers the faults instead of stopping at the first.
std::vector<std::string> If::Check(const std::vector<WrittenParameter>& written) const {
    std::vector<std::string> faults;
    if (HasWritten(written, "if"))
        faults.push_back("write the condition of @if as its nameless value, not if:");
    for (auto& each : written)
        if (each.name.empty())
            if (auto fault = CheckExpression(each.text)) faults.push_back(*fault);
    return faults;
}

Engine::Task<> Else::ExecuteAsync(Engine::CancellationToken) {
    // Reached from the branch above: that branch ran, so the rest of the block is skipped.
    Engine::Require(Context() != nullptr, "@else runs only in a script");
    Context()->JumpTo(Context()->PlayedScript().Line(Spot().lineIndex).blockEnd);
    co_return;
}

// The search for a branch stops at @endIf before looking at its parameters, so a condition there
// would be ignored.
std::vector<std::string> EndIf::Check(const std::vector<WrittenParameter>& written) const {
    if (HasWritten(written, "if")) return {"@endIf takes no if:"};
    return {};
}

// Adds the character if needed, then runs the requested changes side by side over one duration.
// Appearance, position and look are left alone when not written, but visibility is always applied,
// and its default of true brings a hidden character on.
Engine::Task<> ModifyCharacter::ExecuteAsync(Engine::CancellationToken asyncToken) {
    auto* actor = co_await StoryEngine::GetService<CharacterManager>().GetOrAddActorAsync(Id.Value());
    float duration = Duration.Value();
    std::vector<Engine::Task<>> changes;
    if (Appearance.HasValue())
        changes.push_back(
            actor->ChangeAppearanceAsync(Appearance.Value(), duration, Engine::Ease::Linear, asyncToken));
    if (Position.HasValue() && !Position.Value().empty()) {
        auto& values = Position.Value();
        // Starts from the present position so that unwritten axes keep their values: pos:0.3
        // changes x alone, pos:0.3,0.5 changes x and y, and z stays.
        glm::vec3 position = actor->Position();
        position.x = values[0];
        if (values.size() > 1) position.y = values[1];
        // A character that appears now appears where it stands.
        changes.push_back(actor->ChangePositionAsync(position, actor->Visible() ? duration : 0,
                                                     Engine::Ease::Linear, asyncToken));
    }
    if (Look.HasValue())
        changes.push_back(actor->ChangeLookDirectionAsync(ParseLookDirection(Look.Value()), duration,
                                                          Engine::Ease::Linear, asyncToken));
    // Added last because the position change above asks whether the actor is visible. If this came
    // first, a newly shown character could already count as visible and slide to its place.
    changes.push_back(
        actor->ChangeVisibilityAsync(IsVisible.Value(), duration, Engine::Ease::Linear, asyncToken));
    co_await All(std::move(changes));
}

Engine::Task<> ModifyBackground::ExecuteAsync(Engine::CancellationToken asyncToken) {
    auto& backgrounds = StoryEngine::GetService<BackgroundManager>();
    auto id = Id.HasValue() ? Id.Value() : backgrounds.Configuration().defaultId;
    auto* actor = co_await backgrounds.GetOrAddActorAsync(id);
    std::vector<Engine::Task<>> changes;
    changes.push_back(
        actor->ChangeAppearanceAsync(Appearance.Value(), Duration.Value(), Engine::Ease::Linear, asyncToken));
    changes.push_back(actor->ChangeVisibilityAsync(true, Duration.Value(), Engine::Ease::Linear, asyncToken));
    co_await All(std::move(changes));
}

namespace {
// Unknown ids are treated differently by direction: hiding skips them, showing throws a
// ScriptError. The list is taken by value, so it lives in the coroutine for as long as it runs.
Engine::Task<> ChangeActors(std::vector<std::string> ids, bool visible, float duration,
                            Engine::CancellationToken token) {
    std::vector<Engine::Task<>> changes;
    for (auto& id : ids) {
        auto* actor = FindAnyActor(id);
        // An actor that never came on is hidden already; one to show must exist.
        if (!actor && !visible) continue;
        if (!actor) throw ScriptError(fmt::format("there is no actor \"{}\"", id));
        changes.push_back(actor->ChangeVisibilityAsync(visible, duration, Engine::Ease::Linear, token));
    }
    co_await All(std::move(changes));
}

// FindView throws for an unknown name, so hiding a view that does not exist is an error too,
// unlike hiding an actor.
Engine::Task<> ChangeViews(std::vector<std::string> names, bool visible, float duration,
                           Engine::CancellationToken token) {
    std::vector<Engine::Task<>> changes;
    for (auto& name : names)
        changes.push_back(FindView(name).ChangeManagedVisibilityAsync(visible, duration, token));
    co_await All(std::move(changes));
}
} // namespace

Engine::Task<> ShowActors::ExecuteAsync(Engine::CancellationToken asyncToken) {
    co_await ChangeActors(ActorIds.Value(), true, Duration.Value(), asyncToken);
}

Engine::Task<> HideActors::ExecuteAsync(Engine::CancellationToken asyncToken) {
    co_await ChangeActors(ActorIds.Value(), false, Duration.Value(), asyncToken);
}

// Without time: the duration is -1, which is passed on unchanged and leaves the view to use its
// own fade.
Engine::Task<> ShowUI::ExecuteAsync(Engine::CancellationToken asyncToken) {
    co_await ChangeViews(UINames.Value(), true, Duration.Value(), asyncToken);
}

Engine::Task<> HideUI::ExecuteAsync(Engine::CancellationToken asyncToken) {
    co_await ChangeViews(UINames.Value(), false, Duration.Value(), asyncToken);
}

// The audio commands hand no token to the audio manager, so cancelling the command is not passed
// on to a fade.
Engine::Task<> PlayBgm::ExecuteAsync(Engine::CancellationToken) {
    co_await StoryEngine::GetService<AudioManager>().PlayBgmAsync(Path.Value(), Volume.Value(),
                                                                  FadeInDuration.Value(), Loop.Value());
}

Engine::Task<> StopBgm::ExecuteAsync(Engine::CancellationToken) {
    co_await StoryEngine::GetService<AudioManager>().StopBgmAsync(FadeOutDuration.Value());
}

Engine::Task<> PlaySfx::ExecuteAsync(Engine::CancellationToken) {
    co_await StoryEngine::GetService<AudioManager>().PlaySfxAsync(Path.Value(), Volume.Value());
}

Engine::Task<> StopSfx::ExecuteAsync(Engine::CancellationToken) {
    co_await StoryEngine::GetService<AudioManager>().StopAllSfxAsync(FadeOutDuration.Value());
}

Engine::Task<> ClearChoiceHandler::ExecuteAsync(Engine::CancellationToken asyncToken) {
    auto& handlers = StoryEngine::GetService<ChoiceHandlerManager>();
    // An empty handler id counts as not given and selects the default handler.
    auto id = HandlerId.HasValue() && !HandlerId.Value().empty() ? HandlerId.Value()
                                                                 : handlers.Configuration().defaultHandlerId;
    // Uses GetActor rather than GetOrAddActorAsync: a handler that was not added has nothing to
    // clear, and clearing should not create it.
    auto* handler = handlers.GetActor(id);
    if (!handler) co_return;
    // Walks a copy, because RemoveChoice changes the handler's list and would upset a loop over
    // the list itself.
    for (auto& choice : std::vector(handler->Choices()))
        handler->RemoveChoice(choice.id);
    if (HideHandler.Value())
        co_await handler->ChangeVisibilityAsync(false, handlers.Configuration().defaultDuration,
                                                Engine::Ease::Linear, asyncToken);
}

Engine::Task<> ProcessInput::ExecuteAsync(Engine::CancellationToken) {
    StoryEngine::GetService<InputManager>().SetProcessInput(InputEnabled.Value());
    co_return;
}

// The assignment comes before the jump so that it takes effect before play leaves. For set:gold-=5
// and goto:.Shop the result is "@SetCustomVariable gold-=5", a line break and "@Goto .Shop".
std::string AddChoice::ComposeOnSelectScript() const {
    std::string script;
    if (SetExpression.HasValue())
        script += fmt::format("{}{} {}\n", "@", "SetCustomVariable", SetExpression.Value());
    auto jump = [](const char* command, const NamedString& target) {
        std::string line = std::string(command) + target.name;
        // The dot is written only with a label, so a target that is just a script name stays bare.
        if (target.value) line += "." + *target.value;
        return line + "\n";
    };
    // When both targets are written, goto wins and gosub is dropped.
    if (GotoPath.HasValue())
        script += jump("@Goto ", GotoPath.Value());
    else if (GosubPath.HasValue())
        script += jump("@Gosub ", GosubPath.Value());
    if (ScriptLines.HasValue()) {
        for (auto& line : ScriptLines.Value()) {
            // Spaces and tabs around a line are cut: "  @stop  " has first 2 and last 6, so 5
            // characters are kept. A blank line stays as an empty one.
            auto first = line.find_first_not_of(" \t");
            auto last = line.find_last_not_of(" \t");
            script +=
                (first == std::string::npos ? std::string() : line.substr(first, last - first + 1)) + "\n";
        }
    }
    // Removes the final line break and outer blank space; a script with nothing else in it becomes
    // an empty string.
    auto first = script.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    return script.substr(first, script.find_last_not_of(" \t\r\n") - first + 1);
}

ChoiceState AddChoice::BuildChoiceState(int price, bool isUnlocked, std::string identifier) const {
    std::optional<glm::vec2> position;
    // Without pos: the position stays unset, which differs from 0,0. A single value fills x and
    // leaves y at 0, so pos:100 gives 100,0.
    if (ButtonPosition.HasValue()) {
        auto& values = ButtonPosition.Value();
        position = glm::vec2(!values.empty() ? values[0] : 0, values.size() > 1 ? values[1] : 0);
    }
    // Automatic play is turned off when the choice has a jump of its own, whatever play: says.
    bool autoPlay = AutoPlay.Value() && !GotoPath.HasValue() && !GosubPath.HasValue();
    return ChoiceState(ChoiceSummary.Value(), ButtonPath.Value(), position, ComposeOnSelectScript(), autoPlay,
                       price, isUnlocked, std::move(identifier));
}

Engine::Task<IChoiceHandlerActor*> AddChoice::GetHandlerAsync(Engine::CancellationToken asyncToken) {
    auto& handlers = StoryEngine::GetService<ChoiceHandlerManager>();
    auto id = HandlerId.HasValue() ? HandlerId.Value() : handlers.Configuration().defaultHandlerId;
    auto* handler = co_await handlers.GetOrAddActorAsync(id);
    // Adding the handler takes no token, so a cancellation that came during that wait is noticed
    // here, before a choice is added.
    asyncToken.ThrowIfCancelled();
    co_return handler;
}

// A visible handler is left as it is, as is a hidden one with show:false. The fade is started and
// let go, so its errors and its end do not reach the command.
void AddChoice::RevealHandler(IChoiceHandlerActor& handler, Engine::CancellationToken asyncToken) {
    if (handler.Visible() || !ShowHandler.Value()) return;
    auto& handlers = StoryEngine::GetService<ChoiceHandlerManager>();
    float duration = Duration.HasValue() ? Duration.Value() : handlers.Configuration().defaultDuration;
    Engine::Forget(handler.ChangeVisibilityAsync(true, duration, Engine::Ease::Linear, asyncToken));
}

// The choice is added while the handler may still be fading in, and the command ends without
// waiting for the player to pick.
Engine::Task<> AddChoice::ExecuteAsync(Engine::CancellationToken asyncToken) {
    auto* handler = co_await GetHandlerAsync(asyncToken);
    RevealHandler(*handler, asyncToken);
    handler->AddChoice(BuildChoiceState(0, true, ""));
}

} // namespace Commands
} // namespace Story
