#include "game/economy/Currency.h"

#include "game/core/SaveLoadData.h"
#include "game/lobby/Dialogs.h"
#include "game/online/BackendController.h"
#include "game/online/Database.h"

#include <algorithm>

namespace Verelta {

namespace {

/// The store of the run, or null when the cloud did not start: the counts then stay on the device.
Database* ProfileStore() {
    auto* backend = BackendController::Exists() ? BackendController::Instance() : nullptr;
    return backend ? backend->GetDatabase() : nullptr;
}

/// A count that did not reach the cloud may be lost, so the player is told to stop playing.
void ShowDatabaseError() {
    if (auto* notifications = NotificationService::Instance())
        notifications->Notify(NotificationAction::CloseApp(), "notification_error_DatabaseError_text",
                              "notification_button_close", false, true, false);
}

} // namespace

int Currency::Clamped(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Currency::SetCount(std::int64_t value) { Announce(StoreCount(Clamped(value))); }

std::int64_t Currency::StoreCount(int value) {
    std::int64_t change = static_cast<std::int64_t>(value) - count;
    count = value;
    return change;
}

int Currency::LocalCount(std::string_view saveKey) const {
    int value = ValueOnStart();
    if (auto* saves = SaveLoadData::Instance()) saves->TryLoad(saveKey, value);
    return value;
}

void Currency::WriteToCloud(std::string_view saveKey) const {
    if (auto* database = ProfileStore())
        Engine::Forget(database->SaveValueAsync(std::string(saveKey), count, [] { ShowDatabaseError(); }));
}

void Currency::SaveCount(std::string_view saveKey) const {
    if (auto* database = ProfileStore()) database->SaveValue(std::string(saveKey), count, nullptr);
    if (auto* saves = SaveLoadData::Instance()) saves->Save(saveKey, count);
}

} // namespace Verelta
