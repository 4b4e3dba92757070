/*
 * Loads scripts and steps through them: one main script at a time, with transient ones beside it.
 * A run creates a command for each playable line and waits on ExecuteCommand; commands steer it
 * through its PlaybackContext by leaving a jump, a redirect or a stop, which the loops read once
 * the line is done. The main run is owned through `generation`: EndMain raises it, and a RunMain
 * that holds an older number leaves without touching the player's fields. SaveServiceState writes
 * playedIndex, the call stack and the transients, so these have to be right whenever a run waits.
 */
#include "story/playback/ScriptPlayer.h"

#include "engine/assets/Assets.h"
#include "engine/base/Log.h"
#include "story/commands/BuiltInCommands.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"
#include "story/state/StateManager.h"

namespace Story {

ScriptManager::ScriptManager() : configuration(StoryEngine::GetConfiguration<ScriptsConfiguration>()) {}

bool ScriptManager::ScriptExists(const std::string& name) const {
    return scripts.contains(name) ||
           Engine::Assets::Current().Exists(fmt::format("{}/{}.story", configuration.scriptsFolder, name));
}

// Returns the cached script, or reads and parses it and then loads the scripts it jumps to, and so
// on down the chain. A broken jump in a reached script thus surfaces when the first script is
// loaded, not when the jump runs.
std::shared_ptr<Script> ScriptManager::LoadScript(const std::string& name) {
    if (auto found = scripts.find(name); found != scripts.end()) return found->second;
    auto key = fmt::format("{}/{}.story", configuration.scriptsFolder, name);
    if (!Engine::Assets::Current().Exists(key))
        throw ScriptError(fmt::format("There is no script \"{}\" ({} is missing)", name, key));
    auto script = ParseScript(name, Engine::Assets::Current().ReadText(key));
    // Kept before its jumps are followed, so that scripts that jump into each other load once.
    scripts[name] = script;
    std::vector<std::string> faults;
    for (auto& target : script->ExternalTargets()) {
        auto place = fmt::format("{}.story:{}", name, target.lineNumber);
        if (!ScriptExists(target.script)) {
            faults.push_back(fmt::format("{}: there is no script \"{}\"", place, target.script));
            continue;
        }
        try {
            auto other = LoadScript(target.script);
            if (!target.label.empty() && other->FindLabel(target.label) < 0)
                faults.push_back(
                    fmt::format("{}: no label \"{}\" in {}", place, target.label, target.script));
        } catch (const ScriptError& error) {
            faults.push_back(fmt::format("{}: {} cannot be read:\n{}", place, target.script, error.what()));
        }
    }
    if (!faults.empty()) {
        // Out of the cache again, so that a later call reads the file anew instead of returning a
        // script whose jumps are broken.
        scripts.erase(name);
        std::string message;
        for (auto& fault : faults)
            message += (message.empty() ? "" : "\n") + fault;
        throw ScriptError(message);
    }
    return script;
}

namespace {

// A place in a script as a save holds it: SpotOf turns a line index into a label and an offset,
// and IndexOf turns them back into an index in the script as it is loaded then.
struct SavedSpot {
    std::string script;
    LabelSpot spot;
};

void to_json(nlohmann::json& json, const SavedSpot& saved) {
    json = {{"script", saved.script}, {"label", saved.spot.label}, {"offset", saved.spot.offset}};
}
void from_json(const nlohmann::json& json, SavedSpot& saved) {
    saved.script = json.at("script").get<std::string>();
    saved.spot.label = json.at("label").get<std::string>();
    saved.spot.offset = json.at("offset").get<int>();
}

// Holds the whole text next to a plain line index, since a transient's text is parsed again from
// the save and not from a script file. `redirect` is where the main script goes once this
// transient ends.
struct SavedTransient {
    std::string name;
    std::string text;
    int index = 0;
    bool resumeMain = false;
    std::optional<SavedSpot> redirect;
};

void to_json(nlohmann::json& json, const SavedTransient& saved) {
    json = {
        {"name", saved.name}, {"text", saved.text}, {"index", saved.index}, {"resumeMain", saved.resumeMain}};
    if (saved.redirect) json["redirect"] = *saved.redirect;
}
void from_json(const nlohmann::json& json, SavedTransient& saved) {
    saved.name = json.at("name").get<std::string>();
    saved.text = json.at("text").get<std::string>();
    saved.index = json.at("index").get<int>();
    saved.resumeMain = json.value("resumeMain", false);
    if (json.contains("redirect")) saved.redirect = json["redirect"].get<SavedSpot>();
}

struct PlayerState {
    static constexpr const char* StateName = "Story::ScriptPlayer";
    std::optional<SavedSpot> played;
    std::optional<SavedSpot> resume;
    bool playing = false;
    std::vector<SavedSpot> callStack;
    std::vector<SavedTransient> transients;
};

void to_json(nlohmann::json& json, const PlayerState& state) {
    json = {{"playing", state.playing}, {"callStack", state.callStack}, {"transients", state.transients}};
    if (state.played) json["played"] = *state.played;
    if (state.resume) json["resume"] = *state.resume;
}
void from_json(const nlohmann::json& json, PlayerState& state) {
    state.playing = json.at("playing").get<bool>();
    state.callStack = json.at("callStack").get<std::vector<SavedSpot>>();
    state.transients = json.at("transients").get<std::vector<SavedTransient>>();
    if (json.contains("played")) state.played = json["played"].get<SavedSpot>();
    if (json.contains("resume")) state.resume = json["resume"].get<SavedSpot>();
}

ScriptManager& Scripts() { return StoryEngine::GetService<ScriptManager>(); }

/// The line to go on at for a jump target within `script` (or another script by name).
std::pair<std::shared_ptr<Script>, int> ResolveTarget(const NamedString& target,
                                                      std::shared_ptr<Script> script) {
    // An empty name means the given script, so `.Start` only looks up a label there. The script's
    // own name spares the load.
    if (!target.name.empty() && (!script || target.name != script->Name()))
        script = Scripts().LoadScript(target.name);
    if (!script) throw ScriptError("there is no main script to jump in");
    if (!target.value || target.value->empty()) return {script, 0};
    int index = script->FindLabel(*target.value);
    if (index < 0) throw ScriptError(fmt::format("no label \"{}\" in {}", *target.value, script->Name()));
    return {script, index};
}

} // namespace

// The context of the main script's commands. Jumps and stops are only noted here: RunMain applies
// them after the command has ended, so PlayedScript and PlayedIndex keep naming the running line
// meanwhile.
class ScriptPlayer::MainRun final : public PlaybackContext {
public:
    MainRun(ScriptPlayer& player, std::shared_ptr<Script> script, int index)
        : player(player), script(std::move(script)), index(index) {}

