/*
 * Carries out the game's own script commands. Most follow one path: find the view or controller,
 * turn the script's text into an enum value or a resolved string, and pass it on. A missing view
 * or an unknown item, image or phone mode raises an error, while an unknown stat or plate source
 * is tolerated. CreateChoiceTimer is the involved one: it races a delay against the pick signal
 * that the choice handler sends. Changes to mascots, relationships and stats are recorded against
 * the current chapter.
 */
#include "game/novel/commands/StoryCommands.h"

#include "game/core/Localization.h"
#include "game/novel/CharactersIntroductor.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/novel/views/ItemViews.h"
#include "game/novel/views/StoryViews.h"

#include "engine/base/Log.h"
#include "story/commands/BuiltInCommands.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/StoryEngine.h"

namespace Verelta {

namespace {

Story::UIManager& Views() { return Story::StoryEngine::GetService<Story::UIManager>(); }

/// The view of that type; raises when the story has none.
template <typename T>
T& View() {
    auto* view = Views().GetUI<T>();
    Engine::Require(view != nullptr, "The story has no view {}", Engine::ShortTypeName<T>());
    return *view;
}

/// The view of that name, which must be of that type.
template <typename T>
T& View(const std::string& name) {
    // A view that exists under this name but has another type also gives null here, so both cases
    // raise the same error.
    auto* view = dynamic_cast<T*>(Views().GetUI(name));
    Engine::Require(view != nullptr, "The story has no view \"{}\" of the kind {}", name,
                    Engine::ShortTypeName<T>());
    return *view;
}

/// The value named exactly `name` (letter case included); raises for any other text.
template <NamedEnum E>
E Exactly(const std::string& name) {
    if (auto found = Utilities::FindExact<E>(name)) return *found;
    throw Engine::PreconditionError(fmt::format("\"{}\" is no {}", name, Engine::ShortTypeName<E>()));
}

StoryConfig& CurrentStory() { return StoryController::Instance()->CurrentStory(); }
StoryData CurrentChapter() { return StoryController::Instance()->CurrentStoryData(); }

} // namespace

Engine::Task<> CreateChoiceTimer::ExecuteAsync(Engine::CancellationToken asyncToken) {
    auto* novel = NovelController::Instance();
    novel->OnRequestClock(time.Value());
    // The delay can now end early in two ways: the script's own token is cancelled, or a pick
    // cancels this source. The flag below tells them apart.
    auto wait = Engine::CancellationSource::Linked({asyncToken});
    bool picked = false;
    // The source is captured by value, but the flag by reference to this coroutine's local, so the
    // connection must not outlive it. Declaring it after the flag makes it go first, also when an
    // exception leaves the method.
    Engine::ScopedConnection pick = novel->OnChoice.Connect([wait, &picked] {
        picked = true;
        wait.Cancel();
    });
    try {
        co_await Engine::Delay(time.Value(), Engine::TimeKind::Scaled, wait.Token());
    } catch (const Engine::CancelledError&) {
        // Cancelled without a pick means the script itself was stopped, so the cancellation has to
        // travel on instead of being taken for a choice.
        if (!picked) throw;
    }
    // From here on the outcome is settled; a later pick must not change the flag.
    pick.Disconnect();
    if (picked) {
        // The pick's script starts right after the pick; the story goes on below the timer only
        // when it ends without a jump (a jump ends this wait for good).
        auto& player = Story::StoryEngine::GetService<Story::ScriptPlayer>();
        // Without this frame the count below could still be 0 because the pick's script has not
        // started yet, and the story would go on too early.
        co_await Engine::NextFrame(asyncToken);
        co_await Engine::WaitUntil([&player] { return player.RunningTransientCount() == 0; }, asyncToken);
        co_return;
    }
    // Reached only when the time ran out without a pick. The choices are cleared before OnTimeout
    // is signalled, so its listeners run after the clearing has finished.
    Story::Commands::ClearChoiceHandler clear;
    co_await clear.ExecuteAsync(asyncToken);
    // Looked up again rather than reusing the pointer from the start, since the controller may
    // have gone during the waits.
    if (NovelController::Exists()) NovelController::Instance()->OnTimeout();
}

Engine::Task<> Introduce::ExecuteAsync(Engine::CancellationToken) {
    CharactersIntroductor::Instance()->Add(character.Value());
    co_return;
}

Engine::Task<> SetectItem::ExecuteAsync(Engine::CancellationToken) {
    auto& view = View<ItemViewUI>();
    auto type = Exactly<ItemType>(item.Value());
    const auto* found = CurrentStory().Storage().Items().GetItem(type);
    // A valid item type is not enough: the current story must also hold an item for it, or the
    // command fails before the carousel changes.
    if (!found) throw Engine::PreconditionError(fmt::format("Ассета {} не существует!", item.Value()));
    view.Add(*found, gotoPath.Value());
    co_return;
}

Engine::Task<> SetMascot::ExecuteAsync(Engine::CancellationToken) {
    auto* mascots = MascotsController::Instance();
    // While the mascots load, the change is dropped, not queued: the error names the script line
    // and the story continues.
    if (mascots->isLoading) {
        Engine::Log::Error("{}: MascotsController is Loading", Spot().Location());
        co_return;
    }
    mascots->AddModifier(mascot.Value(), value.Value(), CurrentChapter());
}

Engine::Task<> SetRelationships::ExecuteAsync(Engine::CancellationToken) {
    RelationshipsController::Instance()->AddModifier(relationship.Value(), value.Value(), CurrentChapter());
    co_return;
}

Engine::Task<> SetStat::ExecuteAsync(Engine::CancellationToken) {
    auto parsed = Utilities::FindExact<Stats>(stat.Value());
    // An unknown name leaves before both the change and the notice, without a log entry.
    if (!parsed) co_return;
    StatsController::Instance()->AddModifier(*parsed, value.Value(), CurrentChapter());
    // The notice is started but not awaited, so the story does not wait for it; the stat has
    // already been changed by then.
    Engine::Forget(NovelController::Instance()->ShowStatNotification(stat.Value(), value.Value()));
}

Engine::Task<> ShowChapterTitle::ExecuteAsync(Engine::CancellationToken) {
    View<ChapterViewUI>("ChapterTitle").Show(title.Value().Resolve());
    co_return;
}

Engine::Task<> ShowImage::ExecuteAsync(Engine::CancellationToken asyncToken) {
    auto& view = View<ImageViewUI>();
    auto kind = Exactly<StoryImage>(image.Value());
    // Awaited, unlike the phone's message: the command lasts as long as the view's task, and the
    // token lets a stopped script cancel it.
    co_await view.ShowAsync(CurrentStory().Storage().Images().GetImage(kind), asyncToken);
}

Engine::Task<> ShowItem::ExecuteAsync(Engine::CancellationToken) {
    auto& view = View<ItemViewUI>();
    auto type = Exactly<ItemType>(item.Value());
    view.ShowSingle(CurrentStory().Storage().Items().GetItem(type));
    co_return;
}

Engine::Task<> ShowPhone::ExecuteAsync(Engine::CancellationToken) {
    auto& view = View<PhoneUI>();
    auto shown = Exactly<PhoneUI::Mode>(mode.Value());
    auto message = text.Value().Resolve();
    Engine::Log::Info("{}", message);
    // Not awaited, so the command completes while the message is still up.
    Engine::Forget(view.ShowAsync(message, shown));
    co_return;
}

PlateShowSource ShowPlate::ParseSource(const std::string& value) {
    // The fallback keeps a misspelt source from stopping the story: the plate still appears with
    // its text, and the log gives the script line.
    if (auto found = Utilities::FindExact<PlateShowSource>(value)) return *found;
    Engine::Log::Error("{}: `{}` is no plate source: None is shown", Spot().Location(), value);
    return PlateShowSource::None;
}

Engine::Task<> ShowPlate::ExecuteAsync(Engine::CancellationToken) {
    auto& view = View<PlateUI>();
    view.Show(text.Value().Resolve(), ParseSource(source.Value()));
    co_return;
}

Stats ShowStatNotification::ParseStat(const std::string& value) {
    if (auto found = Utilities::FindExact<Stats>(value)) return *found;
    Engine::Log::Error("{}: `{}` Unable to parse stat.", Spot().Location(), value);
    return Stats::None;
}

Engine::Task<> ShowStatNotification::ExecuteAsync(Engine::CancellationToken) {
    auto& view = View<StatNotificationUI>("StatsNotification");
    // Takes the raw text where other commands call Resolve(): a translated word would not match
    // the enum's name.
    auto parsed = ParseStat(stat.Value().text);
    // An unknown stat still brings up the notice, as None, whereas SetStat shows nothing for it.
    view.Show(parsed, value.Value(), Localization::GetStat(parsed));
    co_return;
}

void RegisterStoryCommands() {
    // The strings are the names that scripts use, and they need not equal the class names:
    // SetectItem answers to "SelectItem". Changing a string breaks the script lines that use it;
    // renaming a class does not.
    Story::RegisterCommand<CreateChoiceTimer>("CreateChoiceTimer");
    Story::RegisterCommand<Introduce>("Introduce");
    Story::RegisterCommand<SetectItem>("SelectItem");
    Story::RegisterCommand<SetMascot>("SetMascot");
    Story::RegisterCommand<SetRelationships>("SetRelationships");
    Story::RegisterCommand<SetStat>("SetStat");
    Story::RegisterCommand<ShowChapterTitle>("ShowChapterTitle");
    Story::RegisterCommand<ShowImage>("ShowImage");
    Story::RegisterCommand<ShowItem>("ShowItem");
    Story::RegisterCommand<ShowPhone>("ShowPhone");
    Story::RegisterCommand<ShowPlate>("ShowPlate");
    Story::RegisterCommand<ShowStatNotification>("ShowStatNotification");
}

} // namespace Verelta
