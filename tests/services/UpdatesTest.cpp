/*
 * Checks what the embedded update service answers for given settings, and that a network fault
 * takes precedence over settings that would offer an update.
 */
#include "services/ServicesTesting.h"
#include "services/updates/EmbeddedUpdates.h"

#include <gtest/gtest.h>

using namespace Services;

TEST(Updates, AnswersFromItsSettingsAndCannotAnswerOffline) {
    Testing::Frames frames;
    Faults faults;
    auto immediate = AppUpdateOptions::ImmediateAppUpdateOptions();
    struct Case {
        UpdateSettings settings;
        bool available, allowed;
    };
    for (auto [settings, available, allowed] :
         {Case{{false, 0, true}, false, false}, Case{{true, 12, true}, true, true},
          Case{{true, 12, false}, true, false}}) {
        // A new service for each case, as the settings go in at construction. With {true, 12,
        // false} an update is available, yet the immediate kind is refused.
        EmbeddedUpdates updates(faults, settings);
        auto result = frames.Await(updates.GetAppUpdateInfo());
        EXPECT_TRUE(result.succeeded);
        EXPECT_EQ(result.info.availability == UpdateAvailability::UpdateAvailable, available);
        EXPECT_EQ(result.info.IsUpdateTypeAllowed(immediate), allowed);
    }
    faults.Set("network", true);
    // These settings were allowed in the loop above, so the refusal below comes from the fault
    // alone.
    EmbeddedUpdates updates(faults, {true, 12, true});
    auto offline = frames.Await(updates.GetAppUpdateInfo());
    EXPECT_FALSE(offline.succeeded);
    EXPECT_EQ(offline.error, UpdateError::NetworkError);
    EXPECT_FALSE(offline.info.IsUpdateTypeAllowed(immediate));
}