    const Script& PlayedScript() const override { return *script; }
    int PlayedIndex() const override { return index; }
    bool IsTransient() const override { return false; }

    Engine::Task<> GotoAsync(NamedString target) override {
        jump = ResolveTarget(target, script);
        co_return;
    }
    Engine::Task<> GosubAsync(NamedString target) override {
        // Resolved first, so that a missing script or label throws before the call stack has
        // changed.
        auto resolved = ResolveTarget(target, script);
        if (static_cast<int>(player.callStack.size()) >= player.configuration.maxGosubDepth)
            throw ScriptError(fmt::format("@Gosub nests deeper than {} calls: endless recursion?",
                                          player.configuration.maxGosubDepth));
        // The frame names the line after the call: a @Gosub at index 7 pushes 8, and @return goes
        // there. `index` has not moved yet, as RunMain has not applied the jump.
        player.callStack.push_back({script->Name(), index + 1});
        jump = resolved;
        co_return;
    }
    void Return() override {
        if (player.callStack.empty()) throw ScriptError("@return without @Gosub");
        auto frame = player.callStack.back();
        player.callStack.pop_back();
        jump = {frame.script == script->Name() ? script : Scripts().LoadScript(frame.script), frame.index};
    }
    void Stop() override { stop = true; }
    void JumpTo(int lineIndex) override { jump = {script, lineIndex}; }

    ScriptPlayer& player;
    std::shared_ptr<Script> script;
    int index;
    std::optional<std::pair<std::shared_ptr<Script>, int>> jump;
    bool stop = false;
};

// The context of a transient's commands. JumpTo moves within the transient's own lines, while
// GotoAsync and GosubAsync aim at the main script: they end it at once and leave a redirect, which
// RunTransient follows only after the transient's own loop has ended.
class ScriptPlayer::TransientRun final : public PlaybackContext {
public:
    TransientRun(ScriptPlayer& player, std::string name, std::string text, std::shared_ptr<Script> script,
                 TransientOptions options)
        : player(player), name(std::move(name)), text(std::move(text)), script(std::move(script)),
          options(options) {}

