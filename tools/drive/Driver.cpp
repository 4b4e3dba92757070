/*
 * Plays the game from text commands: Execute splits a line, carries out one command and answers
 * with a JSON object whose "ok" tells the outcome. Launch builds an application on the driver's
 * host, and EndRun takes it down again; the host, the clock and the faults stay for the next
 * launch. Frames run in RunFrames, which also advances the host's clock unless real time is asked
 * for. Commands that name something on screen go through Resolve, and input is followed by a frame
 * so that the game has reacted before the answer. State reports what shows and hands over the
 * events, links and errors gathered so far.
 */
#include "Driver.h"

#include "game/core/Settings.h"
#include "game/economy/Stars.h"
#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/novel/EngineServices.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/online/BackendController.h"
#include "game/online/Database.h"
#include "game/online/OnlineServices.h"
#include "game/shop/ShopController.h"
#include "game/startup/GameLifeCycle.h"

#include "engine/base/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "story/actors/ChoiceHandlers.h"
#include "story/actors/TextPrinters.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

#include <cmath>
#include <fmt/format.h>
#include <set>
#include <sstream>

namespace Verelta::Drive {
namespace {

using nlohmann::json;

json Ok() { return json{{"ok", true}}; }
json Fail(std::string error) { return json{{"ok", false}, {"error", std::move(error)}}; }

bool IsQuoted(const std::string& word) {
    return word.size() >= 2 && word.front() == '"' && word.back() == '"';
}

// Empty parts are dropped, so "/Shop//Buy" gives Shop and Buy, and "/" gives no names, which
// PathMatches matches with nothing.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> names;
    std::stringstream stream(path);
    for (std::string name; std::getline(stream, name, '/');)
        if (!name.empty()) names.push_back(name);
    return names;
}

/// Whether the object's path ends with `names`, each found in order along it.
bool PathMatches(const Engine::Object& object, const std::vector<std::string>& names) {
    if (names.empty() || object.Name() != names.back()) return false;
    // Counts the names still to be found while walking up the parents. Other objects may lie
    // between them: for "Shop/Buy" and an object at Main/Shop/Panel/Buy, it starts at 1, Panel
    // leaves it there, and Shop brings it to 0.
    std::size_t next = names.size() - 1;
    for (const Engine::Object* at = object.Parent(); at && next > 0; at = at->Parent())
        if (at->Name() == names[next - 1]) --next;
    return next == 0;
}

std::string TextOf(const Engine::Object& object) {
    if (auto* label = object.GetInChildren<Engine::Label>()) return label->Text();
    return "";
}

/// Whether the object takes a tap itself: it is a control (a button, a toggle, a slider) or it holds
/// a live click handler, as the tabs do.
bool TakesTaps(const Engine::Object& object) {
    // A control counts even while it is disabled. Callers check that for themselves, which lets
    // Press answer that the target is disabled.
    if (object.Get<Engine::Selectable>()) return true;
    for (auto& component : object.Components())
        if (dynamic_cast<Engine::IPointerClickHandler*>(component.get()) && component->IsActiveAndEnabled())
            return true;
    return false;
}

/// The object itself or the nearest above it that takes a tap: what a finger on it presses.
const Engine::Object* TapTaker(const Engine::Object& object) {
    for (const Engine::Object* at = &object; at; at = at->Parent())
        if (TakesTaps(*at)) return at;
    return nullptr;
}

} // namespace

