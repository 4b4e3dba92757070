/*
 * Checks the embedded cloud by running several of them, as separate devices, on one SQLite file. A
 * device signs in, then reads and writes values under users/<its user id>, and the tests compare
 * the answers with the profile, with a second device or with the rows in the file itself. Await is
 * used where an answer is expected to succeed; Finish only runs the task to its end, so that its
 * failure can be read with FailureOf. One Faults object is shared by the devices, so a fault or
 * latency set on it reaches them together.
 */
#include "services/IdToken.h"
#include "services/ServiceError.h"
#include "services/ServicesTesting.h"
#include "services/cloud/EmbeddedCloud.h"
#include "support/Stage.h"

#include "engine/base/Log.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

using namespace Services;
using Services::Testing::FailureOf;

namespace {

// The clouds check tokens with this key and GoogleToken signs with it, so tokens pass unless a
// test chooses another key.
constexpr const char* TokenKey = "a key the accounts service shares";

std::string GoogleToken(const std::string& account, const std::string& key = TokenKey) {
    return IdToken::Sign({{"provider", "Google"},
                          {"sub", account},
                          {"name", "Test account " + account},
                          {"email", account + "@accounts.local"}},
                         key);
}

// Binary mode keeps the bytes as they are, so two reads can be compared exactly. A file that is
// empty or cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// Phones on one cloud file: each device is an embedded cloud of its own on the shared file.
class CloudTest : public ::testing::Test {
protected:
    // The id is the device's identity: a second call with the same id stands for a restart of that
    // device, a new id for another phone.
    std::unique_ptr<EmbeddedCloud> Device(const std::string& id) {
        return std::make_unique<EmbeddedCloud>(faults, CloudOptions{File(), id, TokenKey});
    }
    std::filesystem::path File() const { return folder.Path() / "cloud.sqlite"; }

    // Checks the dependencies first, so it cannot be used while a fault or a bad file makes them
    // unavailable: the expectation would fail.
    User SignIn(ICloud& cloud) {
        EXPECT_EQ(frames.Await(cloud.CheckAndFixDependencies()), DependencyStatus::Available);
        return frames.Await(cloud.Auth().SignInAnonymously());
    }
    static DatabaseReference Users(ICloud& cloud) { return cloud.Database().RootReference().Child("users"); }
    // The user must be signed in, since CurrentUser is dereferenced without a check. For user u
    // and key "Stars" the path is users/u/Stars.
    static DatabaseReference Own(ICloud& cloud, const std::string& key) {
        return Users(cloud).Child(cloud.Auth().CurrentUser()->userId).Child(key);
    }

    Engine::Testing::TempFolder folder;
    Services::Testing::Frames frames;
    Faults faults;
};

} // namespace

TEST_F(CloudTest, RemembersTheSignedInUserOfEachDevice) {
    auto first = Device("phone-1");
    EXPECT_FALSE(first->Auth().CurrentUser());
    int changes = 0;
    first->Auth().onStateChanged.Connect([&] { ++changes; });
    User user = SignIn(*first);
    EXPECT_TRUE(user.isAnonymous);
    EXPECT_EQ(changes, 1);
    frames.Await(Own(*first, "Stars").SetValueAsync(5));

    // The first cloud is still alive and shares nothing in memory with this one but the faults, so
    // the user and the 5 Stars must come from the file.
    auto again = Device("phone-1");
    ASSERT_TRUE(again->Auth().CurrentUser());
    EXPECT_EQ(again->Auth().CurrentUser()->userId, user.userId);
    EXPECT_EQ(frames.Await(Own(*again, "Stars").GetValueAsync()).value, 5);

    auto other = Device("phone-2");
    EXPECT_FALSE(other->Auth().CurrentUser());
    User second = SignIn(*other);
    EXPECT_NE(second.userId, user.userId);
    EXPECT_FALSE(frames.Await(Own(*other, "Stars").GetValueAsync()).Exists());
    // A user who has stored nothing has a null profile, not an empty object.
    EXPECT_EQ(other->Profile(), nullptr);
    EXPECT_EQ(again->Profile(), nlohmann::json({{"Stars", 5}}));
}

