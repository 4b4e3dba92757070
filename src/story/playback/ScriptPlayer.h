#pragma once

#include "engine/base/Event.h"
#include "story/script/Script.h"
#include "story/services/Configuration.h"
#include "story/services/Service.h"
#include "story/state/StateMap.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Story {

/// Reads and keeps the scripts of the content folder, `scripts/<name>.story`.
class ScriptManager : public IEngineService {
public:
    ScriptManager();
    /// The script, read and checked on first use; raises ScriptError with all its faults.
    std::shared_ptr<Script> LoadScript(const std::string& name);
    bool ScriptExists(const std::string& name) const;
    void DestroyService() override { scripts.clear(); }

private:
    const ScriptsConfiguration& configuration;
    std::map<std::string, std::shared_ptr<Script>> scripts;
};

/// Where a run of a script stands: the main script, or a transient one.
class PlaybackContext {
public:
    virtual ~PlaybackContext() = default;
    virtual const Script& PlayedScript() const = 0;
    virtual int PlayedIndex() const = 0;
    virtual bool IsTransient() const = 0;
    /// The flow commands: each takes effect when the command that asks for it ends.
    virtual Engine::Task<> GotoAsync(NamedString target) = 0;
    virtual Engine::Task<> GosubAsync(NamedString target) = 0;
    virtual void Return() = 0;
    virtual void Stop() = 0;
    /// Continues at a line of the same script (blocks of @if).
    virtual void JumpTo(int lineIndex) = 0;
};

struct TransientOptions {
    /// When it ends, the main script plays on from the line after the played one, unless it plays.
    bool resumeMainWhenDone = false;
};

/// Plays the main script line by line, and transient scripts beside it. Starting (and loading)
/// completes before the first command runs. Text waits for a tap; a command that fails is logged
/// with its file and line, and playback goes on. A loop that never waits is stopped with an error.
class ScriptPlayer : public IEngineService, public IStatefulService<GameStateMap> {
public:
    ScriptPlayer();
    ~ScriptPlayer() override;

    Engine::Event<float> OnPreloadProgress;
    /// Raised as each command of a script starts.
    Engine::Event<Command&> OnCommandExecutionStart;
    /// Raised when the main script comes to rest: a line that it plays waits (for a tap, a time, a
    /// view or the game), or it has stopped. A slot written then resumes where the reader stands.
    Engine::Event<> OnSettled;

    bool Playing() const { return playing; }
    /// The main script, or none before anything was played.
    const Script* PlayedScript() const { return script.get(); }
    /// The line that runs or ran last in the main script.
    int PlayedIndex() const { return playedIndex; }
    /// The line the main script waits on, or -1.
    int WaitingIndex() const { return waiting ? playedIndex : -1; }

    /// Reads a script (reporting progress from 0 to 1) and plays it from a line or a label.
    /// Completes once it has started; a script with faults does not start and raises.
    Engine::Task<> PreloadAndPlayAsync(std::string scriptName, int startLineIndex = 0,
                                       std::string label = "");
    /// Plays the main script from a line.
    void Play(int startLineIndex);
    void Play(std::shared_ptr<Script> played, int startLineIndex);
    /// Stops from code: cancels every wait and every transient script.
    void Stop();

    /// Plays a script text beside the main one, named `name` in messages; completes when it ends.
    /// Its `.label` targets are in the main script: its @Goto abandons the main script's wait and
    /// restarts it at the target once the transient ends; its @Gosub returns to the main script's
    /// next line. Cancelling `token` ends it. An empty text completes at once.
    Engine::Task<> PlayTransient(std::string name, std::string text, Engine::CancellationToken token = {},
                                 TransientOptions options = {});
    int RunningTransientCount() const { return static_cast<int>(transients.size()); }

    void ResetService() override;
    void DestroyService() override;
    void SaveServiceState(GameStateMap& map) override;
    Engine::Task<> LoadServiceStateAsync(GameStateMap& map) override;

    /// Runs one command of a script run: its condition, its expressions, then the command itself,
    /// awaited or not by its wait setting. Faults are logged with the command's place.
    Engine::Task<> ExecuteCommand(std::unique_ptr<Command> command, PlaybackContext* context,
                                  Engine::CancellationToken token);

private:
    class MainRun;
    class TransientRun;
    friend class MainRun;
    friend class TransientRun;

    struct Frame {
        std::string script;
        int index;
    };
    void StartMain(std::shared_ptr<Script> played, int index);
    Engine::Task<> RunMain(std::uint64_t generation, std::shared_ptr<Script> played, int index);
    void EndMain(bool cancel);
    bool CheckLoop(const CommandSpot& spot);
    void ResumeAfterTransient(const std::optional<Frame>& redirect, bool resumeMain);
    Engine::Task<> RunTransient(std::shared_ptr<TransientRun> run, int index);

    const ScriptsConfiguration& configuration;
    std::shared_ptr<Script> script;
    int playedIndex = 0;
    bool playing = false;
    bool waiting = false;
    std::uint64_t generation = 0;
    Engine::CancellationSource mainCancel;
    std::vector<Frame> callStack;
    std::vector<std::shared_ptr<TransientRun>> transients;
    std::int64_t loopFrame = -1;
    int linesThisFrame = 0;
    Engine::TaskGroup tasks;
};

} // namespace Story
