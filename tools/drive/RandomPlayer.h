#pragma once

#include "Driver.h"

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace Verelta::Drive {

struct RandomPlayerOptions {
    /// A data folder of its own; the cloud file inside it, as the driver's default.
    std::filesystem::path data;
    /// The built content; empty: beside the executable.
    std::optional<std::filesystem::path> content;
    std::uint64_t seed = 0;
    int steps = 1000;
    std::string now = "2026-03-01T10:00:00Z";
    /// The device's language; empty: English for even seeds, Russian for odd ones.
    std::string language;
    /// Where each command goes as it is issued, so that a crash leaves its script behind; or null.
    std::ostream* transcript = nullptr;
    /// Where each step and a line of its state go as they happen, for a person following it; or null.
    std::ostream* trace = nullptr;
    /// Asked before each step: true ends the play there, neither passed nor failed. Null: never.
    std::function<bool()> stopRequested;
};

/// What one seed's play found.
struct RandomPlayerResult {
    bool passed = true;
    /// Whether the play ended early because a stop was asked for.
    bool stopped = false;
    /// The broken promise and the step that showed it.
    std::string failure;
    int steps = 0;
    /// Every command issued, in order: fed to the driver's standard input it plays the seed again.
    std::vector<std::string> script;
    /// Error log lines the game wrote, which a fault may well explain.
    int errorsLogged = 0;
    int launches = 0;
    int chaptersStarted = 0;
    int choicesPaid = 0;
    int purchases = 0;
    int ledgerChecks = 0;
    int lookChecks = 0;
    /// Times the game's language changed under the player's finger.
    int languageSwitches = 0;
    /// Taps that opened a wardrobe tab, by the tab's name.
    std::map<std::string, int> wardrobeTabs;

    /// Adds another seed's figures to these.
    void Add(const RandomPlayerResult& other);
    /// The figures in words: steps, launches, chapters, purchases, what the player reached, checks.
    std::string Figures() const;
};

/// A player that taps, swipes, waits, leaves, kills and breaks the game's services at random,
/// through the driver's commands, and after every step checks from the driver's state that the
/// game keeps its promises: the player is never stuck, Stars and Tickets are what was earned less
/// what was spent, nothing is charged twice, a confirmed purchase pays out, and a pause or a kill
/// brings back the same line, stats and look.
class RandomPlayer {
public:
    explicit RandomPlayer(RandomPlayerOptions options);

    /// Plays the seed's random steps.
    RandomPlayerResult Play();
    /// Plays these commands (a script of the driver's, its `state` lines skipped) with the same
    /// checks; a later call goes on from where the last one ended.
    RandomPlayerResult Play(const std::vector<std::string>& commands);
    /// The commands so far as a driver script, with a heading that says how to replay it.
    std::string Script() const;
    /// The script's heading: the seed and the driver's command line that replays it.
    std::string Heading() const;

private:
    /// One random step: a command or two, each followed by `state`.
    void Step();
    void StepWhileDown();
    void StepWhilePaused();
    void StepWhilePlaying();
    /// A step that carries the play on, as a player who reads the story takes: a choice, the text, a
    /// way into or through a chapter, or a wardrobe's tab. False when the state offers none.
    bool StepOnward();

    /// Issues a command and, unless it is `state`, reads the state and checks it.
    nlohmann::json Command(const std::string& line);
    void Record(const std::string& line);
    void Observe(const nlohmann::json& state);
    /// Counts a tap on a wardrobe tab, at the end of its path.
    void CountTab(const std::string& path);
    void CheckLedger(const nlohmann::json& state);
    void CheckCharges(const nlohmann::json& state);
    void CheckNotStuck(const nlohmann::json& state);
    void CheckSlots(const nlohmann::json& state);
    /// Follows the restart menu: its row's button asks, and the dialog's accept confirms.
    void FollowRestart(const nlohmann::json& state);
    /// Follows the lobby's advert: once watched, its reward waits on a notification for its Take.
    void FollowAdvert(const nlohmann::json& state);
    void ToggleFault();
    /// Whether the run ended with the last command in an orderly way, not by a kill.
    bool EndedInOrder() const;
    void CheckResume(const nlohmann::json& state);
    void CheckPurchases(const nlohmann::json& state);
    [[noreturn]] void Fail(const std::string& what) const;
    /// Tells the trace why a check is set aside for now.
    void Note(const std::string& why) const;
    RandomPlayerResult Checked(const std::function<void()>& play);

    /// A target the driver's command line can carry for one of the state's controls, or empty.
    static std::string TargetOf(const nlohmann::json& control, const nlohmann::json& controls);
    int Pick(int count);
    bool Chance(double probability);
    double Between(double low, double high);
    /// Seconds of the device's clock since the start.
    double ClockSeconds(const nlohmann::json& state) const;
    /// Seconds that passed since the start, the clock's jumps left out.
    double RunSeconds(const nlohmann::json& state) const;

    /// The story's line, its stats and the look of the heroine, as a pause or a slot keeps them.
    struct Moment {
        nlohmann::json line, variables, story;
        bool operator==(const Moment&) const = default;
    };
    static Moment MomentOf(const nlohmann::json& state);
    static std::string Describe(const Moment& moment);

    RandomPlayerOptions options;
    Driver driver;
    std::mt19937_64 random;
    RandomPlayerResult result;
    nlohmann::json last;
    std::string lastCommand;
    /// Whether the driver carried out the last command.
    bool lastOk = false;
    int step = 0;

    bool running = false, paused = false, blurred = false;
    std::set<std::string> faultsOn;
    double jumped = 0;
    /// The store's latency as last set.
    double latency = 0;
    /// Whether the run went on with a failing disk at some time, so that what it wrote may be lost.
    bool runExempt = false;
    /// Whether an account's sheet was touched in this run, which may merge another record into the cloud's.
    bool accountLinked = false;
    bool walletSeen = false;

    /// Stars and Tickets as earned less spent, once the first run has shown them.
    std::optional<std::int64_t> stars, tickets;
    /// Counts as a store keeps them, with the time the running Ticket interval started.
    struct Counts {
        std::int64_t stars = 0, tickets = 0;
        double anchor = 0;
    };
    /// What the device and the cloud hold for the next start; unknown after a failing disk.
    std::optional<Counts> deviceCopy, cloudCopy;
    /// Whether a run with a cloud has shown the wallet, so that the cloud holds counts.
    bool cloudHolds = false;
    int threshold = 3;
    int advertReward = 5;
    /// An advert was shown in this run and has paid nothing since; the last run was quit with its
    /// reward still offered.
    bool advertWatched = false, advertRewardAtQuit = false;
    int interval = 900;
    /// The device time at which the running Ticket interval started at the latest.
    double ticketAnchor = 0;
    /// The device time just before the run's launch.
    double launchedAt = 0;

    /// A paid choice once charged, by its story and caption: never charged again.
    std::set<std::string> paidChoices;
    std::string tappedLabel;
    /// The path of the control the last tap, double tap or swipe was aimed at, or empty.
    std::string tappedPath;
    /// A chapter's restart was asked for and the dialog is up; it was accepted, and its Ticket is
    /// still to come.
    bool restartOffered = false, restartConfirmed = false;
    int restartStory = -1;
    struct Slot {
        Moment moment;
        int step = 0;
        /// Whether no other story has played since, so that the stats are the slot's own.
        bool onlyThisStory = true;
        /// Whether the moment was seen: a slot written while the chapter was still loading was not.
        bool known = true;
        /// Whether the lobby's wardrobe chose a look since, which the resume takes in place of the slot's.
        bool lookChosen = false;
        /// The moment a step before, which the slot still holds when the step's line had not come.
        std::optional<Moment> before;
        /// The last moment seen of the line before this one, which the slot still holds when this
        /// line came while the story's wardrobe was handing the story back; and the last moment seen.
        std::optional<Moment> lineBefore, lastKnown;
    };
    /// Keeps the slot the game holds now: `written` by a write of its own (leaving, losing the focus),
    /// or else as a rest wrote it. In the run's memory only while the disk fails, and after that until
    /// the next write.
    void KeepSlot(int id, Slot slot, bool written);
    /// Forgets a story's slot, which the game dropped or replaced with a new chapter.
    void DropSlot(int id);
    /// A write that the disk takes (a slot, or the story variables) writes every slot the run kept
    /// first: they are the disk's from then on.
    void TakeKeptSlots();
    /// Story number to its slot as last written, while that is known; a slot lets a chapter be
    /// resumed for free. A slot the failing disk did not take is the run's own, and `stored` holds
    /// the one on disk, which the next run finds.
    std::map<int, Slot> slots, stored;
    std::set<int> unwritten;
    /// Stories whose slot this run has looked at.
    std::set<int> seenThisRun;
    /// The line shown while the disk failed, and whether the script waited on a text: the slot holds
    /// an older place until the story rests elsewhere.
    std::optional<nlohmann::json> staleRest;
    /// The line on screen when an item was taken from a carousel, until the item's jump shows another.
    std::optional<nlohmann::json> itemJumpFrom;
    /// The moment before a pause, to be found again after the resume.
    std::optional<Moment> beforePause;
    /// A resume from a slot is awaited: the story and the chapter's state when the Play was tapped.
    std::optional<int> resuming;
    /// Steps since a purchase was confirmed and has not paid out yet.
    std::optional<int> purchasePending;
    /// Seconds of a running wallet the owed purchase has waited, and the longest latency since the buy.
    double purchaseWaited = 0, purchaseLatency = 0;
    /// The run seconds at the last state, and whether the wallet was up then.
    double purchaseSeenAt = 0;
    bool purchaseUp = false;
    /// Whether the owed purchase waits for a later start, its delivery having failed.
    bool purchaseDeferred = false;
    /// Why the owed purchase was last not judged, as the trace was told.
    std::string purchaseWaits;
    int stepsWithoutWayOn = 0;
    double firstWithoutWayOn = 0;
    int stepsUnchanged = 0;
    std::string signature;
};

} // namespace Verelta::Drive
