#include "RandomPlayer.h"

#include "app/Launch.h"
#include "game/core/SharedTypes.h"

#include "engine/base/DateTime.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <string_view>

namespace Verelta::Drive {
namespace {

using nlohmann::json;

/// A broken promise of the game; the player stops at the first.
struct Violation : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr std::array faultNames{"network",    "time-service", "cloud-dependencies",
                                "cloud-read", "cloud-write",  "sign-in",
                                "billing",    "adverts",      "disk-write"};

std::string LanguageOf(const RandomPlayerOptions& options) {
    return options.language.empty() ? (options.seed % 2 ? "ru" : "en") : options.language;
}

Options DriverOptions(const RandomPlayerOptions& options) {
    Options driver;
    driver.folders = ResolveFolders(options.data, options.content, std::nullopt);
    driver.now = options.now;
    driver.language = LanguageOf(options);
    return driver;
}

/// The wallet's events of a state: the sum of their counts and how many there were.
struct Changes {
    std::int64_t stars = 0, tickets = 0;
    int starsSpent = 0, ticketsSpent = 0, starsEarned = 0, ticketsEarned = 0;
    std::int64_t largestTicketSpend = 0;
    /// Each income of Stars, in the order the events came.
    std::vector<std::int64_t> starIncomes;
};

Changes ChangesOf(const json& state) {
    Changes changes;
    if (!state["events"].is_array()) return changes;
    for (auto& event : state["events"]) {
        auto name = event.value("name", "");
        std::int64_t count = event["parameters"].value("count", std::int64_t{0});
        if (name == "stars_income" || name == "stars_outcome") changes.stars += count;
        if (name == "tickets_income" || name == "tickets_outcome") changes.tickets += count;
        changes.starsSpent += name == "stars_outcome";
        changes.starsEarned += name == "stars_income";
        if (name == "stars_income") changes.starIncomes.push_back(count);
        changes.ticketsSpent += name == "tickets_outcome";
        changes.ticketsEarned += name == "tickets_income";
        if (name == "tickets_outcome")
            changes.largestTicketSpend = std::min(changes.largestTicketSpend, count);
    }
    return changes;
}

bool Live(const json& state) { return state["story"].is_object() && state["story"].value("live", false); }

int StoryId(const json& state) { return state["story"].is_object() ? state["story"].value("id", -1) : -1; }

/// Whether two sets of story variables hold the same values: a relationship or a look that is not
/// listed yet reads as 0, as it is listed once its row or its wardrobe has been shown.
bool SameValues(const json& one, const json& other) {
    if (!one.is_object() || !other.is_object()) return one == other;
    auto has = [](const json& set, const std::string& name, const json& value) {
        auto found = set.find(name);
        return found == set.end() ? value == "0" : *found == value;
    };
    for (auto& [name, value] : one.items())
        if (!has(other, name, value)) return false;
    for (auto& [name, value] : other.items())
        if (!has(one, name, value)) return false;
    return true;
}

/// Whether the story shows a line and its script waits on it.
bool Reading(const json& state) {
    return state["line"].is_string() && state["story"].is_object() && state["story"].value("reading", false);
}

bool Playing(const json& state) {
    return state["state"] == "StoryPlaying" || state["state"] == "WardrobeFromStory";
}

/// Whether the state offers the control at `path`.
bool Offers(const json& state, std::string_view path) {
    for (auto& control : state["controls"])
        if (control.value("path", "") == path) return true;
    return false;
}

/// The configuration field of the built content, or the fallback.
int WalletSetting(const Folders& folders, const char* name, int fallback) {
    std::ifstream file(folders.content / "config" / "WalletConfig.json");
    if (!file) return fallback;
    auto config = json::parse(file, nullptr, false);
    return config.is_object() ? config.value(name, fallback) : fallback;
}

} // namespace

void RandomPlayerResult::Add(const RandomPlayerResult& other) {
    steps += other.steps;
    errorsLogged += other.errorsLogged;
    launches += other.launches;
    chaptersStarted += other.chaptersStarted;
    choicesPaid += other.choicesPaid;
    purchases += other.purchases;
    ledgerChecks += other.ledgerChecks;
    lookChecks += other.lookChecks;
    languageSwitches += other.languageSwitches;
    for (auto& [tab, count] : other.wardrobeTabs)
        wardrobeTabs[tab] += count;
}

std::string RandomPlayerResult::Figures() const {
    std::string tabs;
    for (auto& [mode, name] : EnumNames<WardrobeSelectionMode>::values) {
        auto found = wardrobeTabs.find(std::string(name));
        tabs += fmt::format("{}{} {}", tabs.empty() ? "" : ", ", name,
                            found == wardrobeTabs.end() ? 0 : found->second);
    }
    return fmt::format(
        "{} steps, {} launches, {} chapters started, {} paid choices, {} purchases, {} language switches, "
        "wardrobe tabs opened {}; {} ledger and {} pause or resume checks, {} error lines",
        steps, launches, chaptersStarted, choicesPaid, purchases, languageSwitches, tabs, ledgerChecks,
        lookChecks, errorsLogged);
}

RandomPlayer::RandomPlayer(RandomPlayerOptions playerOptions)
    : options(std::move(playerOptions)), driver(DriverOptions(options)), random(options.seed) {
    auto folders = ResolveFolders(options.data, options.content, std::nullopt);
    threshold = WalletSetting(folders, "thresholdToRegenerateTickets", threshold);
    advertReward = WalletSetting(folders, "adStarsReward", advertReward);
    interval = std::max(1, WalletSetting(folders, "timeToAddTicketSec", interval));
}

int RandomPlayer::Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

bool RandomPlayer::Chance(double probability) { return std::bernoulli_distribution(probability)(random); }

double RandomPlayer::Between(double low, double high) {
    return std::round(std::uniform_real_distribution<double>(low, high)(random) * 10) / 10;
}

double RandomPlayer::RunSeconds(const json& state) const { return ClockSeconds(state) - jumped; }

double RandomPlayer::ClockSeconds(const json& state) const {
    static const auto start = Engine::DateTime::Parse(options.now).ToUniversalTime();
    auto clock = state.value("clock", "");
    if (clock.empty()) return 0;
    return (Engine::DateTime::Parse(clock).ToUniversalTime() - start).TotalSeconds();
}

std::string RandomPlayer::TargetOf(const json& control, const json& controls) {
    auto path = control.value("path", "");
    auto label = control.value("label", "");
    bool labelCarries = !label.empty() && label.find_first_of("\"#") == std::string::npos;
    // A path that several controls share names the first of them, as the choices of a story do: their
    // captions tell them apart.
    int sharing = 0;
    for (auto& other : controls)
        sharing += other.value("path", "") == path;
    if (sharing > 1 && labelCarries) return "\"" + label + "\"";
    if (!path.empty() && path.find_first_of(" \t\"#") == std::string::npos) return path;
    if (labelCarries) return "\"" + label + "\"";
    return {};
}

RandomPlayer::Moment RandomPlayer::MomentOf(const json& state) {
    json story = nullptr;
    if (state["story"].is_object())
        story = {{"id", state["story"]["id"]}, {"chapter", state["story"]["chapter"]}};
    return {state["line"], state["variables"], story};
}

std::string RandomPlayer::Describe(const Moment& moment) {
    return fmt::format("line {}, variables {}, story {}", moment.line.dump(), moment.variables.dump(),
                       moment.story.dump());
}

void RandomPlayer::Fail(const std::string& what) const {
    throw Violation(fmt::format("step {} ({}): {}", step, lastCommand, what));
}

void RandomPlayer::Note(const std::string& why) const {
    if (options.trace) *options.trace << fmt::format("{} note: {}\n", step, why);
}

void RandomPlayer::Record(const std::string& line) {
    result.script.push_back(line);
    if (options.transcript) *options.transcript << line << std::endl;
}

json RandomPlayer::Command(const std::string& line) {
    Record(fmt::format("{:<60} # step {}", line, step));
    lastCommand = line;
    auto answer = driver.Execute(line);
    if (line == "state") return answer;
    lastOk = answer.value("ok", false);
    // Nothing but a run of its own holds the data folder: a start from a closed game always works.
    if (line == "launch" && !lastOk && !running)
        Fail(fmt::format("the game could not start again: {}", answer.value("error", "")));
    if (line == "launch" && answer.value("ok", false)) {
        ++result.launches;
        launchedAt = last.is_object() ? ClockSeconds(last) : 0;
        paused = blurred = false;
        runExempt = accountLinked = false;
        walletSeen = false;
        seenThisRun.clear();
        // The store delivers what it owes at every start: an owed purchase gets a new start's time.
        if (purchasePending) {
            purchasePending = 0;
            purchaseWaited = 0;
            purchaseDeferred = false;
            purchaseWaits.clear();
        }
    }
    auto words = SplitCommand(line);
    // The caption a finger chose, which names a paid choice, and the path of the control it chose.
    tappedLabel.clear();
    tappedPath.clear();
    if (words.size() >= 2 && (words[0] == "tap" || words[0] == "double-tap" || words[0] == "swipe")) {
        bool quoted = words[1].size() >= 2 && words[1].front() == '"';
        if (quoted) tappedLabel = words[1].substr(1, words[1].size() - 2);
        tappedPath = quoted ? std::string() : words[1];
        // A path that several controls share reaches the first of them; a text, the first it is in.
        for (auto& control : last["controls"]) {
            if (!quoted && control.value("path", "") == words[1]) {
                tappedLabel = control.value("label", "");
                break;
            }
            if (quoted && control.value("label", "").find(tappedLabel) != std::string::npos) {
                tappedPath = control.value("path", "");
                break;
            }
        }
    }
    if (lastOk && !words.empty() && (words[0] == "tap" || words[0] == "double-tap")) CountTab(tappedPath);
    if (words.size() == 2 && words[0] == "clock" && answer.value("ok", false)) jumped += std::stod(words[1]);
    if (words.size() == 2 && words[0] == "latency" && answer.value("ok", false)) {
        latency = std::stod(words[1]);
        purchaseLatency = std::max(purchaseLatency, latency);
    }
    // Linking an account may merge another record's counts into the wallet.
    if (tappedPath.find("AccountSheet/") != std::string::npos) accountLinked = true;
    if (words.size() == 3 && words[0] == "fault" && answer.value("ok", false)) {
        if (words[2] == "on") {
            faultsOn.insert(words[1]);
            // A run that loses its disk for a while may rightly lose counts.
            if (running && words[1] == "disk-write") runExempt = true;
        } else {
            faultsOn.erase(words[1]);
        }
    }
    if (line == "pause" && answer.value("ok", false)) paused = true;
    if (line == "resume" && answer.value("ok", false)) paused = false;
    if (line == "blur" && answer.value("ok", false)) blurred = true;
    if ((line == "focus" || line == "resume") && answer.value("ok", false)) blurred = false;
    Record("state");
    auto state = driver.Execute("state");
    if (options.trace) {
        json controls = json::array();
        for (auto& control : state["controls"])
            controls.push_back(control.value("label", "").empty() ? control["path"] : control["label"]);
        *options.trace << fmt::format(
            "{} {} -> {} {} {}* {}T story {} line {} controls {} events {} errors {}\n", step, line,
            answer.value("ok", false) ? "ok" : answer.value("error", ""), state["state"].dump(),
            state["stars"].dump(), state["tickets"].dump(), state["story"].dump(), state["line"].dump(),
            controls.dump(), state["events"].dump(), state["errors"].dump());
    }
    Observe(state);
    return answer;
}

void RandomPlayer::CountTab(const std::string& path) {
    if (!path.starts_with("Wardrobe/") || path.find("/tabs/") == std::string::npos) return;
    auto name = path.substr(path.rfind('/') + 1);
    for (auto& [mode, each] : EnumNames<WardrobeSelectionMode>::values)
        if (each == name) ++result.wardrobeTabs[name];
}

void RandomPlayer::Observe(const json& state) {
    bool wasRunning = running;
    running = state.value("running", false);
    if (running && faultsOn.contains("disk-write")) runExempt = true;
    result.errorsLogged += static_cast<int>(state["errors"].size());
    // A state of a run that is down names no language.
    auto languageOf = [](const json& each) { return each.is_object() ? each.value("language", "") : ""; };
    auto language = languageOf(state), before = languageOf(last);
    if (!language.empty() && !before.empty() && language != before) ++result.languageSwitches;

    FollowAdvert(state);
    CheckLedger(state);
    FollowRestart(state);
    CheckCharges(state);
    CheckSlots(state);
    CheckResume(state);
    CheckPurchases(state);
    CheckNotStuck(state);

    if (wasRunning && !running) {
        paused = blurred = false;
        beforePause.reset();
    }
    last = state;
}

void RandomPlayer::CheckLedger(const json& state) {
    auto changes = ChangesOf(state);
    double now = ClockSeconds(state);
    if (state["stars"].is_null() || state["tickets"].is_null()) return;
    std::int64_t shownStars = state["stars"].get<std::int64_t>();
    std::int64_t shownTickets = state["tickets"].get<std::int64_t>();
    bool cloud = state["cloud"] == true;
    if (!walletSeen) {
        walletSeen = true;
        std::int64_t loadedStars = shownStars - changes.stars;
        std::int64_t loadedTickets = shownTickets - changes.tickets;
        // A run with a cloud starts from the cloud's counts once it has any; one without, from the
        // device's own copy, which every change writes.
        bool fromCloud = cloud && cloudHolds;
        auto& copy = fromCloud ? cloudCopy : deviceCopy;
        if (stars && !copy)
            Note(fmt::format("the counts at this start are not compared: a failing disk left {} copy unknown",
                             fromCloud ? "the cloud's" : "the device's"));
        // The cloud keeps counts only: the running interval is the one the device stored, whichever
        // copy the counts come from. The device may hold none, and a count below the threshold then
        // starts one with this run: at the threshold it keeps none (or still the due time of one that
        // ran when a purchase took it there), and below it a run that ended before its interval had
        // the time and stored its due time left none. The earlier of the two counts: by a device
        // clock set back since, this start reads before the interval the ledger followed.
        std::optional<double> anchor;
        if (deviceCopy) anchor = deviceCopy->anchor;
        double runAnchor = anchor.value_or(now - interval);
        if (deviceCopy) runAnchor = std::min(runAnchor, launchedAt);
        if (stars && copy) {
            ++result.ledgerChecks;
            // Tickets come back while the game is closed: every whole interval since the running
            // one started, up to the threshold; all of them when the device's interval is unknown.
            std::int64_t room = std::max<std::int64_t>(0, threshold - copy->tickets);
            auto intervals =
                anchor ? static_cast<std::int64_t>(std::floor(2 * std::max(0.0, now - *anchor) / interval))
                       : room;
            std::int64_t regenerated = std::min(room, intervals);
            bool purchase = purchasePending.has_value();
            // An advert's reward that waited for its Take is paid as the app is left, in the quit's
            // own frames, which no state shows.
            bool advertPaid = advertRewardAtQuit && loadedStars == copy->stars + advertReward;
            auto whose = fromCloud ? "in the cloud" : "on the device";
            if (loadedStars != copy->stars && !(purchase && loadedStars > copy->stars) && !advertPaid)
                Fail(fmt::format("the run started with {} Stars, but {} were earned less spent, as kept {}",
                                 loadedStars, copy->stars, whose));
            if (loadedTickets < copy->tickets || (loadedTickets > copy->tickets + regenerated && !purchase))
                Fail(fmt::format(
                    "the run started with {} Tickets, but {} were earned less spent{}, as kept {}",
                    loadedTickets, copy->tickets,
                    regenerated ? fmt::format(" and up to {} came back with time", regenerated)
                                : std::string(),
                    whose));
            // What a previous run was paid as it closed shows only in the counts it left.
            if (purchase && (loadedStars > copy->stars || loadedTickets > copy->tickets + regenerated))
                purchasePending.reset();
            ticketAnchor = runAnchor;
        }
        if (!copy || loadedTickets != copy->tickets) ticketAnchor = now - interval;
        stars = loadedStars;
        tickets = loadedTickets;
    }
    std::int64_t before = *tickets;
    *stars += changes.stars;
    *tickets += changes.tickets;
    if ((before >= threshold && *tickets < threshold) || (changes.ticketsEarned && *tickets < threshold))
        ticketAnchor = now;
    if (*stars != shownStars || *tickets != shownTickets)
        Fail(fmt::format("the wallet shows {} Stars and {} Tickets, but its events add up to {} and {}",
                         shownStars, shownTickets, *stars, *tickets));
    // What the next start finds: the device keeps every change, and so does the cloud of a run that
    // has one, unless the disk failed on the way, which may leave either with an older count.
    if (runExempt) {
        deviceCopy.reset();
        cloudCopy.reset();
        return;
    }
    deviceCopy = Counts{*stars, *tickets, ticketAnchor};
    // A linked account's record merges into the cloud's counts, which the next start finds as the
    // merge left them.
    if (cloud && accountLinked) {
        if (cloudCopy) Note("the cloud's counts are not compared at the next start: an account was linked");
        cloudCopy.reset();
        cloudHolds = true;
    } else if (cloud) {
        cloudCopy = deviceCopy;
        cloudHolds = true;
    }
}

void RandomPlayer::CheckCharges(const json& state) {
    auto changes = ChangesOf(state);
    // A merge's counts replace the wallet's as they come, whenever that is: no charge of the player's.
    if (state["replaced"].is_number() && last["replaced"].is_number() &&
        state["replaced"] != last["replaced"] && lastCommand != "launch") {
        Note("the counts are not judged for charges: a merge's counts replaced the wallet's");
        return;
    }
    if (changes.ticketsSpent > 1 || changes.largestTicketSpend < -1)
        Fail(fmt::format("one step took {} Tickets in {} charges", -changes.largestTicketSpend,
                         changes.ticketsSpent));
    if (changes.starsSpent > 1) Fail(fmt::format("one step charged Stars {} times", changes.starsSpent));
    // Stars go only for what a finger chose; a swipe that ends on the button it began on is a tap.
    bool tapped = lastCommand.starts_with("tap ") || lastCommand.starts_with("double-tap ") ||
                  lastCommand.starts_with("swipe ");
    if (changes.starsSpent && !tapped) Fail("Stars were taken without a tap");
    // Only a story's choice is a paid choice; the wardrobe sells its items for Stars too.
    std::string choice;
    if (changes.starsSpent && Playing(last) && !tappedLabel.empty())
        for (auto& each : last["choices"])
            if (choice.empty() && each.value("label", "") == tappedLabel) choice = each.value("id", "");
    if (!choice.empty()) {
        auto key = fmt::format("{}:{}", StoryId(last), choice);
        if (!paidChoices.insert(key).second)
            Fail(fmt::format("the paid choice \"{}\" ({}) was charged again", tappedLabel, choice));
        ++result.choicesPaid;
    }
    if (changes.ticketsSpent) {
        int id = StoryId(state);
        bool slotBefore =
            last["story"].is_object() && last["story"].value("slot", false) && StoryId(last) == id;
        // A new chapter writes its slot before it takes its Ticket, so only the slot before the step
        // tells a resume; a confirmed restart drops that slot within the step.
        bool restarted = restartConfirmed && restartStory == id;
        if (slotBefore && !restarted)
            Fail(fmt::format("story {} was resumed from its slot and still took a Ticket", id));
        if (restarted) {
            // A confirmed restart drops the slot and starts the chapter over, for a new Ticket.
            restartConfirmed = false;
            DropSlot(id);
        }
        if (auto written = slots.find(id); written != slots.end())
            Fail(fmt::format(
                "story {} took a Ticket for a new chapter, though its slot was written at step {}", id,
                written->second.step));
        ++result.chaptersStarted;
    }
}

void RandomPlayer::FollowRestart(const json& state) {
    if (!running) {
        restartOffered = restartConfirmed = false;
        return;
    }
    bool asking = Offers(state, "SubmissionMenu/panel/accept");
    // A swipe that ends on the button it began on is a tap; a caption names the control it is on.
    bool tapped = lastOk && (lastCommand.starts_with("tap ") || lastCommand.starts_with("double-tap ") ||
                             lastCommand.starts_with("swipe "));
    if (tapped && tappedPath.find("RestartMenu/") != std::string::npos &&
        tappedPath.ends_with("/restartButton") && asking)
        restartOffered = true;
    else if (tapped && restartOffered && tappedPath.ends_with("SubmissionMenu/panel/accept")) {
        restartConfirmed = true;
        restartStory = StoryId(last);
    }
    if (!asking) restartOffered = false;
    // The restart's charge comes with the tap or soon after; a chapter entered otherwise is judged as
    // any other.
    if (restartConfirmed && Live(state) && !ChangesOf(state).ticketsSpent) restartConfirmed = false;
}

bool RandomPlayer::EndedInOrder() const {
    // A quit, or the game closing itself, as a notification's Close does: the same orderly end.
    return !running && last.value("running", false) && lastCommand != "kill";
}

void RandomPlayer::FollowAdvert(const json& state) {
    if (!running) {
        if (!last.value("running", false)) return;
        // Only a quit leaves the app in an orderly way; a kill loses what was not taken. What was
        // paid shows at the next start that reaches the counts, however many fail before it.
        advertRewardAtQuit = advertRewardAtQuit || (advertWatched && EndedInOrder() &&
                                                    Offers(last, "NotificationMenu/panel/accept"));
        advertWatched = false;
        return;
    }
    if (walletSeen) advertRewardAtQuit = false;
    for (auto& control : state["controls"])
        if (control.value("path", "").starts_with("Sheets/AdvertSheet/")) advertWatched = true;
    // Its reward is an income of its own size: a purchase paid meanwhile leaves it owed.
    auto incomes = ChangesOf(state).starIncomes;
    if (std::ranges::find(incomes, advertReward) != incomes.end()) advertWatched = false;
}

void RandomPlayer::KeepSlot(int id, Slot slot, bool written) {
    if (auto previous = slots.find(id); previous != slots.end()) {
        auto& then = previous->second;
        auto seen = then.known ? std::optional(then.moment) : then.lastKnown;
        slot.lineBefore = seen && seen->line != slot.moment.line ? seen : then.lineBefore;
        slot.lastKnown = slot.known ? std::optional(slot.moment) : seen;
    } else if (slot.known) {
        slot.lastKnown = slot.moment;
    }
    slots[id] = slot;
    // A rest that came before the disk failed was written then; the line the failure left on screen
    // is written only at the next rest, or by a write of the game's own (leaving, losing the focus).
    if (faultsOn.contains("disk-write") || (!written && staleRest)) {
        unwritten.insert(id);
    } else {
        TakeKeptSlots();
        stored[id] = slot;
        staleRest.reset();
    }
}

void RandomPlayer::TakeKeptSlots() {
    for (int id : unwritten)
        if (auto kept = slots.find(id); kept != slots.end()) stored[id] = kept->second;
    unwritten.clear();
}

void RandomPlayer::DropSlot(int id) {
    slots.erase(id);
    stored.erase(id);
    unwritten.erase(id);
}

void RandomPlayer::CheckSlots(const json& state) {
    bool disk = faultsOn.contains("disk-write");
    if (EndedInOrder() && Live(last) && Playing(last) && !last["story"].value("complete", true) && !disk) {
        // Closing the window loses the focus first, which writes the slot. A bouncing finger that
        // closed the game with its first press may have read on with its second, beneath the notice
        // that went, in frames no state shows.
        int id = StoryId(last);
        auto before = slots.contains(id) ? slots[id].before : std::nullopt;
        KeepSlot(id,
                 {MomentOf(last), step, true, Reading(last) && !lastCommand.starts_with("double-tap"), false,
                  before},
                 true);
    }
    // An orderly end or a pause out of the loading screen stores the story variables, and with them
    // the slots the run kept.
    bool listsStored = !disk && last.is_object() && last.value("running", false) &&
                       last["state"] != "Loading" && (EndedInOrder() || (lastCommand == "pause" && running));
    if (listsStored) TakeKeptSlots();
    if (!running && last.value("running", false)) {
        // What the failing disk did not take lived in the run's memory: the next run finds the disk's.
        for (int id : unwritten) {
            if (auto kept = stored.find(id); kept != stored.end())
                slots[id] = kept->second;
            else
                slots.erase(id);
        }
        unwritten.clear();
    }
    if (!running || !state["story"].is_object()) return;
    int id = StoryId(state);
    bool slot = state["story"].value("slot", false);
    if (last.value("running", false) && StoryId(last) == id && Live(last) &&
        !last["story"].value("complete", true)) {
        // A focus loss in a live chapter writes its slot, and so does leaving the chapter.
        bool lostFocus = lastCommand == "blur" || lastCommand == "pause";
        bool left = !Live(state) && Playing(last);
        if ((lostFocus && Playing(last)) || left) {
            if (!slot && !disk)
                Fail(fmt::format("story {} left its live chapter without writing a slot", id));
            if (slot) {
                // A chapter left before its first line, or between two, resumes at a line that did
                // not show yet: nothing to compare.
                auto& seen = left ? last : state;
                KeepSlot(id, {MomentOf(seen), step, true, Reading(seen)}, true);
            }
        }
    }
    if (auto written = slots.find(id); written != slots.end() && !slot) {
        if (!seenThisRun.contains(id) && !disk)
            Fail(fmt::format("the slot story {} wrote at step {} did not outlive its run", id,
                             written->second.step));
        // The game dropped it: the chapter ended, restarted or the language changed, each storing
        // the story variables.
        DropSlot(id);
        if (!disk) TakeKeptSlots();
    }
    if (last["language"].is_string() && state["language"].is_string() &&
        last["language"] != state["language"]) {
        slots.clear();
        stored.clear();
        unwritten.clear();
    }
    // A live chapter writes its slot at every line that holds it: the slot is where the reader stands,
    // or, after a pick whose line has not come yet, where she stood a step before. Not while a resume
    // is still to be judged against the slot it came from; the look is unknown while the wardrobe is
    // open. While the disk fails the run keeps the slot it could not write, at every rest as ever; once
    // the disk works again, the one on disk is older until the story comes to rest anew: a new line,
    // or, beneath the story's wardrobe, which hides the line, the script moving to or from a text.
    auto rest = json::array({state["line"], state["story"].is_object() ? state["story"]["reading"] : json()});
    if (disk) staleRest = rest;
    if (staleRest && rest != *staleRest && !disk) staleRest.reset();
    // An item taken from a carousel jumps in a script of its own once the view has faded: a slot
    // written before the jump lands resumes on the line it jumps to, which no state has shown yet.
    bool tookItem = lastOk && (lastCommand.starts_with("tap ") || lastCommand.starts_with("double-tap ")) &&
                    tappedPath.ends_with("ItemView/card/accept") &&
                    Offers(last, "Story/Views/ItemView/card/leftButton");
    if (tookItem && Live(state)) {
        itemJumpFrom = last["line"];
        Note("the places written until the next line shows are not compared: an item's jump is on its way");
    }
    if (itemJumpFrom && (!Live(state) || state["line"] != *itemJumpFrom)) itemJumpFrom.reset();
    if (Live(state) && Live(last) && Playing(state) && slot && !state["story"].value("complete", true) &&
        !resuming) {
        auto moment = MomentOf(state);
        bool known = state["state"] == "StoryPlaying" && moment.line.is_string() && !itemJumpFrom;
        auto before = slots.contains(id) && slots[id].known ? std::optional(slots[id].moment) : std::nullopt;
        KeepSlot(id, {moment, step, true, known, false, before}, false);
    }
    seenThisRun.insert(id);
    for (auto* each : {&slots, &stored})
        for (auto& [other, written] : *each) {
            if (Live(state) && other != id) written.onlyThisStory = false;
            // A wardrobe dresses the heroine anew for every story's next scene, and keeps what it sold
            // at once, whether the lobby or the story opened it.
            if (state["state"] == "WardrobeFromMenu" || state["state"] == "WardrobeFromStory")
                written.lookChosen = true;
        }
}

void RandomPlayer::CheckResume(const json& state) {
    auto changes = ChangesOf(state);
    if (Live(state) && !Live(last)) {
        int id = StoryId(state);
        if (changes.ticketsSpent) {
            // A new chapter stores the story variables as it starts.
            DropSlot(id);
            if (!faultsOn.contains("disk-write")) TakeKeptSlots();
        } else if (slots.contains(id))
            resuming = id;
    }
    if (resuming && Live(state) && state["line"].is_string() && state["state"] == "StoryPlaying") {
        auto written = slots.find(*resuming);
        if (written != slots.end() && written->second.known && StoryId(state) == *resuming) {
            ++result.lookChecks;
            auto now = MomentOf(state);
            auto then = written->second.moment;
            bool lookChosen = written->second.lookChosen && now.variables.is_object();
            auto matches = [&](Moment moment) {
                if (lookChosen && moment.variables.is_object())
                    for (auto& [mode, name] : EnumNames<WardrobeSelectionMode>::values) {
                        now.variables.erase(std::string(name));
                        moment.variables.erase(std::string(name));
                    }
                return now.line == moment.line && now.story == moment.story &&
                       (!written->second.onlyThisStory || SameValues(now.variables, moment.variables));
            };
            auto& lineBefore = written->second.lineBefore;
            if (!matches(then) && !(written->second.before && matches(*written->second.before)) &&
                !(lineBefore && matches(*lineBefore)))
                Fail(fmt::format("story {} resumed at {}, but its slot was written at step {} at {}",
                                 *resuming, Describe(now), written->second.step, Describe(then)));
        }
        resuming.reset();
    }
    if (!Live(state)) resuming.reset();

    // A pause keeps a story as it was; what was still loading, or running on between two lines, may go
    // on after the resume.
    if (lastCommand.starts_with("pause") && running && last["state"] == "StoryPlaying" && Reading(last))
        beforePause = MomentOf(last);
    if (lastCommand.starts_with("resume") && beforePause) {
        ++result.lookChecks;
        auto now = MomentOf(state);
        if (now != *beforePause)
            Fail(fmt::format("a pause left {} and the resume brought back {}", Describe(*beforePause),
                             Describe(now)));
        beforePause.reset();
    }
}

void RandomPlayer::CheckPurchases(const json& state) {
    auto changes = ChangesOf(state);
    // The store takes the payment at the tap, and keeps it owed from then on, even across a kill;
    // without the network or with the billing failing, it declines it at once.
    bool buy =
        lastOk && lastCommand.find("BillingSheet/") != std::string::npos && lastCommand.ends_with("/buy");
    if (buy && !faultsOn.contains("billing") && !faultsOn.contains("network")) {
        purchasePending = 0;
        purchaseWaited = 0;
        purchaseLatency = latency;
        purchaseDeferred = false;
        ++result.purchases;
    }
    // A delivery that raised, as one that cannot note a one-time offer on a failing disk does, keeps
    // the purchase for a later start.
    if (purchasePending)
        for (auto& error : state["errors"])
            if (error.get<std::string>().find("Delivering the purchase") != std::string::npos)
                purchaseDeferred = true;
    // An owed purchase is paid by a running store into a wallet that is up, in a run that keeps its
    // counts in the cloud: it is not judged while the run is down, paused or still starting, nor while
    // its store could not start or it has no cloud, however long that lasts. The store answers after
    // its latency of the app's running time, which taps of a frame each may take many steps to pass.
    std::string waits;
    if (!running || paused || state["stars"].is_null())
        waits = "the wallet is not up";
    else if (state["store"] != true)
        waits = "the store has not started";
    else if (state["cloud"] != true)
        waits = "the run has no cloud to keep what it pays";
    else if (purchaseDeferred)
        waits = "its delivery failed, so it waits for the next start";
    bool up = waits.empty();
    double now = RunSeconds(state);
    if (purchasePending && up && purchaseUp) purchaseWaited += now - purchaseSeenAt;
    purchaseSeenAt = now;
    purchaseUp = up;
    if (!purchasePending) return;
    if (changes.starsEarned || changes.ticketsEarned) {
        purchasePending.reset();
        purchaseWaits.clear();
        return;
    }
    if (waits != purchaseWaits && !waits.empty()) Note("the owed purchase is not judged: " + waits);
    purchaseWaits = waits;
    if (up && ++*purchasePending > 40 && purchaseWaited > 3 * purchaseLatency + 5)
        Fail(fmt::format("a purchase was confirmed and has paid nothing in 40 steps and {:.1f} seconds "
                         "of a running store and wallet in a run with a cloud",
                         purchaseWaited));
}

void RandomPlayer::CheckNotStuck(const json& state) {
    if (!running || paused) {
        stepsWithoutWayOn = stepsUnchanged = 0;
        return;
    }
    double now = RunSeconds(state);
    // The story's text area takes every tap that nothing above it takes, so it is a way on only with a
    // line to read.
    bool wayOn = state["line"].is_string();
    for (auto& control : state["controls"])
        wayOn = wayOn || control.value("path", "") != "Story/Input";
    if (wayOn) {
        stepsWithoutWayOn = 0;
    } else {
        if (stepsWithoutWayOn++ == 0) firstWithoutWayOn = now;
        if (stepsWithoutWayOn > 40 && now - firstWithoutWayOn > 180)
            Fail(fmt::format("nothing could be tapped or read for {} steps and {:.0f} seconds",
                             stepsWithoutWayOn, now - firstWithoutWayOn));
    }
    json controls = json::array();
    for (auto& control : state["controls"])
        controls.push_back(control["path"]);
    auto now_signature =
        json{state["state"], controls, state["line"], state["story"], state["texts"].size()}.dump();
    if (now_signature == signature) {
        if (++stepsUnchanged > 150) Fail("nothing the player did changed the screen for 150 steps");
    } else {
        signature = now_signature;
        stepsUnchanged = 0;
    }
}

void RandomPlayer::StepWhileDown() {
    int roll = Pick(100);
    if (roll < 70) {
        Command("launch");
    } else if (roll < 80) {
        Command(fmt::format("wait {}", Between(0.1, 3600)));
    } else if (roll < 88) {
        static constexpr std::array jumps{-86400, -3600, -60, 60, 900, 3600, 86400, 7 * 86400};
        Command(fmt::format("clock {}", jumps[Pick(static_cast<int>(jumps.size()))]));
    } else if (roll < 96) {
        ToggleFault();
    } else {
        static constexpr std::array latencies{0.0, 0.0, 0.3, 1.0, 3.0};
        Command(fmt::format("latency {}", latencies[Pick(static_cast<int>(latencies.size()))]));
    }
}

void RandomPlayer::StepWhilePaused() {
    int roll = Pick(100);
    if (roll < 55)
        Command("resume");
    else if (roll < 75)
        Command(fmt::format("wait {}", Chance(0.5) ? Between(0.1, 5) : Between(60, 7200)));
    else if (roll < 83)
        Command(fmt::format("clock {}", Chance(0.5) ? 3600 : -3600));
    else if (roll < 93)
        Command("kill");
    else
        ToggleFault();
}

void RandomPlayer::ToggleFault() {
    if (!faultsOn.empty() && Chance(0.7)) {
        auto at = faultsOn.begin();
        std::advance(at, Pick(static_cast<int>(faultsOn.size())));
        Command(fmt::format("fault {} off", *at));
        return;
    }
    std::string name = faultNames[Pick(static_cast<int>(faultNames.size()))];
    Command(fmt::format("fault {} {}", name, faultsOn.contains(name) ? "off" : "on"));
}

bool RandomPlayer::StepOnward() {
    auto tapOne = [this](const std::vector<std::string>& targets) {
        if (targets.empty()) return false;
        Command("tap " + targets[Pick(static_cast<int>(targets.size()))]);
        return true;
    };
    // A choice on screen: most often one that costs Stars the wallet holds, as a curious reader takes.
    std::int64_t stars = last["stars"].is_number() ? last["stars"].get<std::int64_t>() : 0;
    std::vector<std::string> paid, free;
    for (auto& choice : last["choices"]) {
        auto label = choice.value("label", "");
        std::string target;
        for (auto& control : last["controls"])
            if (target.empty() && !label.empty() && control.value("label", "") == label)
                target = TargetOf(control, last["controls"]);
        if (target.empty()) continue;
        int price = choice.value("price", 0);
        (price > 0 && price <= stars ? paid : free).push_back(target);
    }
    if (Chance(0.8) && tapOne(paid)) return true;
    if (tapOne(free) || tapOne(paid)) return true;
    // The text, unless something covers it: then what covers it is the way on.
    if (last["line"].is_string() && (lastCommand != "advance" || lastOk)) {
        Command("advance");
        return true;
    }
    // Otherwise the controls that lead into a chapter, through it and out of it, and a wardrobe's
    // tabs, which a random pick among its many items seldom finds.
    std::vector<std::string> onward, tabs;
    for (auto& control : last["controls"]) {
        auto path = control.value("path", "");
        auto target = TargetOf(control, last["controls"]);
        if (target.empty()) continue;
        if (path.starts_with("Wardrobe/") && path.find("/tabs/") != std::string::npos) tabs.push_back(target);
        static constexpr std::array ways{
            "/playButton",      "StoryMenu/details/play",      "/receiveButton", "/continueButton",
            "BottomPanel/next", "SubmissionMenu/panel/accept", "card/accept",    "/closeButton"};
        for (std::string_view way : ways)
            if (path.ends_with(way)) onward.push_back(target);
    }
    if (Chance(0.5) && tapOne(tabs)) return true;
    return tapOne(onward);
}

void RandomPlayer::StepWhilePlaying() {
    if (blurred && Chance(0.4)) {
        Command("focus");
        return;
    }
    if (Chance(0.5) && StepOnward()) return;
    std::vector<std::string> targets;
    for (auto& control : last["controls"])
        if (auto target = TargetOf(control, last["controls"]); !target.empty()) targets.push_back(target);
    bool reading = last["line"].is_string();
    if (reading && Chance(0.3)) {
        Command("advance");
        return;
    }
    if (targets.empty() && !reading && Chance(0.6)) {
        Command(fmt::format("wait {}", Between(0.5, 3)));
        return;
    }
    int roll = Pick(1000);
    if (roll < 700 && !reading) roll %= 450;
    if (roll < 450 && !targets.empty()) {
        Command((roll < 390 ? "tap " : "double-tap ") + targets[Pick(static_cast<int>(targets.size()))]);
    } else if (roll < 700 && reading) {
        Command("advance");
    } else if (roll < 760) {
        // A swipe may begin on a control or on any text: a carousel or a list moves under either.
        auto surfaces = targets;
        for (auto& text : last["texts"])
            if (auto each = text.get<std::string>();
                each.size() < 40 && each.find_first_of("\"#") == std::string::npos)
                surfaces.push_back("\"" + each + "\"");
        static constexpr std::array directions{"left", "right", "up", "down"};
        if (surfaces.empty())
            Command("wait 0.5");
        else
            Command(fmt::format("swipe {} {}", surfaces[Pick(static_cast<int>(surfaces.size()))],
                                directions[Pick(static_cast<int>(directions.size()))]));
    } else if (roll < 850) {
        Command(fmt::format("wait {}", Between(0.1, 3)));
    } else if (roll < 865) {
        Command(fmt::format("wait {}", Between(5, 30)));
    } else if (roll < 872) {
        Command(fmt::format("touches {}", 1 + Pick(3)));
    } else if (roll < 890) {
        Command(blurred ? "focus" : "blur");
    } else if (roll < 910) {
        Command("pause");
    } else if (roll < 922) {
        Command("kill");
    } else if (roll < 930) {
        Command("quit");
    } else if (roll < 945) {
        static constexpr std::array jumps{-3600, -60, 60, 900, 3600, 86400};
        Command(fmt::format("clock {}", jumps[Pick(static_cast<int>(jumps.size()))]));
    } else if (roll < 975) {
        ToggleFault();
    } else if (roll < 985) {
        static constexpr std::array latencies{0.0, 0.0, 0.3, 1.0, 3.0};
        Command(fmt::format("latency {}", latencies[Pick(static_cast<int>(latencies.size()))]));
    } else {
        Command(fmt::format("wait {}", Between(0.1, 1)));
    }
}

void RandomPlayer::Step() {
    if (!running)
        StepWhileDown();
    else if (paused)
        StepWhilePaused();
    else
        StepWhilePlaying();
}

RandomPlayerResult RandomPlayer::Play() {
    if (options.transcript) *options.transcript << Heading() << std::flush;
    return Checked([this] {
        Command("launch");
        for (step = 1; step <= options.steps; ++step) {
            if (options.stopRequested && options.stopRequested()) {
                result.stopped = true;
                --step;
                return;
            }
            Step();
        }
        step = options.steps;
    });
}

RandomPlayerResult RandomPlayer::Play(const std::vector<std::string>& commands) {
    return Checked([&] {
        for (auto& line : commands) {
            // A script's lines carry the step as a comment after padding; the checks read the bare
            // command, as the random steps issue it.
            auto words = SplitCommand(line.substr(0, line.find('#')));
            if (words.empty() || words[0] == "state") continue;
            std::string command;
            for (auto& word : words)
                command += (command.empty() ? "" : " ") + word;
            // Numbered as the seed numbered it, so that the checks that count steps judge alike.
            auto mark = line.find("# step ");
            step = mark == std::string::npos ? step + 1 : std::stoi(line.substr(mark + 7));
            Command(command);
        }
    });
}

RandomPlayerResult RandomPlayer::Checked(const std::function<void()>& play) {
    if (!result.passed) return result;
    try {
        play();
    } catch (const Violation& violation) {
        result.passed = false;
        result.failure = violation.what();
    }
    result.steps = step;
    return result;
}

std::string RandomPlayer::Heading() const {
    return fmt::format("# seed {}: replay with\n#   verelta-drive --data FRESH-FOLDER --now {} "
                       "--language {} < THIS-FILE\n",
                       options.seed, options.now, LanguageOf(options));
}

std::string RandomPlayer::Script() const {
    std::string script = Heading();
    if (!result.passed) script += fmt::format("# {}\n", result.failure);
    for (auto& line : result.script)
        script += line + "\n";
    return script;
}

} // namespace Verelta::Drive