    const Script& PlayedScript() const override { return *script; }
    int PlayedIndex() const override { return index; }
    bool IsTransient() const override { return true; }

    Engine::Task<> GotoAsync(NamedString target) override {
        auto [targetScript, targetIndex] = ResolveTarget(target, player.script);
        redirect = Frame{targetScript->Name(), targetIndex};
        player.EndMain(true);
        co_return;
    }
    Engine::Task<> GosubAsync(NamedString target) override {
        auto [targetScript, targetIndex] = ResolveTarget(target, player.script);
        if (static_cast<int>(player.callStack.size()) >= player.configuration.maxGosubDepth)
            throw ScriptError("@Gosub nests too deeply: endless recursion?");
        Engine::Require(player.script != nullptr, "@Gosub in {} needs a main script", name);
        player.callStack.push_back({player.script->Name(), player.playedIndex + 1});
        redirect = Frame{targetScript->Name(), targetIndex};
        player.EndMain(true);
        co_return;
    }
    void Return() override { throw ScriptError("@return in a transient script"); }
    void Stop() override {
        stop = true;
        // Without cancelling: the main command in progress may finish, and RunMain then leaves
        // because the generation has changed.
        player.EndMain(false);
    }
    void JumpTo(int lineIndex) override { jump = lineIndex; }