// Splits at spaces and tabs outside quotes. The quotes stay in the word, because Resolve tells a
// caption from a path by them: tap "Play now" gives two words, the second still quoted. An
// unclosed quote takes in the rest of the line.
std::vector<std::string> SplitCommand(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    for (char c : line) {
        if (c == '"') quoted = !quoted;
        if (!quoted && (c == ' ' || c == '\t')) {
            if (!word.empty()) words.push_back(std::exchange(word, {}));
            continue;
        }
        word += c;
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

Engine::DateTime Driver::SimulatedClock::UtcNow() const {
    // With the host at 2.5 seconds and a jump of 60, this is the start plus 62500 milliseconds.
    // Rounding removes the small errors that come from adding up frame steps in floating point.
    return start + Engine::TimeSpan::FromMilliseconds(std::round((host.Seconds() + jumped) * 1000));
}

namespace {
// An empty text means the real time at the moment the driver is made. It is read once; from then
// on the clock follows the host and the jumps.
Engine::DateTime StartTime(const std::string& now) {
    if (now.empty()) return Engine::SystemClock().UtcNow();
    return Engine::DateTime::Parse(now).ToUniversalTime();
}
} // namespace

// The host and the clock are set up from options, as driverOptions has been moved from by then.
// Members are initialized in the order of their declaration, so options has to be declared ahead
// of both.
Driver::Driver(Options driverOptions)
    : options(std::move(driverOptions)),
      host(Engine::HostOptions{"Verelta", options.size, /*offscreen=*/true,
                               /*simulatedClock=*/!options.realTime, options.language}),
      clock(StartTime(options.now), host) {
    // Only errors are kept, and they outlive a run: they wait in the list until State hands them
    // over.
    logListener = Engine::Log::AddListener([this](Engine::LogLevel level, std::string_view text) {
        if (level == Engine::LogLevel::Error) errors.emplace_back(text);
    });
}

Driver::~Driver() {
    // The run ends while the host and the other members it was built on still exist. The listener
    // captures this, so it has to be removed before the driver is gone.
    if (run) EndRun(false);
    Engine::Log::RemoveListener(logListener);
}

// Gives the running application or throws, which Execute turns into a failed answer. Commands also
// call it just for that check, ahead of a step that would otherwise go on without a run.
Engine::Application& Driver::Run() {
    if (!run || !run->Running()) throw Engine::Error("No run: say launch first");
    return *run;
}

// Takes the run down in a fixed order: the application stops, the event connection goes, the
// application is destroyed, and the folder's lock is released last, so no other process can take
// the data folder while this run still exists. It can be called with no run, as Launch does the
// first time.
void Driver::EndRun(bool kill) {
    if (run) {
        if (kill)
            run->Kill();
        else
            run->Quit();
    }
    eventsLogged.Disconnect();
    run.reset();
    lock.reset();
}

json Driver::Launch() {
    if (run && run->Running()) return Fail("A run is going already");
    // A run that closed itself, as a notification's Close does, still holds the folder's lock.
    EndRun(false);
    // Taken before the application is built, so nothing of the new run touches the data folder
    // without the lock.
    lock = std::make_unique<Engine::DataFolderLock>(options.folders.data);
    // Neither Launch nor EndRun clears the faults, so one switched on before launch already
    // applies to the game's startup.
    run = std::make_unique<Engine::Application>(
        host, Engine::Application::Options{options.folders.content, options.folders.data, faults,
                                           /*drawOnlyScreenshots=*/!options.realTime});
    Assemble(*run, options.folders);
    // Events of an earlier run that State never handed over are dropped here. The connection is
    // made before the first frame, so what that frame logs is recorded.
    events = json::array();
    if (auto& cloud = OnlineServices::Current().cloud)
        eventsLogged =
            cloud->Analytics().onEventLogged.Connect([this](const Services::AnalyticsEvent& event) {
                json parameters = json::object();
                for (auto& parameter : event.parameters)
                    std::visit([&](const auto& value) { parameters[parameter.name] = value; },
                               parameter.value);
                events.push_back({{"name", event.name}, {"parameters", parameters}});
            });
    RunFrames(1);
    return Ok();
}

// The clock moves before each frame, so the frame sees the new time. The run is checked again each
// time round because the game may close itself partway. With a simulated clock, time passes even
// without a run, so wait can put time between two launches; in real time the loop then ends at
// once.
void Driver::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!options.realTime)
            host.AdvanceClock(FrameSeconds);
        else if (run && run->Running())
            host.WaitForFrame(run->TargetFrameRate());
        if (run && run->Running()) run->Frame();
    }
}

json Driver::Wait(double seconds) {
    // The finite check is needed because std::stod accepts "nan" and "inf", and a NaN would pass
    // the comparison with 0.
    if (!std::isfinite(seconds) || seconds < 0) return Fail("wait takes a number of seconds, 0 or more");
    // Time goes in whole frames, rounded to the nearest. If a frame were 0.02 seconds, a wait of 1
    // would run 50 frames and a wait of 0.005 none.
    RunFrames(static_cast<int>(std::lround(seconds / FrameSeconds)));
    return Ok();
}

