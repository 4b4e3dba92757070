#include "game/economy/Currency.h"

#include "game/core/SaveLoadData.h"
#include "game/lobby/Dialogs.h"
#include "game/online/BackendController.h"
#include "game/online/Database.h"

#include "engine/base/Log.h"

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

void Currency::Keep(std::string_view saveKey) const {
    // The cloud's note first: a kill before the device's copy is written then leaves that copy one
    // change behind, which only a start without the cloud shows, while the note brings the change
    // to every start with it. The other way round the change would be lost for good.
    if (auto* database = ProfileStore())
        Engine::Forget(database->SaveValueAsync(std::string(saveKey), count, [] { ShowDatabaseError(); }));
    try {
        if (auto* saves = SaveLoadData::Instance()) saves->Save(saveKey, count);
    } catch (const std::exception& error) {
        // The change stands in this run; the next save tries the device again.
        Engine::Log::Error("The {} ({}) could not be written on the device: {}", saveKey, count,
                           error.what());
    }
}

void Currency::SaveCount(std::string_view saveKey) const {
    if (auto* database = ProfileStore()) database->SaveValue(std::string(saveKey), count, nullptr);
    if (auto* saves = SaveLoadData::Instance()) saves->Save(saveKey, count);
}

} // namespace Verelta
