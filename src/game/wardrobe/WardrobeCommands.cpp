/*
 * Lets story scripts open the wardrobe and change a character's emotion. OpenWardrobe opens it in
 * full or limited to one view, turns off input and the story UI, and holds the script until
 * OnClosed sets canContinue. ShowEmotion builds an appearance path from the saved race and hands
 * it to ModifyCharacter.
 */
#include "game/wardrobe/WardrobeCommands.h"

#include "game/novel/MainCharacter.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"
#include "engine/tasks/TaskCombinators.h"
#include "story/actors/Actor.h"
#include "story/commands/BuiltInCommands.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

#include <fmt/format.h>

namespace Verelta {

Engine::Task<> OpenWardrobe::ExecuteAsync(Engine::CancellationToken) {
    // Cleared on each run, or a second run of the same command would not wait.
    canContinue = false;
    auto* wardrobe = Wardrobe::WardrobeController::Instance();
    auto id = viewId.Value();
    if (!id.empty()) {
        const auto* view = StoryController::Instance()->CurrentChapter().GetWardrobeData(id);
        if (!view) throw Story::ScriptError(fmt::format("Конфигурации наряда {0} не существует", id));
        wardrobe->OpenExclusive(*view);
    } else {
        wardrobe->Open(WardOpenSource::Novel);
    }
    Story::Commands::ProcessInput input;
    input.InputEnabled.Set(false);
    co_await input.ExecuteAsync({});
    Story::StoryEngine::GetService<Story::UIManager>().SetUIVisibleWithToggle(false, false);
    auto closed = wardrobe->OnClosed.Connect([this] { canContinue = true; });
    co_await Engine::WaitUntil([this] { return canContinue; });
    closed.Disconnect();
}

Engine::Task<> ShowEmotion::ExecuteAsync(Engine::CancellationToken asyncToken) {
    const auto& text = emotion.Value();
    // The first dot divides the text: "hero.smile.big" gives "hero" and "smile.big".
    auto dot = text.find('.');
    if (dot == std::string::npos)
        throw Story::ScriptError(fmt::format("ShowEmotion needs a character and an emotion: \"{}\"", text));
    auto character = text.substr(0, dot);
    auto feeling = text.substr(dot + 1);
    Engine::Log::Info("{}", feeling);
    auto* wardrobe = Wardrobe::WardrobeController::Instance();
    // Race 0 is used when there is no wardrobe or no data. The race comes from the last dressing,
    // so one that is only previewed does not count.
    int race = wardrobe && wardrobe->Data()
                   ? wardrobe->Data()->LastDressing().GetVar(WardrobeSelectionMode::Race)
                   : 0;
    Story::Commands::ModifyCharacter modify;
    modify.Id.Set(character);
    // Race 2 and "smile" give person/race_2/emotions>smile.
    modify.Appearance.Set(fmt::format("person/race_{0}/emotions>{1}", race, feeling));
    co_await modify.ExecuteAsync(asyncToken);
}

// Has to run before a script uses either command name.
void RegisterWardrobeCommands() {
    Story::RegisterCommand<OpenWardrobe>("OpenWardrobe");
    Story::RegisterCommand<ShowEmotion>("ShowEmotion");
    Story::ActorImplementations::Register<MainCharacter>(IProtagonist::Implementation);
}

} // namespace Verelta
