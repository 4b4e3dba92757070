#pragma once

#include "game/core/Singleton.h"
#include "game/novel/StoryData.h"

#include <memory>
#include <string>

namespace Verelta {

class ChoiceConfig;

/// Finds a chapter's choice configuration by the author's identifier, and keeps the mark of every
/// choice that has once been taken on this device. A mark belongs to the identifier alone: two
/// choices with one identifier, in any story or chapter, share it.
class ChoicesController final : public AutoCleanupSingleton<ChoicesController> {
public:
    /// The choice of the current chapter of the selected story.
    std::shared_ptr<ChoiceConfig> GetCurrentChoiceConfig(const std::string& id);
    /// The choice `id` of the chapter at `data`, or null when the chapter has none; raises, naming
    /// both, when there is no such story, book or chapter.
    std::shared_ptr<ChoiceConfig> GetChoiceConfig(const std::string& id, StoryData data);

    bool IsUnlocked(const std::string& id);
    void SetChoiceUnlocked(const std::string& id, bool value);

    /// The error of a choice that the chapter at `data` lacks.
    static Engine::Error NotFound(const std::string& id, StoryData data);
    /// "IsChoiceUnlocked_" and the identifier.
    static std::string UnlockKey(const std::string& id);
};

} // namespace Verelta