// Whether the object is shown with its center on the canvas. Something else may still cover it:
// that is for Reaches to tell.
bool Driver::Visible(const Engine::Object& object) const {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return false;
    // Opacity multiplies up the parents: groups of 0.5 and 0.01 leave 0.005, which counts as
    // hidden. A disabled canvas anywhere above hides the object outright.
    float alpha = 1;
    for (const Engine::Object* at = &object; at; at = at->Parent()) {
        if (auto* canvas = at->Get<Engine::Canvas>(); canvas && !canvas->Enabled()) return false;
        if (auto* group = at->Get<Engine::CanvasGroup>(); group && group->Enabled()) alpha *= group->Alpha();
    }
    if (alpha <= 0.01f) return false;
    glm::vec2 center = object.Transform().CanvasCenter();
    glm::vec2 canvas = object.GetWorld().CanvasSize();
    return center.x >= 0 && center.y >= 0 && center.x <= canvas.x && center.y <= canvas.y;
}

// Finds the object that a target names: a quoted word is looked for inside the captions, so "Play"
// also finds "Play again", and anything else is taken as a path. Gives null with no run or no
// visible match. The object belongs to the world, so the pointer should not be kept over a frame.
Engine::Object* Driver::Resolve(const std::string& target) const {
    if (!run || !run->Running()) return nullptr;
    std::vector<Engine::Object*> matches;
    auto& world = run->GetWorld();
    if (IsQuoted(target)) {
        std::string text = target.substr(1, target.size() - 2);
        for (auto* label : world.FindAll<Engine::Label>())
            if (label->Enabled() && label->Text().find(text) != std::string::npos &&
                Visible(label->Owner())) {
                // A caption stands for its button or tab, which is what a finger reaches.
                auto* control = TapTaker(label->Owner());
                matches.push_back(const_cast<Engine::Object*>(control ? control : &label->Owner()));
            }
    } else {
        auto names = SplitPath(target);
        for (auto& scene : world.Scenes())
            scene->Root().Visit(false, [&](const Engine::Object& object) {
                if (PathMatches(object, names) && Visible(object))
                    matches.push_back(const_cast<Engine::Object*>(&object));
                return true;
            });
    }
    auto& interface = run->GetInterface();
    // Several objects may match, such as the same button on two stacked screens, so the first that
    // a finger reaches wins. If all are covered, the first match is still returned, so that Press
    // can answer "is covered" instead of "is not visible".
    for (auto* match : matches)
        if (interface.Reaches(*match, match->Transform().CanvasCenter())) return match;
    return matches.empty() ? nullptr : matches.front();
}

bool Driver::Tappable(const Engine::Object& object) const {
    auto* selectable = object.Get<Engine::Selectable>();
    // A control is judged by its own state alone. Anything else needs a live click handler on the
    // object itself.
    if (selectable ? !selectable->Enabled() || !selectable->IsInteractable() : !TakesTaps(object))
        return false;
    if (!Visible(object)) return false;
    glm::vec2 center = object.Transform().CanvasCenter();
    auto& interface = run->GetInterface();
    if (selectable) return interface.Reaches(object, center);
    // A click goes to the first handler above the graphic hit, so a handler with another inside it
    // takes only the taps that miss the other.
    auto* hit = interface.HitTest(center);
    return hit && TapTaker(hit->Owner()) == &object;
}

json Driver::Until(const std::string& target) {
    // Looks before each frame, so a target that already shows is answered without time passing,
    // and a later one stops the game at the first frame that shows it. The 60 seconds are counted
    // in frames, so with a simulated clock they are game time.
    for (int frame = 0; frame < static_cast<int>(60 / FrameSeconds); ++frame) {
        if (Resolve(target)) return Ok();
        RunFrames(1);
    }
    return Fail(fmt::format("{} did not show within 60 seconds", target));
}

json Driver::Tap(const std::string& target) { return Press(target, 1); }

json Driver::DoubleTap(const std::string& target) { return Press(target, 2); }

json Driver::Press(const std::string& target, int count) {
    auto* object = Resolve(target);
    if (!object) return Fail(fmt::format("{} is not visible", target));
    // The control is looked for through the parents, so a path to the caption inside a disabled
    // button is also answered as disabled.
    if (auto* selectable = object->GetInParent<Engine::Selectable>();
        selectable && !selectable->IsInteractable())
        return Fail(fmt::format("{} is disabled", target));
    glm::vec2 center = object->Transform().CanvasCenter();
    auto& interface = Run().GetInterface();
    interface.Layout();
    if (!interface.Reaches(*object, center)) return Fail(fmt::format("{} is covered", target));
    // No frame runs between the presses, so both taps of a double tap arrive before the game can
    // react to the first, for instance by closing the screen.
    for (int i = 0; i < count; ++i) {
        interface.PointerDown(0, center);
        interface.PointerUp(0, center);
    }
    RunFrames(1);
    return Ok();
}

