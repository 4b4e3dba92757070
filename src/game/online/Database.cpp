#include "game/online/Database.h"

#include "game/core/SaveKeys.h"
#include "game/core/Utilities.h"
#include "game/economy/Stars.h"
#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/online/Authentification.h"
#include "game/util/Unicode.h"

#include "engine/base/Log.h"
#include "engine/host/Application.h"

#include <charconv>

namespace Verelta {

namespace {

Engine::Preferences& Store() { return Engine::Application::Current().GetPreferences(); }

const std::string StarsKey(SaveKeys::Stars);
const std::string TicketsKey(SaveKeys::Tickets);
const std::string OfferKey(SaveKeys::IsProfitablePurchased);

/// A noted value as the record holds it: the offer's flag as a boolean, a count as an integer.
nlohmann::json CloudValue(const std::string& key, int noted) {
    if (key == OfferKey) return noted != 0;
    return noted;
}

Engine::Task<> Finished() { co_return; }

} // namespace

Database::Database(Services::IDatabase& cloud)
    : cloud(cloud), database(cloud.RootReference()), usersDatabase(database.Child(Path::Users)) {}

Database::~Database() = default;

std::string Database::NoteKey(const std::string& uid, const std::string& key) {
    return fmt::format("CloudUnsent/{}/{}", uid, key);
}

void Database::Initialize(Authentification& authentification) {
    auth = &authentification;
    database = cloud.RootReference();
    usersDatabase = database.Child(Path::Users);
    // The anonymous account's record is kept when it is linked: it is the same user, or, after a
    // merge, the one this device leaves behind.
    anonymousLoggedOut = auth->OnAnonymousAccountLoggedOut.Connect([](const std::string& anonymous) {
        Engine::Log::Info("The anonymous account {} is being linked; its record stays", anonymous);
    });
}

std::optional<std::string> Database::SignedInUid() const {
    return auth ? auth->SignedInUserId() : std::nullopt;
}

Services::DatabaseReference Database::GetUserValueReference(const std::string& uid,
                                                            const std::string& key) const {
    return usersDatabase.Child(uid).Child(key);
}

// Reads.

Engine::Task<bool> Database::HasValue(std::string uid, std::string key) {
    auto snapshot = co_await GetUserValueReference(uid, key).GetValueAsync();
    co_return snapshot.Exists();
}

Engine::Task<bool> Database::UserRecordExist(std::string uid) {
    auto snapshot = co_await usersDatabase.Child(uid).GetValueAsync();
    co_return snapshot.Exists();
}

Engine::Task<std::string> Database::GetUserValueFromDB(std::string uid, std::string key) {
    std::string failure;
    try {
        auto snapshot = co_await GetUserValueReference(uid, key).GetValueAsync();
        if (snapshot.Exists()) co_return snapshot.Text();
        failure = fmt::format("no value is stored at users/{}/{}", uid, key);
    } catch (const Engine::CancelledError&) {
        failure = "the read was cancelled";
    } catch (const std::exception& error) {
        failure = error.what();
    }
    throw Engine::Error(fmt::format("Произошла ошибка {0} при чтении {1}", failure, key));
}

Engine::Task<int> Database::GetUserIntValueFromDB(std::string uid, std::string key) {
    auto text = co_await GetUserValueFromDB(uid, key);
    Engine::Log::Info("{} {}", text, key);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw Engine::Error(fmt::format(
            "При чтении БД произошла ошибка: Невозможно преобразовать {} из {} в int", text, key));
    co_return value;
}

Engine::Task<bool> Database::GetUserBoolValueFromDB(std::string uid, std::string key) {
    auto text = co_await GetUserValueFromDB(uid, key);
    auto word = Unicode::ToLower(text, Unicode::Culture::Invariant);
    if (word != "true" && word != "false")
        throw Engine::Error(fmt::format(
            "При чтении БД произошла ошибка: Невозможно преобразовать {} из {} в bool", text, key));
    co_return word == "true";
}

Engine::Task<CurrencyData> Database::LoadCurrency() {
    auto uid = SignedInUid();
    if (!uid) return Engine::Task<CurrencyData>::FromResult(CurrencyData{});
    return Track(LoadCurrencyOf(*uid));
}

Engine::Task<CurrencyData> Database::LoadCurrencyOf(std::string uid) {
    // What did not reach the cloud is newer than what the cloud holds.
    auto unsentStars = co_await DeliverNote(uid, StarsKey);
    auto unsentTickets = co_await DeliverNote(uid, TicketsKey);
    co_await DeliverNote(uid, OfferKey);
    CurrencyData data;
    data.hasStars = co_await HasValue(uid, StarsKey);
    if (data.hasStars) data.stars = co_await GetUserIntValueFromDB(uid, StarsKey);
    data.hasTickets = co_await HasValue(uid, TicketsKey);
    if (data.hasTickets) data.tickets = co_await GetUserIntValueFromDB(uid, TicketsKey);
    if (unsentStars) data.hasStars = true, data.stars = *unsentStars;
    if (unsentTickets) data.hasTickets = true, data.tickets = *unsentTickets;
    loadedUser = uid;
    co_return data;
}

Engine::Task<> Database::LoadDataFromProfile() { return Track(Reload()); }

Engine::Task<> Database::Reload() {
    auto uid = SignedInUid();
    if (!uid || loading) co_return;
    loading = true;
    CurrencyData data;
    try {
        data = co_await LoadCurrencyOf(*uid);
    } catch (...) {
        loading = false;
        throw;
    }
    loading = false;
    if (SignedInUid() != uid) {
        RequestLoad();
        co_return;
    }
    // What was earned or spent while no signed-in user's counts were read went to no record: it goes
    // on top of these, so that a purchase paid meanwhile stays paid and a Ticket taken stays taken,
    // also when a second merge signed in another user before the first one's counts came.
    if (data.hasStars) data.stars = Currency::Clamped(std::int64_t{data.stars} + unloaded[StarsKey]);
    if (data.hasTickets) data.tickets = Currency::Clamped(std::int64_t{data.tickets} + unloaded[TicketsKey]);
    unloaded.clear();
    Engine::Log::Info("LoadDataFromProfile {} {}", data.tickets, data.stars);
    ++countsReplaced;
    if (auto* wallet = Wallet::Instance()) wallet->SetNewData(data);
}

void Database::RequestLoad() {
    if (!loading) Engine::Forget(LoadDataFromProfile());
}

Engine::Task<bool> Database::IsProfitablePurchased() { return Track(ReadProfitablePurchased(SignedInUid())); }

Engine::Task<bool> Database::ReadProfitablePurchased(std::optional<std::string> uid) {
    if (!uid) co_return false;
    // A flag still noted on this device is newer than the record's.
    if (auto noteKey = NoteKey(*uid, OfferKey); Store().HasKey(noteKey))
        co_return Store().GetInt(noteKey) != 0;
    if (!co_await HasValue(*uid, OfferKey)) co_return false;
    co_return co_await GetUserBoolValueFromDB(*uid, OfferKey);
}

// Notes of the values that have not reached the cloud yet.

std::uint64_t Database::Note(const std::string& uid, const std::string& key, int count) {
    auto generation = nextGeneration++;
    latest[{uid, key}] = generation;
    try {
        Store().SetInt(NoteKey(uid, key), count);
    } catch (const std::exception& error) {
        Engine::Log::Error("The {} of {} could not be noted on the device: {}", key, uid, error.what());
    }
    return generation;
}

bool Database::Superseded(const NoteId& id, std::uint64_t generation) const {
    auto found = latest.find(id);
    return found != latest.end() && found->second != generation;
}

void Database::Arrived(const NoteId& id, std::uint64_t generation) { Forget(id, generation); }

void Database::Forget(const NoteId& id, std::uint64_t generation) {
    // The latest change's number stays known: an earlier write still on its way must see that it
    // was overtaken.
    if (Superseded(id, generation)) return;
    try {
        Store().DeleteKey(NoteKey(id.first, id.second));
    } catch (const std::exception& error) {
        Engine::Log::Error("The note of the {} of {} could not be removed: {}", id.second, id.first,
                           error.what());
    }
}

Engine::Task<std::optional<int>> Database::DeliverNote(std::string uid, std::string key) {
    auto noteKey = NoteKey(uid, key);
    if (!Store().HasKey(noteKey)) co_return std::nullopt;
    int count = Store().GetInt(noteKey);
    NoteId id{uid, key};
    auto found = latest.find(id);
    auto generation = found != latest.end() ? found->second : (latest[id] = nextGeneration++);
    if (co_await Write(uid, key, CloudValue(key, count), nullptr, false)) {
        Arrived(id, generation);
        co_return std::nullopt;
    }
    Engine::Log::Warning("The {} of this device ({}) did not reach the cloud; it is kept for the next time",
                         key, count);
    co_return count;
}

// Writes.

Engine::Task<bool> Database::Write(std::string uid, std::string key, nlohmann::json value,
                                   std::function<void()> onFailed, bool probe,
                                   std::function<bool()> superseded) {
    // A write for a user who is no longer signed in is dropped without a word, before it is made
    // and also when it failed: its failure is nobody's now.
    auto dropped = [&] {
        if (SignedInUid() == uid) return false;
        Engine::Log::Info("The {} for {} is dropped: another user is signed in now", key, uid);
        return true;
    };
    auto fail = [&](const std::string& why) {
        if (dropped()) return false;
        Engine::Log::Info("{}", why);
        if (onFailed) onFailed();
        return false;
    };
    if (dropped()) co_return false;
    if (probe) {
        // Only the probe's own time-out bounds it.
        Engine::CancellationSource never;
        if (!co_await Utilities::CheckInternetConnection(never.Token()))
            co_return fail("Internet unavailable");
        if (dropped()) co_return false;
    }
    if (superseded && superseded()) co_return false;
    std::string failure;
    try {
        co_await GetUserValueReference(uid, key).SetValueAsync(std::move(value));
        co_return true;
    } catch (const std::exception& error) {
        failure = fmt::format("Save Failed: {}", error.what());
    }
    co_return fail(failure);
}

Engine::Task<> Database::WriteCount(std::string key, int count, std::function<void()> onFailed, bool probe) {
    auto previous = counted.find(key);
    std::int64_t change = previous == counted.end() ? 0 : std::int64_t{count} - previous->second;
    counted[key] = count;
    auto uid = SignedInUid();
    if (!uid) co_return; // nobody to write for: the count stays on the device
    if (uid != loadedUser) {
        unloaded[key] += change;
        RequestLoad();
        co_return;
    }
    co_await WriteNoted(*uid, std::move(key), count, std::move(onFailed), probe);
}

Engine::Task<> Database::WriteNoted(std::string uid, std::string key, int value,
                                    std::function<void()> onFailed, bool change) {
    NoteId id{uid, key};
    // A change is noted before anything can go wrong. The save on pause and quit only repeats the
    // count, which its change noted already: a note of it would outlive a write that arrived
    // after the run ended, and later bring back an old count over another phone's.
    std::uint64_t generation = 0;
    if (change) {
        generation = Note(uid, key, value);
    } else if (auto found = latest.find(id); found != latest.end()) {
        generation = found->second;
    }
    bool arrived = co_await Write(uid, key, CloudValue(key, value), std::move(onFailed), change,
                                  [this, id, generation] { return Superseded(id, generation); });
    if (arrived) {
        Arrived(id, generation);
    } else if (SignedInUid() != uid) {
        Forget(id, generation);
    }
}

Engine::Task<> Database::SaveValueAsync(std::string key, int count, std::function<void()> onFailed) {
    return Track(WriteCount(std::move(key), count, std::move(onFailed), true));
}

void Database::SaveValue(std::string key, int count, std::function<void()> onFailed) {
    Engine::Forget(Track(WriteCount(std::move(key), count, std::move(onFailed), false)));
}

Engine::Task<> Database::SaveProfitablePurchaseAsync(std::string key, bool value) {
    return Track(WriteFlag(SignedInUid(), std::move(key), value));
}

Engine::Task<> Database::WriteFlag(std::optional<std::string> uid, std::string key, bool value) {
    if (uid) co_await WriteNoted(*uid, std::move(key), value ? 1 : 0, nullptr, true);
}

Engine::Task<> Database::TryCreateProfileInDatabaseAsync() {
    Engine::Log::Info("TryCreateProfileInDatabaseAsync");
    return Track(CreateProfileIfMissing(SignedInUid()));
}

Engine::Task<> Database::CreateProfileIfMissing(std::optional<std::string> uid) {
    if (uid && !co_await UserRecordExist(*uid)) co_await CreateProfileInDatabaseAsync();
}

Engine::Task<> Database::CreateProfileInDatabaseAsync() {
    Engine::Log::Info("CreateProfileInDatabaseAsync");
    return Track(WriteBothCounts());
}

Engine::Task<> Database::WriteBothCounts() {
    auto* wallet = Wallet::Instance();
    if (!wallet || !wallet->IsInitialized()) co_return;
    std::vector<Engine::Task<>> writes;
    writes.push_back(SaveValueAsync(TicketsKey, wallet->Tickets().Count(), nullptr));
    writes.push_back(SaveValueAsync(StarsKey, wallet->Stars().Count(), nullptr));
    co_await Engine::WhenAll(std::move(writes));
}

Engine::Task<> Database::DeleteUser(std::string id) {
    if (SignedInUid() == id) return Track(usersDatabase.Child(id).RemoveValueAsync());
    Engine::Log::Error("The record of {} is not removed: only the signed-in user's can be", id);
    return Finished();
}

} // namespace Verelta