TEST_F(CloudTest, LinkingKeepsTheIdAndALinkedAccountMergesASecondDevice) {
    auto phone = Device("phone-1");
    auto tablet = Device("tablet");
    User first = SignIn(*phone);
    User second = SignIn(*tablet);
    // Different amounts on the two devices, so the value read after the merge tells whose record
    // it is.
    frames.Await(Own(*phone, "Stars").SetValueAsync(40));
    frames.Await(Own(*tablet, "Stars").SetValueAsync(3));

    int changes = 0;
    phone->Auth().onStateChanged.Connect([&] { ++changes; });
    // Linking turns the anonymous user into an account holder under the same id, so the 40 Stars
    // stored earlier stay reachable.
    User linked = frames.Await(phone->Auth().LinkWithCredential(Credential::Google(GoogleToken("1"))));
    EXPECT_EQ(linked.userId, first.userId);
    EXPECT_FALSE(linked.isAnonymous);
    EXPECT_EQ(linked.displayName, "Test account 1");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(phone->Auth().CurrentUser()->isAnonymous);

    // Account 1 now belongs to the phone's user. Linking it here is refused and leaves the tablet
    // on its old user; signing in with it is the way to switch.
    auto link = tablet->Auth().LinkWithCredential(Credential::Google(GoogleToken("1")));
    frames.Finish(link);
    auto refused = FailureOf<ServiceError>(link);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->Code(), ErrorCode::CredentialAlreadyInUse);
    EXPECT_EQ(tablet->Auth().CurrentUser()->userId, second.userId);

    User merged = frames.Await(tablet->Auth().SignInWithCredential(Credential::Google(GoogleToken("1"))));
    EXPECT_EQ(merged.userId, first.userId);
    EXPECT_EQ(tablet->Auth().CurrentUser()->userId, first.userId);
    // 40 is the phone's amount. The tablet's 3 is neither added nor copied over.
    EXPECT_EQ(frames.Await(Own(*tablet, "Stars").GetValueAsync()).value, 40);
    // Both devices now change one record: neither loses what the other wrote.
    frames.Await(Own(*tablet, "Tickets").SetValueAsync(6));
    // The phone has not read the tablet's Tickets. If it wrote back a whole record of its own, the
    // 6 would be lost; the expected result holds both 41 and 6.
    frames.Await(Own(*phone, "Stars").SetValueAsync(41));
    EXPECT_EQ(tablet->Profile(), nlohmann::json({{"Stars", 41}, {"Tickets", 6}}));
    // The anonymous user's record stays where it was.
    SQLite::Database file(File());
    // Read straight from the file, because no device is signed in as the second user any more.
    SQLite::Statement kept(file, "SELECT data FROM records WHERE user_id = ?");
    // Parameters are counted from 1 in SQLite, while the columns read below are counted from 0.
    kept.bind(1, second.userId);
    ASSERT_TRUE(kept.executeStep());
    EXPECT_EQ(nlohmann::json::parse(kept.getColumn(0).getString()), nlohmann::json({{"Stars", 3}}));

    // A second account for a user who has one is refused; an account nobody holds makes a user.
    auto again = phone->Auth().LinkWithCredential(Credential::Google(GoogleToken("2")));
    // The phone's user already holds account 1, so account 2 is refused for a different reason
    // than on the tablet. It stays free, and the next device can sign in with it as a new user.
    frames.Finish(again);
    EXPECT_EQ(FailureOf<ServiceError>(again)->Code(), ErrorCode::ProviderAlreadyLinked);
    auto fresh = Device("phone-3");
    User third = frames.Await(fresh->Auth().SignInWithCredential(Credential::Google(GoogleToken("2"))));
    EXPECT_FALSE(third.isAnonymous);
    EXPECT_NE(third.userId, first.userId);
}

TEST_F(CloudTest, RefusesEverythingOutsideTheSignedInUsersRecord) {
    auto phone = Device("phone-1");
    auto root = phone->Database().RootReference();
    // Nobody is signed in yet, so there is no own record and even a read is denied.
    auto before = root.Child("users/anyone/Stars").GetValueAsync();
    frames.Finish(before);
    EXPECT_EQ(FailureOf<ServiceError>(before)->Code(), ErrorCode::PermissionDenied);

    User user = SignIn(*phone);
    // The temporary cloud lives until this statement ends, which covers the sign-in. The user is
    // kept by value.
    User other = SignIn(*Device("phone-2"));
    // In order: the parent of the records, another user's value, the own id with a letter added,
    // the own id under another root, and a key at the root. The third would get through if the
    // path were compared as a text prefix instead of part by part.
    for (const std::string& path :
         {std::string("users"), "users/" + other.userId + "/Stars", "users/" + user.userId + "x",
          "players/" + user.userId, std::string("Stars")}) {
        SCOPED_TRACE(path);
        auto read = root.Child(path).GetValueAsync();
        auto write = root.Child(path).SetValueAsync(1);
        frames.Finish(read);
        frames.Finish(write);
        EXPECT_EQ(FailureOf<ServiceError>(read)->Code(), ErrorCode::PermissionDenied);
        EXPECT_EQ(FailureOf<ServiceError>(write)->Code(), ErrorCode::PermissionDenied);
    }
    auto whole = root.Child("users").Child(user.userId);
    // The record itself is the highest path a user may write, and a value set there brings its
    // keys with it.
    frames.Await(whole.SetValueAsync({{"Stars", 2}, {"Tickets", 1}}));
    frames.Await(whole.Child("Stars").RemoveValueAsync());
    EXPECT_EQ(frames.Await(whole.GetValueAsync()).value, nlohmann::json({{"Tickets", 1}}));
    frames.Await(whole.Child("Tickets").RemoveValueAsync());
    // Removing the last key leaves no record at all, so the result is the same as for a user who
    // never stored anything.
    EXPECT_FALSE(frames.Await(whole.GetValueAsync()).Exists());
}