json Driver::Advance() {
    // Run comes first because it throws without a run, before the story engine is asked for
    // anything.
    auto& interface = Run().GetInterface();
    if (!Story::StoryEngine::Initialized()) return Fail("The story engine is not running");
    auto* showing = ShowingPrinter();
    if (!showing) return Fail("No text printer is showing");
    Engine::Object* printer = showing->GameObject();
    glm::vec2 center = printer->Transform().CanvasCenter();
    interface.Layout();
    // The printer lets a tap through to the story beneath it, which takes it as a tap on the text.
    auto* hit = interface.HitTest(center);
    // The hit may be the story's own input area or the printer itself. Anything else on top, such
    // as a dialog, would take the tap in place of the story.
    bool reaches =
        hit && (hit->Owner().Get<Story::ContinueInputArea>() || interface.Reaches(*printer, center));
    if (!reaches) return Fail("The story's text printer is covered");
    interface.PointerDown(0, center);
    interface.PointerUp(0, center);
    RunFrames(1);
    return Ok();
}

// Drags a finger across the target, asking only that it be visible, not that it be enabled or
// uncovered.
json Driver::Swipe(const std::string& target, const std::string& direction) {
    auto* object = Resolve(target);
    if (!object) return Fail(fmt::format("{} is not visible", target));
    glm::vec2 size = object->Transform().Size();
    glm::vec2 step{0, 0};
    if (direction == "left")
        step = {-size.x * 0.6f, 0};
    else if (direction == "right")
        step = {size.x * 0.6f, 0};
    else if (direction == "up")
        step = {0, -size.y * 0.6f};
    else if (direction == "down")
        step = {0, size.y * 0.6f};
    else
        return Fail("swipe goes left, right, up or down");
    // The drag covers 60 percent of the target's size and is centered on it. For "left" on a
    // target 100 wide, the step is -60, so the finger goes from 30 right of the center to 30 left
    // of it. Y grows downward, hence the negative step for "up".
    glm::vec2 from = object->Transform().CanvasCenter() - step / 2.0f;
    auto& interface = Run().GetInterface();
    interface.PointerDown(0, from);
    constexpr int steps = 6;
    // A frame after each move lets the game follow the finger as a drag over six frames; the last
    // move lands exactly on the point where the finger lifts.
    for (int i = 1; i <= steps; ++i) {
        interface.PointerMove(0, from + step * (static_cast<float>(i) / steps));
        RunFrames(1);
    }
    interface.PointerUp(0, from + step);
    RunFrames(1);
    return Ok();
}

json Driver::Variables() const {
    auto* variables = Story::StoryEngine::TryGetService<Story::ICustomVariableManager>();
    if (!variables) return nullptr;
    // The engine's own names, and those that the stats, relationships and mascots own.
    std::set<std::string> names;
    for (auto& [name, value] : variables->GetAllVariables())
        names.insert(name);
    if (auto* stats = StatsController::Instance())
        for (auto& stat : stats->stats)
            names.insert(stat.key);
    if (auto* relationships = RelationshipsController::Instance())
        for (auto& each : relationships->relationships())
            names.insert(each.name);
    if (auto* mascots = MascotsController::Instance())
        for (auto& each : mascots->mascots())
            names.insert(each.name);
    json read = json::object();
    // A name that a controller lists but that has no value yet reads as empty text, so it still
    // appears.
    for (auto& name : names)
        read[name] = variables->GetVariableValue(name).value_or("");
    return read;
}

json Driver::Story() const {
    auto* stories = StoryController::Instance();
    if (!stories || !stories->config) return nullptr;
    auto* novel = NovelController::Instance();
    bool slot = novel && novel->stateManager &&
                novel->stateManager->GameSlotManager().SaveSlotExists(
                    NovelController::SlotName(stories->CurrentStoryId()));
    // Whether the script waits on a line of text: between two lines it runs on past the one showing.
    bool reading = false;
    // The waiting index may lie outside the script, so both ends are checked before the line is
    // read.
    if (auto* player = Story::StoryEngine::TryGetService<Story::ScriptPlayer>();
        player && player->PlayedScript() && player->WaitingIndex() >= 0 &&
        player->WaitingIndex() < player->PlayedScript()->LineCount())
        reading = player->PlayedScript()->Line(player->WaitingIndex()).kind == Story::ScriptLine::Kind::Text;
    return {{"id", stories->CurrentStoryId()},
            {"chapter", stories->CurrentChapterID()},
            {"live", novel && novel->IsChapterLive()},
            {"complete", stories->CurrentStory().IsChapterComplete()},
            {"slot", slot},
            {"reading", reading}};
}