    ScriptPlayer& player;
    std::string name, text;
    std::shared_ptr<Script> script;
    TransientOptions options;
    int index = 0;
    std::optional<int> jump;
    bool stop = false;
    std::optional<Frame> redirect;
    Engine::CancellationSource cancel;
};

ScriptPlayer::ScriptPlayer() : configuration(StoryEngine::GetConfiguration<ScriptsConfiguration>()) {}

ScriptPlayer::~ScriptPlayer() = default;

// Reports progress 0, then 0.5 if there were pictures to load, then 1. The script that was playing
// goes on until Play is called, so a missing script or label throws without having ended it.
Engine::Task<> ScriptPlayer::PreloadAndPlayAsync(std::string scriptName, int startLineIndex,
                                                 std::string label) {
    OnPreloadProgress.Raise(0);
    auto played = Scripts().LoadScript(scriptName);
    // Pictures that the script shows are decoded ahead, so that they appear without a pause. Only
    // the first one holds up the start; the others decode behind it while the opening is read, and
    // a background that is shown before its picture is ready waits for that same decode.
    std::vector<std::string> pictures;
    auto& backgrounds = StoryEngine::GetConfiguration<BackgroundsConfiguration>();
    for (int i = 0; i < played->LineCount(); ++i) {
        auto& line = played->Line(i);
        if (line.kind != ScriptLine::Kind::Command ||
            *line.command->type != typeid(Commands::ModifyBackground))
            continue;
        for (auto& written : line.parameters)
            if (written.name.empty() && written.text.find('{') == std::string::npos) {
                auto key = backgrounds.defaultMetadata.pathPrefix + "/" + written.text;
                if (std::find(pictures.begin(), pictures.end(), key) == pictures.end())
                    pictures.push_back(key);
            }
    }
    if (!pictures.empty()) {
        auto& assets = Engine::Assets::Current();
        auto first = assets.LoadSprite(pictures.front());
        for (std::size_t i = 1; i < pictures.size(); ++i)
            Engine::Forget(assets.LoadSprite(pictures[i]));
        try {
            co_await std::move(first);
        } catch (const Engine::CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            Engine::Log::Warning("{}.story: {}", scriptName, error.what());
        }
        OnPreloadProgress.Raise(0.5f);
    }
    int start = startLineIndex;
    if (!label.empty()) {
        start = played->FindLabel(label);
        if (start < 0) throw ScriptError(fmt::format("no label \"{}\" in {}", label, scriptName));
    }
    OnPreloadProgress.Raise(1);
    Play(played, start);
}

void ScriptPlayer::Play(int startLineIndex) {
    Engine::Require(script != nullptr, "Nothing to play: no script was played before");
    Play(script, startLineIndex);
}

void ScriptPlayer::Play(std::shared_ptr<Script> played, int startLineIndex) {
    Engine::Require(played != nullptr, "Playing no script");
    // An index equal to LineCount is allowed and ends the run at once. It occurs when playing on
    // past the last line: after index 9 of 10 lines, ResumeAfterTransient asks for 10.
    Engine::Require(startLineIndex >= 0 && startLineIndex <= played->LineCount(), "{} has no line {}",
                    played->Name(), startLineIndex);
    StartMain(std::move(played), startLineIndex);
}

void ScriptPlayer::StartMain(std::shared_ptr<Script> played, int index) {
    // EndMain comes first: it raises the generation handed to RunMain below and puts a fresh
    // mainCancel in place, from which the new run takes its token. The call stack stays, as a
    // transient's @Gosub may have pushed the frame to return to.
    EndMain(true);
    script = played;
    playedIndex = index;
    playing = true;
    waiting = false;
    tasks.Add(RunMain(generation, played, index));
}

// Disowns the current main run. With `cancel` its commands are cancelled as well; the source is
// then replaced, because a cancelled one cannot serve the next run.
void ScriptPlayer::EndMain(bool cancel) {
    ++generation;
    if (cancel) {
        mainCancel.Cancel();
        mainCancel = Engine::CancellationSource();
    }
    playing = false;
    waiting = false;
}

// Counts the lines of the main script and of all transients together, per scheduler frame. With a
// limit of 3, the fourth line in one frame returns false; a new frame starts counting from 0.
bool ScriptPlayer::CheckLoop(const CommandSpot& spot) {
    auto frame = Engine::Scheduler::Current().FrameCount();
    if (frame != loopFrame) {
        loopFrame = frame;
        linesThisFrame = 0;
    }
    if (++linesThisFrame <= configuration.maxLinesWithoutWait) return true;
    Engine::Log::Error("{}: {} lines ran without any wait: a loop that never waits is stopped",
                       spot.Location(), configuration.maxLinesWithoutWait);
    return false;
}

Engine::Task<> ScriptPlayer::RunMain(std::uint64_t runGeneration, std::shared_ptr<Script> played, int index) {
    auto token = mainCancel.Token();
    // The first line runs a frame later, so no command starts inside StartMain.
    // LoadServiceStateAsync can therefore put back the transients after it has started the main
    // run.
    co_await Engine::NextFrame(token);
    MainRun run(*this, played, index);
    auto& stateManager = StoryEngine::GetService<StateManager>();
    while (generation == runGeneration) {
        if (run.index >= run.script->LineCount()) {
            // Steps back onto the last line, as the index is now past it: 10 lines leave 9, and an
            // empty script leaves 0.
            playedIndex = std::max(0, run.index - 1);
            EndMain(false);
            OnSettled.Raise();
            co_return;
        }
        auto& line = run.script->Line(run.index);
        if (!line.Playable()) {
            ++run.index;
            playedIndex = run.index;
            continue;
        }
        if (!CheckLoop({run.script->Name(), run.index, line.lineNumber})) {
            Stop();
            co_return;
        }
        // Set before the snapshot, so that a state saved now or while the command waits names this
        // line.
        playedIndex = run.index;
        waiting = true;
        if (line.kind == ScriptLine::Kind::Text) stateManager.PushRollbackSnapshot();
        auto execution = ExecuteCommand(run.script->CreateCommand(run.index), &run, token);
        // A line that did not end within its start holds the script until the reader or time moves it.
        if (!execution.IsCompleted() && generation == runGeneration) OnSettled.Raise();
        co_await std::move(execution);
        // During the wait another run may have taken over `playing`, `waiting` and playedIndex.
        // They are then no longer this run's to change, so it leaves first.
        if (generation != runGeneration) co_return;
        waiting = false;
        if (run.stop) {
            EndMain(false);
            OnSettled.Raise();
            co_return;
        }
        if (run.jump) {
            // `script` follows the jump too, since saves and the jumps of transients read it and
            // not the run.
            script = run.jump->first;
            run.script = run.jump->first;
            run.index = run.jump->second;
            run.jump.reset();
        } else {
            ++run.index;
        }
        // Between lines the spot to resume at is the next one.
        playedIndex = run.index;
        run.stop = false;
    }
}

// Runs one line and logs its failures, so that a bad expression or a failing command costs that
// line and the script goes on. Cancellation of an awaited command is passed on to the loop that
// waits.
Engine::Task<> ScriptPlayer::ExecuteCommand(std::unique_ptr<Command> command, PlaybackContext* context,
                                            Engine::CancellationToken token) {
    command->SetContext(context);
    auto& variables = StoryEngine::GetService<ICustomVariableManager>();
    try {
        bool branch = dynamic_cast<Commands::Else*>(command.get()) != nullptr;
        // An Else goes on without its `if:` being evaluated here. For other commands the condition
        // comes before the parameters are resolved, so a skipped line evaluates none of their
        // expressions.
        if (!branch && !command->ShouldExecute(variables)) co_return;
        for (auto* parameter : command->Parameters())
            parameter->Resolve(variables);
    } catch (const std::exception& error) {
        Engine::Log::Error("{}: {}", command->Spot().Location(), error.what());
        co_return;
    }
    // Captures nothing: a coroutine does not keep its lambda's captures alive, but its parameters
    // are moved into its frame. The command thus lives until its execution ends, even when nobody
    // waits for it.
    auto run = [](std::unique_ptr<Command> owned, ScriptPlayer* self,
                  Engine::CancellationToken runToken) -> Engine::Task<> {
        self->OnCommandExecutionStart.Raise(*owned);
        try {
            co_await owned->ExecuteAsync(runToken);
        } catch (const Engine::CancelledError&) {
            throw;
        } catch (const std::exception& error) {
            Engine::Log::Error("{}: {}", owned->Spot().Location(), error.what());
        }
    };
    // Must follow Resolve, since `wait:` can be an expression too.
    if (command->ShouldWait()) {
        co_await run(std::move(command), this, token);
    } else {
        auto background = run(std::move(command), this, token);
        // A cancelled command that nobody waits for ends quietly.
        if (!background.IsCompleted())
            tasks.Add(std::move(background));
        else if (background.IsCancelled())
            (void)background.Exception();
    }
}

void ScriptPlayer::Stop() {
    EndMain(true);
    // Walks a copy: cancelling may end a transient within the call, and its Remove guard then
    // erases it from the list.
    for (auto& transient : std::vector(transients))
        transient->cancel.Cancel();
}

Engine::Task<> ScriptPlayer::PlayTransient(std::string name, std::string text,
                                           Engine::CancellationToken token, TransientOptions options) {
    auto parsed = ParseScript(name, text, CommandRegistry::Global(), true);
    auto run = std::make_shared<TransientRun>(*this, name, text, parsed, options);
    // Ties the caller's token to the run's own source, which Stop cancels directly, so either one
    // ends the transient. The registration has to be held as long as the run goes on.
    auto registration = token.Register([run] { run->cancel.Cancel(); });
    transients.push_back(run);
    co_await RunTransient(run, 0);
}

Engine::Task<> ScriptPlayer::RunTransient(std::shared_ptr<TransientRun> run, int index) {
    struct Remove {
        ScriptPlayer& player;
        std::shared_ptr<TransientRun> run;
        ~Remove() { std::erase(player.transients, run); }
    } remove{*this, run};
    run->index = index;
    auto token = run->cancel.Token();
    while (run->index < run->script->LineCount() && !run->stop) {
        token.ThrowIfCancelled();
        auto& line = run->script->Line(run->index);
        if (!line.Playable()) {
            ++run->index;
            continue;
        }
        if (!CheckLoop({run->name, run->index, line.lineNumber, false})) {
            // Stop cancels this run too. The throw then leaves without reaching
            // ResumeAfterTransient, so neither a redirect nor resumeMainWhenDone starts the main
            // script again.
            Stop();
            throw Engine::CancelledError();
        }
        co_await ExecuteCommand(run->script->CreateCommand(run->index), run.get(), token);
        // A command may end normally although its run was cancelled meanwhile. Without this check
        // the index would move on and, after the last line, the main script could be started.
        token.ThrowIfCancelled();
        if (run->jump) {
            run->index = *run->jump;
            run->jump.reset();
        } else {
            ++run->index;
        }
    }
    ResumeAfterTransient(run->redirect, run->options.resumeMainWhenDone);
}

// A redirect comes first and replaces even a main script that is playing. Otherwise resumeMain
// only wakes an idle one, at the line after the last played: 4 gives 5.
void ScriptPlayer::ResumeAfterTransient(const std::optional<Frame>& redirect, bool resumeMain) {
    if (redirect) {
        StartMain(Scripts().LoadScript(redirect->script), redirect->index);
    } else if (resumeMain && !playing && script) {
        Play(playedIndex + 1);
    }
}

void ScriptPlayer::ResetService() {
    Stop();
    script.reset();
    playedIndex = 0;
    callStack.clear();
}

void ScriptPlayer::DestroyService() {
    Stop();
    // The tasks still held work on this player through a bare pointer, so they must not outlive
    // it.
    tasks.KillAll();
}

void ScriptPlayer::SaveServiceState(GameStateMap& map) {
    PlayerState state;
    auto spotOf = [](const Script& of, int index) { return SavedSpot{of.Name(), of.SpotOf(index)}; };
    if (script) {
        // `played` is written whenever there is a script, `resume` only while it plays: a stopped
        // script keeps its line but does not start by itself after loading.
        state.played = spotOf(*script, playedIndex);
        state.playing = playing;
        if (playing) state.resume = spotOf(*script, playedIndex);
    }
    for (auto& frame : callStack)
        state.callStack.push_back({frame.script, Scripts().LoadScript(frame.script)->SpotOf(frame.index)});
    for (auto& run : transients) {
        SavedTransient saved{run->name, run->text, run->index, run->options.resumeMainWhenDone, std::nullopt};
        if (run->redirect)
            saved.redirect =
                SavedSpot{run->redirect->script,
                          Scripts().LoadScript(run->redirect->script)->SpotOf(run->redirect->index)};
        state.transients.push_back(std::move(saved));
    }
    map.SetState(state);
}

Engine::Task<> ScriptPlayer::LoadServiceStateAsync(GameStateMap& map) {
    ResetService();
    auto state = map.GetState<PlayerState>();
    if (!state) co_return;
    auto resolve = [](const SavedSpot& saved) {
        auto found = Scripts().LoadScript(saved.script);
        return std::make_pair(found, found->IndexOf(saved.spot));
    };
    // Everything is resolved before anything starts, so that a slot that no longer fits fails whole.
    std::optional<std::pair<std::shared_ptr<Script>, int>> played, resume;
    if (state->played) played = resolve(*state->played);
    if (state->resume) resume = resolve(*state->resume);
    std::vector<Frame> frames;
    for (auto& saved : state->callStack) {
        auto [found, index] = resolve(saved);
        frames.push_back({found->Name(), index});
    }
    std::vector<std::pair<std::shared_ptr<TransientRun>, int>> runs;
    for (auto& saved : state->transients) {
        auto parsed = ParseScript(saved.name, saved.text, CommandRegistry::Global(), true);
        // An index equal to LineCount is accepted: the loop then has no line to run and goes
        // straight to the redirect or to resuming the main script.
        if (saved.index < 0 || saved.index > parsed->LineCount())
            throw ScriptError(fmt::format("{} has no line {}", saved.name, saved.index));
        auto run = std::make_shared<TransientRun>(*this, saved.name, saved.text, parsed,
                                                  TransientOptions{saved.resumeMain});
        if (saved.redirect) {
            auto [found, index] = resolve(*saved.redirect);
            run->redirect = Frame{found->Name(), index};
        }
        runs.emplace_back(run, saved.index);
    }
    // In place before StartMain, which leaves it alone; the first restored command may already be
    // a @return.
    callStack = std::move(frames);
    if (played) {
        // Needed even when nothing plays: Play with just an index and ResumeAfterTransient go on
        // from these.
        script = played->first;
        playedIndex = played->second;
    }
    if (state->playing && resume) StartMain(resume->first, resume->second);
    for (auto& [run, index] : runs) {
        // Listed at once, so that a Stop in the frame before the run wakes can reach it.
        transients.push_back(run);
        // Like the main script, a restored transient goes on only after the load has completed.
        tasks.Add([](ScriptPlayer* self, std::shared_ptr<TransientRun> resumed, int at) -> Engine::Task<> {
            co_await Engine::NextFrame(resumed->cancel.Token());
            co_await self->RunTransient(resumed, at);
        }(this, run, index));
    }
}

} // namespace Story