TEST_F(CloudTest, OfflineAReadFailsAndAWriteChangesNothing) {
    auto phone = Device("phone-1");
    SignIn(*phone);
    frames.Await(Own(*phone, "Stars").SetValueAsync(7));
    faults.Set("network", true);
    // "Missing" was never written. Offline it must fail as "Stars" does, because an answer of
    // "does not exist" would look like real news from the cloud.
    for (const char* key : {"Stars", "Missing"}) {
        auto read = Own(*phone, key).GetValueAsync();
        frames.Finish(read);
        EXPECT_EQ(FailureOf<ServiceError>(read)->Code(), ErrorCode::Network) << key;
    }
    auto write = Own(*phone, "Stars").SetValueAsync(8);
    frames.Finish(write);
    EXPECT_EQ(FailureOf<ServiceError>(write)->Code(), ErrorCode::Network);
    // The device is destroyed at the end of this statement, before frames run, so the sign-in has
    // to answer without it.
    auto signIn = Device("phone-2")->Auth().SignInAnonymously();
    frames.Finish(signIn);
    EXPECT_EQ(FailureOf<ServiceError>(signIn)->Code(), ErrorCode::Network);
    faults.Set("network", false);
    // Still 7: the failed write of 8 was neither applied nor kept for later.
    EXPECT_EQ(frames.Await(Own(*phone, "Stars").GetValueAsync()).value, 7);
}

TEST_F(CloudTest, AnswersAfterTheLatencyOfActiveTimeAndFailsWhereFaultsSaySo) {
    auto phone = Device("phone-1");
    SignIn(*phone);
    // Set after the sign-in, which would otherwise be slowed down too.
    faults.SetLatency(2);
    auto write = Own(*phone, "Stars").SetValueAsync(9);
    // The write is durable at once: another process sees it before the answer arrives.
    EXPECT_EQ(Device("phone-1")->Profile(), nlohmann::json({{"Stars", 9}}));
    // With a latency of 2, these 60 frames, the long one and the 50 after it are not enough, and
    // 12 more are. If the long frame counted in full, its 30 seconds alone would have brought the
    // answer.
    frames.Run(60);
    frames.scheduler.BeginFrame(30, 30); // half a minute suspended counts for nothing
    frames.scheduler.RunDue();
    frames.Run(50);
    EXPECT_FALSE(write.IsCompleted());
    frames.Run(12);
    EXPECT_TRUE(write.IsSucceeded());
    faults.SetLatency(0);

    // Says which of the two calls the named fault must break.
    struct Case {
        const char* fault;
        bool readFails, writeFails;
    };
    // "cloud-dependencies" breaks neither call; it is here to show that it leaves reads and writes
    // alone. Its effect on the check comes after the loop.
    for (auto [fault, readFails, writeFails] :
         {Case{"cloud-read", true, false}, Case{"cloud-write", false, true},
          Case{"cloud-dependencies", false, false}}) {
        SCOPED_TRACE(fault);
        faults.Set(fault, true);
        // Both calls start before either is finished, so the failure of one must not spill over to
        // the other.
        auto read = Own(*phone, "Stars").GetValueAsync();
        auto change = Own(*phone, "Stars").SetValueAsync(10);
        frames.Finish(read);
        frames.Finish(change);
        EXPECT_EQ(read.IsFaulted(), readFails);
        EXPECT_EQ(change.IsFaulted(), writeFails);
        (void)read.Exception();
        (void)change.Exception();
        // The stored value is 9 before each case. A failed write leaves 9, a successful one makes
        // it 10.
        EXPECT_EQ(phone->Profile()["Stars"], writeFails ? 9 : 10);
        // The fault has to go first, or under "cloud-write" the write that restores 9 for the next
        // case would fail as well.
        faults.Set(fault, false);
        frames.Await(Own(*phone, "Stars").SetValueAsync(9));
    }
    faults.Set("cloud-dependencies", true);
    EXPECT_EQ(frames.Await(phone->CheckAndFixDependencies()), DependencyStatus::UnavailableDisabled);
}