Story::TextPrinter* Driver::ShowingPrinter() const {
    if (!Story::StoryEngine::Initialized()) return nullptr;
    Story::TextPrinter* printer = nullptr;
    // The loop does not stop at the first hit, so with several printers showing the last one
    // listed wins. A printer has to be visible both as an actor and as an object on the canvas.
    for (auto* each : Story::StoryEngine::GetService<Story::TextPrinterManager>().GetAllActors())
        if (auto* object = each->GameObject(); object && each->Visible() && Visible(*object)) printer = each;
    return printer;
}

json Driver::Line() const {
    auto* printer = ShowingPrinter();
    // Null means that no printer shows; a printer that shows without text gives an empty string.
    return printer ? json(printer->Text()) : json(nullptr);
}

json Driver::State() {
    // These keys are there even without a run, so a reader can tell "not known" from a real value:
    // stars stays null until the wallet is initialized, and 0 means an empty one.
    json state = {{"running", run && run->Running()},
                  {"state", nullptr},
                  {"stars", nullptr},
                  {"tickets", nullptr},
                  {"variables", nullptr},
                  {"story", nullptr},
                  {"line", nullptr},
                  {"profile", nullptr},
                  {"cloud", nullptr},
                  {"replaced", nullptr},
                  {"store", nullptr},
                  {"events", nullptr},
                  {"links", json::array()}};
    json texts = json::array(), controls = json::array(), choices = json::array();
    if (run && run->Running()) {
        auto& world = run->GetWorld();
        auto& interface = run->GetInterface();
        // Positions have to be up to date before Visible and Tappable compare centers with the
        // canvas and the hit tests.
        interface.Layout();
        for (auto* label : world.FindAll<Engine::Label>())
            if (label->Enabled() && !label->Text().empty() && Visible(label->Owner()))
                texts.push_back(label->Text());
        for (auto& scene : world.Scenes())
            scene->Root().Visit(false, [&](const Engine::Object& object) {
                if (Tappable(object)) {
                    std::string path = object.Path();
                    // The topmost name is cut off: Main/Shop/Buy is listed as Shop/Buy. That still
                    // works as a target, since PathMatches needs only the end of a path.
                    if (auto slash = path.find('/'); slash != std::string::npos)
                        path = path.substr(slash + 1);
                    controls.push_back({{"path", path}, {"label", TextOf(object)}});
                }
                return true;
            });
        for (auto* button : world.FindAll<Story::ChoiceHandlerButton>()) {
            if (!button->Enabled() || !Visible(button->Owner())) continue;
            auto& choice = button->Choice();
            // A paid choice taken once is free from then on.
            choices.push_back({{"id", choice.identifier},
                               {"label", button->summaryText ? button->summaryText->Text() : ""},
                               {"price", choice.isUnlocked ? 0 : choice.price}});
        }
    }
    if (run && run->Running()) {
        auto& world = run->GetWorld();
        if (auto* lifeCycle = world.FindFirst<GameLifeCycle>())
            state["state"] = Utilities::EnumName(lifeCycle->State());
        if (auto* wallet = world.FindFirst<Wallet>(); wallet && wallet->IsInitialized()) {
            state["stars"] = wallet->Stars().Count();
            state["tickets"] = wallet->Tickets().Count();
        }
        if (auto& cloud = OnlineServices::Current().cloud) state["profile"] = cloud->Profile();
        // Whether this run keeps its counts in the cloud: a database and a signed-in player.
        if (auto* backend = world.FindFirst<BackendController>(true)) {
            state["cloud"] = backend->GetDatabase() && backend->SignedInUserId();
            if (auto* database = backend->GetDatabase()) state["replaced"] = database->CountsReplaced();
        }
        if (auto* shop = world.FindFirst<ShopController>(true)) state["store"] = shop->Products() != nullptr;
        state["variables"] = Variables();
        state["story"] = Story();
        state["line"] = Line();
        state["language"] = std::string(Engine::LanguageName(Settings::CurrentLanguage()));
        // Handed over once: the next State lists only the events logged after this one.
        state["events"] = std::exchange(events, json::array());
        for (auto& link : run->GetHost().TakeOpenedLinks())
            links.push_back(link);
        auto& audio = run->GetAudio();
        state["music"] = audio.IsMusicPlaying() ? json(audio.CurrentMusic()) : json(nullptr);
    }
    state["clock"] = clock.UtcNow().ToIsoString(Engine::TimeZone::Utc());
    state["texts"] = texts;
    state["controls"] = controls;
    state["choices"] = choices;
    state["links"] = std::exchange(links, {});
    // Reported outside the check for a run, so errors from a run that has just ended are not lost,
    // then cleared so that each shows up in one answer.
    state["errors"] = errors;
    errors.clear();
    state["ok"] = true;
    return state;
}

