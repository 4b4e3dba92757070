/*
 * Looks a choice up by story, book, chapter and identifier, in that order, and reads and writes
 * the marks of taken choices straight through SaveLoadData, with no copy held here.
 */
#include "game/novel/ChoicesController.h"

#include "game/core/SaveKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"

namespace Verelta {

std::shared_ptr<ChoiceConfig> ChoicesController::GetCurrentChoiceConfig(const std::string& id) {
    return GetChoiceConfig(id, StoryController::Instance()->CurrentStoryData());
}

std::shared_ptr<ChoiceConfig> ChoicesController::GetChoiceConfig(const std::string& id, StoryData data) {
    try {
        auto& story = StoryController::Instance()->Config().GetModel(data.story);
        return ElementAt(story.books, data.book, "The story's books").GetChoice(data.chapter, id);
    } catch (const std::exception&) {
        // A missing story, book or chapter ends here, so callers meet one error that names the
        // identifier and the place; a null from GetChoice is returned as it is.
        throw NotFound(id, data);
    }
}

Engine::Error ChoicesController::NotFound(const std::string& id, StoryData data) {
    return Engine::Error(
        fmt::format("Choice config with id {0} Haven't been found for {1}", id, data.ToString()));
}

bool ChoicesController::IsUnlocked(const std::string& id) {
    // An identifier with no stored mark reads as false.
    return SaveLoadData::Instance()->Load(UnlockKey(id), false);
}

void ChoicesController::SetChoiceUnlocked(const std::string& id, bool value) {
    SaveLoadData::Instance()->Save(UnlockKey(id), value);
}

std::string ChoicesController::UnlockKey(const std::string& id) {
    return std::string(SaveKeys::IsChoiceUnlocked) + "_" + id;
}

} // namespace Verelta