TEST_F(CloudTest, RefusesATokenThatTheAccountsServiceDidNotSign) {
    auto phone = Device("phone-1");
    User user = SignIn(*phone);
    std::string genuine = GoogleToken("1");
    // A properly signed token for account 2, which then has everything from its dot on replaced by
    // that of account 1's token. Both halves are genuine but do not belong together.
    std::string tampered = IdToken::Sign({{"provider", "Google"}, {"sub", "2"}}, TokenKey);
    tampered = tampered.substr(0, tampered.find('.')) + genuine.substr(genuine.find('.'));
    // A token cut after its dot has no MAC at all, and "." nothing on either side.
    std::string cut = genuine.substr(0, genuine.find('.') + 1);
    // The first token is well formed but signed with another key, so reading its claims is not
    // enough to accept it. Linking and signing in are both tried, as they take credentials by
    // separate calls.
    for (const std::string& token : {GoogleToken("1", "another key"), tampered, std::string("not a token"),
                                     std::string(), cut, std::string(".")}) {
        SCOPED_TRACE(token);
        auto link = phone->Auth().LinkWithCredential(Credential::Google(token));
        auto signIn = phone->Auth().SignInWithCredential(Credential::Google(token));
        frames.Finish(link);
        frames.Finish(signIn);
        EXPECT_EQ(FailureOf<ServiceError>(link)->Code(), ErrorCode::InvalidCredential);
        EXPECT_EQ(FailureOf<ServiceError>(signIn)->Code(), ErrorCode::InvalidCredential);
    }
    // The whole user is compared: after two refused calls for each of the six tokens, nothing
    // about the signed-in user may have changed.
    EXPECT_EQ(*phone->Auth().CurrentUser(), user);
}

TEST_F(CloudTest, ADamagedOrForeignFileFailsTheCheckIsNamedAndIsNeverWritten) {
    // Not a database at all: 4096 letters instead of an SQLite file.
    auto garbage = [](const std::filesystem::path& path) {
        std::ofstream(path, std::ios::binary) << std::string(4096, 'x');
    };
    // A valid SQLite database with a table that is not the cloud's. It opens without trouble, so
    // it has to be recognised by its contents.
    auto foreign = [](const std::filesystem::path& path) {
        SQLite::Database other(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE notes (text TEXT)");
    };
    using Maker = std::function<void(const std::filesystem::path&)>;
    for (const Maker& make : {Maker(garbage), Maker(foreign)}) {
        // Clears the file of the previous round; without this the second maker would try to open
        // the garbage as a database.
        std::filesystem::remove(File());
        make(File());
        // Taken before a cloud has touched the file, so a write made while opening it would show
        // as well.
        std::string before = ReadFile(File());
        std::vector<std::string> errors;
        // Added before the device is made, so errors from opening the file are caught too. The
        // lambda refers to errors, which ends with this round, so the listener is removed below,
        // ahead of the assertion that may leave the test early.
        int listener = Engine::Log::AddListener([&](Engine::LogLevel level, std::string_view line) {
            if (level == Engine::LogLevel::Error) errors.emplace_back(line);
        });
        auto phone = Device("phone-1");
        EXPECT_EQ(frames.Await(phone->CheckAndFixDependencies()), DependencyStatus::UnavailableInvalid);
        Engine::Log::RemoveListener(listener);
        // Must stop the test here, since front() on an empty vector is undefined.
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.front().find(File().string()), std::string::npos) << errors.front();

        auto signIn = phone->Auth().SignInAnonymously();
        frames.Finish(signIn);
        EXPECT_EQ(FailureOf<ServiceError>(signIn)->Code(), ErrorCode::Unavailable);
        // These two return no task to inspect. On an unusable file they must neither throw nor
        // write, which the byte comparison at the end confirms.
        phone->Analytics().LogEvent("story_started");
        phone->Crashes().RecordException("boom", true);
        EXPECT_FALSE(phone->Auth().CurrentUser());
        EXPECT_EQ(phone->Profile(), nullptr);
        EXPECT_EQ(ReadFile(File()), before);
    }
}