json Driver::Execute(const std::string& line) {
    auto words = SplitCommand(line);
    if (words.empty()) return Ok();
    const std::string& command = words[0];
    // The command itself is among the words, hence the one more. In the lines below, the comma
    // runs its steps from left to right, so a wrong argument count throws before the command has
    // done anything.
    auto need = [&](std::size_t count) {
        if (words.size() != count + 1)
            throw Engine::Error(fmt::format("{} takes {} argument{}", command, count, count == 1 ? "" : "s"));
    };
    try {
        if (command == "launch") return need(0), Launch();
        if (command == "quit") return need(0), Run(), EndRun(false), Ok();
        if (command == "kill") return need(0), Run(), EndRun(true), Ok();
        if (command == "blur") return need(0), Run().LoseFocus(), RunFrames(1), Ok();
        if (command == "focus") return need(0), Run().GainFocus(), RunFrames(1), Ok();
        if (command == "pause") return need(0), Run().Pause(), Ok();
        if (command == "resume") return need(0), Run().Resume(), RunFrames(1), Ok();
        // std::stod throws on a word that does not start with a number, and the handler at the end
        // makes that a failed answer.
        if (command == "wait") return need(1), Wait(std::stod(words[1]));
        // Without the check for a run, Until would go through all its frames with nothing to find
        // before failing.
        if (command == "until") return need(1), Run(), Until(words[1]);
        if (command == "expect") {
            need(1);
            return Resolve(words[1]) ? Ok() : Fail(fmt::format("{} is not visible", words[1]));
        }
        // Nothing resolves without a run, so this also succeeds after quit or kill.
        if (command == "expect-no") {
            need(1);
            return Resolve(words[1]) ? Fail(fmt::format("{} is visible", words[1])) : Ok();
        }
        if (command == "tap") return need(1), Tap(words[1]);
        if (command == "double-tap") return need(1), DoubleTap(words[1]);
        if (command == "advance") return need(0), Advance();
        if (command == "swipe") return need(2), Swipe(words[1], words[2]);
        if (command == "touches") {
            need(1);
            int count = std::stoi(words[1]);
            if (count < 0 || count > 10) return Fail("touches takes 0 to 10 fingers");
            // The extra fingers are down for exactly one frame and are lifted again before the
            // answer.
            Run().GetInterface().SetExtraTouches(count);
            RunFrames(1);
            Run().GetInterface().SetExtraTouches(0);
            return Ok();
        }
        if (command == "shot") return need(1), Run().Screenshot(words[1]), Ok();
        if (command == "state") return need(0), State();
        if (command == "fault") {
            need(2);
            static const std::set<std::string> names{"network",    "time-service", "cloud-dependencies",
                                                     "cloud-read", "cloud-write",  "sign-in",
                                                     "billing",    "adverts",      "disk-write"};
            if (!names.contains(words[1])) return Fail(fmt::format("No fault is named \"{}\"", words[1]));
            if (words[2] != "on" && words[2] != "off") return Fail("fault takes on or off");
            // Needs no run, so a fault can be in place before launch.
            faults->Set(words[1], words[2] == "on");
            return Ok();
        }
        if (command == "clock") {
            need(1);
            double seconds = std::stod(words[1]);
            if (!std::isfinite(seconds) || std::abs(seconds) > 10 * 365 * 24 * 3600.0)
                return Fail("clock takes seconds, forward or back, within ten years");
            // Shifts the time that the game's clock tells, without running a frame; wait instead
            // passes the time frame by frame.
            clock.Jump(seconds);
            return Ok();
        }
        if (command == "latency") {
            need(1);
            double seconds = std::stod(words[1]);
            if (!std::isfinite(seconds) || seconds < 0 || seconds > 60)
                return Fail("latency takes 0 to 60 seconds");
            faults->SetLatency(seconds);
            return Ok();
        }
        return Fail(fmt::format("Unknown command \"{}\"", command));
    } catch (const std::exception& error) {
        // Failures from the argument check, from Run and from number parsing all end here, so a
        // bad command gives an answer and the driver can take the next one.
        return Fail(error.what());
    }
}

} // namespace Verelta::Drive
