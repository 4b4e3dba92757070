#pragma once

#include "game/economy/Currency.h"

#include "engine/base/Event.h"
#include "engine/tasks/Task.h"
#include "services/cloud/Cloud.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Verelta {

class Authentification;

/// The player's record in the cloud, users/<uid>: the two counts and the one-time offer's flag.
/// Every operation addresses the user signed in when it starts, and none is made while nobody is.
///
/// A count or the offer's flag can only be lost between its change and the cloud's answer, so every
/// change is first noted on the device; the note goes when that value has arrived, and what is left
/// is delivered before the user's counts are next read. A write goes only to the user it was made for, and
/// nothing is written to a user whose counts this run has not read yet (as after an account
/// merge): that user's counts are loaded first.
class Database {
public:
    using CurrencyData = Verelta::CurrencyData;

    struct Path {
        static constexpr const char* Users = "users";
    };

    explicit Database(Services::IDatabase& cloud);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Initialize(Authentification& auth);

    /// The signed-in user's counts, after delivering what this device still holds of them. With
    /// nobody signed in, none, and nothing is read.
    Engine::Task<CurrencyData> LoadCurrency();
    /// The signed-in user's counts replace the wallet's (after a merge).
    Engine::Task<> LoadDataFromProfile();
    /// How many times in this run a merge's counts have replaced the wallet's.
    int CountsReplaced() const { return countsReplaced; }
    Engine::Task<bool> IsProfitablePurchased();

    /// Probes the connection, then writes the count; `onFailed` runs when either fails. It always
    /// finishes normally.
    Engine::Task<> SaveValueAsync(std::string key, int count, std::function<void()> onFailed);
    /// Writes the count without a probe and without waiting: the save on pause and quit.
    void SaveValue(std::string key, int count, std::function<void()> onFailed);
    /// Notes the offer's flag, probes the connection and writes it, as a count's change is.
    Engine::Task<> SaveProfitablePurchaseAsync(std::string key, bool value);

    /// Writes both counts when the signed-in user has no record yet.
    Engine::Task<> TryCreateProfileInDatabaseAsync();
    Engine::Task<> CreateProfileInDatabaseAsync();
    /// Removes the record of `id` when that is the signed-in user; anybody else's is left alone.
    Engine::Task<> DeleteUser(std::string id);

    /// The preference that notes the value under `key` of `uid` until it reaches the cloud.
    static std::string NoteKey(const std::string& uid, const std::string& key);

private:
    using NoteId = std::pair<std::string, std::string>; // user, key

    std::optional<std::string> SignedInUid() const;
    Services::DatabaseReference GetUserValueReference(const std::string& uid, const std::string& key) const;
    Engine::Task<bool> HasValue(std::string uid, std::string key);
    Engine::Task<bool> UserRecordExist(std::string uid);
    Engine::Task<std::string> GetUserValueFromDB(std::string uid, std::string key);
    Engine::Task<int> GetUserIntValueFromDB(std::string uid, std::string key);
    Engine::Task<bool> GetUserBoolValueFromDB(std::string uid, std::string key);

    Engine::Task<CurrencyData> LoadCurrencyOf(std::string uid);
    Engine::Task<> Reload();
    Engine::Task<bool> ReadProfitablePurchased(std::optional<std::string> uid);
    Engine::Task<> WriteFlag(std::optional<std::string> uid, std::string key, bool value);
    Engine::Task<> CreateProfileIfMissing(std::optional<std::string> uid);
    Engine::Task<> WriteBothCounts();
    /// Sends a value that an earlier write left on the device; answers it when it stays undelivered.
    Engine::Task<std::optional<int>> DeliverNote(std::string uid, std::string key);
    /// Starts loading the counts of a user who was signed in without them, unless a load runs.
    void RequestLoad();

    /// Notes a count durably and answers the change's number.
    std::uint64_t Note(const std::string& uid, const std::string& key, int count);
    /// The value of change `generation` reached the cloud: its note goes unless a later one came.
    void Arrived(const NoteId& id, std::uint64_t generation);
    void Forget(const NoteId& id, std::uint64_t generation);
    bool Superseded(const NoteId& id, std::uint64_t generation) const;

    Engine::Task<> WriteCount(std::string key, int count, std::function<void()> onFailed, bool probe);
    /// A `change` is noted, probed for and written; a repeat of the latest change is only written.
    /// The note goes when the value arrived, or when its user is no longer signed in.
    Engine::Task<> WriteNoted(std::string uid, std::string key, int value, std::function<void()> onFailed,
                              bool change);
    /// The probe (when asked), then the write to `uid` unless another user is signed in by then;
    /// `onFailed` runs only for a failure of the user still signed in. Answers whether the value
    /// arrived.
    Engine::Task<bool> Write(std::string uid, std::string key, nlohmann::json value,
                             std::function<void()> onFailed, bool probe,
                             std::function<bool()> superseded = nullptr);
    template <typename T>
    Engine::Task<T> Track(Engine::Task<T> task) {
        running.Add(Engine::Task<T>(task.SharedState()));
        return task;
    }

    Services::IDatabase& cloud;
    Services::DatabaseReference database;
    Services::DatabaseReference usersDatabase;
    Authentification* auth = nullptr;
    std::optional<std::string> loadedUser;
    bool loading = false;
    /// The count last handed to a write, by key, whoever it was for.
    std::map<std::string, int> counted;
    /// By key, what the counts changed by while the signed-in user's record was not read yet: those
    /// changes were written nowhere, and go on top of the counts that are read next.
    std::map<std::string, std::int64_t> unloaded;
    int countsReplaced = 0;
    std::map<NoteId, std::uint64_t> latest;
    std::uint64_t nextGeneration = 1;
    Engine::ScopedConnection anonymousLoggedOut;
    Engine::TaskGroup running;
};

} // namespace Verelta