TEST_F(CloudTest, KeysAndIdsWithQuotesAndSqlAreStoredAsData) {
    // Put into an SQL text as it stands, this id would close the string and run the DELETE. The
    // key below does the same with a DROP, and its double quote could also break a JSON key or
    // path.
    const std::string device = "phone'); DELETE FROM devices; --";
    const std::string key = "Stars\"'); DROP TABLE records; --";
    auto phone = Device(device);
    User user = SignIn(*phone);
    frames.Await(Own(*phone, key).SetValueAsync("'; SELECT 1; --"));
    // A plain key written after the hostile one shows that the records table is still there and
    // working.
    frames.Await(Own(*phone, "Tickets").SetValueAsync(2));
    auto again = Device(device);
    EXPECT_EQ(again->Auth().CurrentUser()->userId, user.userId);
    EXPECT_EQ(frames.Await(Own(*again, key).GetValueAsync()).Text(), "'; SELECT 1; --");
    EXPECT_EQ(again->Profile(), nlohmann::json({{key, "'; SELECT 1; --"}, {"Tickets", 2}}));
    SQLite::Database file(File());
    // Two clouds were opened with this id but it is one device, so one row is expected. It would
    // be 0 if the DELETE in the id had run.
    EXPECT_EQ(file.execAndGet("SELECT count(*) FROM devices").getInt(), 1);
}

TEST_F(CloudTest, KeepsEventsAndCrashReportsWithoutEndingTheProcess) {
    auto phone = Device("phone-1");
    User user = SignIn(*phone);
    std::vector<AnalyticsEvent> seen;
    // Connected before the first event, so the list can be compared with the rows in the file:
    // both must leave out the event logged while collection was off.
    phone->Analytics().onEventLogged.Connect([&](const AnalyticsEvent& event) { seen.push_back(event); });
    phone->Analytics().SetUserId("device-analytics-id");
    phone->Analytics().LogEvent("stars_outcome", {{"count", std::int64_t{-5}}});
    phone->Analytics().SetAnalyticsCollectionEnabled(false);
    phone->Analytics().LogEvent("story_started");
    phone->Analytics().SetAnalyticsCollectionEnabled(true);
    phone->Analytics().LogEvent("wardrobe_opened", {{"source", std::string("Menu")}});
    EXPECT_EQ(seen, (std::vector<AnalyticsEvent>{{"stars_outcome", {{"count", std::int64_t{-5}}}},
                                                 {"wardrobe_opened", {{"source", std::string("Menu")}}}}));

    // This setting is what the value 1 in the report's fatal column is checked against.
    phone->Crashes().SetReportUncaughtExceptionsAsFatal(true);
    // The task throws after its first frame, when no caller is left to catch it, so the exception
    // has to end up as a crash report. The lambda captures nothing, because the closure is gone by
    // the time the coroutine resumes.
    Engine::Forget([]() -> Engine::Task<> {
        co_await Engine::NextFrame();
        throw std::runtime_error("nobody awaited this");
    }());
    // One frame to pass NextFrame and one to spare, so the report is written before the file is
    // read.
    frames.Run(2);

    SQLite::Database file(File());
    // Ordered by id to give the rows in the order of logging. Two are expected, so the third
    // executeStep returns false.
    SQLite::Statement events(file,
                             "SELECT name, parameters, analytics_user_id FROM analytics_events ORDER BY id");
    ASSERT_TRUE(events.executeStep());
    EXPECT_EQ(events.getColumn(0).getString(), "stars_outcome");
    EXPECT_EQ(nlohmann::json::parse(events.getColumn(1).getString()), nlohmann::json({{"count", -5}}));
    EXPECT_EQ(events.getColumn(2).getString(), "device-analytics-id");
    ASSERT_TRUE(events.executeStep());
    EXPECT_EQ(events.getColumn(0).getString(), "wardrobe_opened");
    EXPECT_FALSE(events.executeStep());
    SQLite::Statement reports(file, "SELECT message, fatal, user_id FROM crash_reports");
    ASSERT_TRUE(reports.executeStep());
    // Looks for the message as a part, so the report may hold more text around it.
    EXPECT_NE(reports.getColumn(0).getString().find("nobody awaited this"), std::string::npos);
    EXPECT_EQ(reports.getColumn(1).getInt(), 1);
    EXPECT_EQ(reports.getColumn(2).getString(), user.userId);
}
