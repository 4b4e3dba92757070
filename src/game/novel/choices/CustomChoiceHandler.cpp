/*
 * Runs the story's choices, from the script line that offers one to the pick that pays for it.
 * CustomAddChoice takes the price and unlock mark from the chapter's configuration and hands the
 * built state to the handler. A pick comes back to HandleChoice, which checks it, compares its
 * price with the Stars held, marks, charges, signals NovelController and leaves the rest to the
 * engine's handler. The time of the last offer travels between actor and save slot through
 * CustomChoiceHandlerState. RegisterNovelCommands has to run before scripts can use the command or
 * the handler.
 */
#include "game/novel/choices/CustomChoiceHandler.h"

#include "game/economy/Stars.h"
#include "game/economy/Wallet.h"
#include "game/lobby/Dialogs.h"
#include "game/lobby/LobbyController.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/Navigation.h"
#include "game/novel/ChoicesController.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/choices/CustomChoiceHandlerPanel.h"
#include "game/novel/commands/StoryCommands.h"

#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "story/services/StoryEngine.h"

namespace Verelta {

CustomChoiceHandler::CustomChoiceHandler(std::string id, const Story::ActorMetadata& metadata)
    : ChoiceHandlerActor(std::move(id), metadata) {}

Engine::Task<> CustomChoiceHandler::InitializeAsync() {
    // Checked before the base class starts, so a handler without a panel resource fails with a
    // message that names it.
    if (!Metadata().panel)
        throw Story::ScriptError(fmt::format("Failed to load `{}` choice handler resource object. Make sure "
                                             "the handler is correctly configured.",
                                             Id()));
    co_await ChoiceHandlerActor::InitializeAsync();
    // The panel can be tested only after the base has initialized; a panel of another type fails
    // here too, because CustomPanel() gives null for it.
    if (!CustomPanel())
        throw Story::ScriptError(fmt::format(
            "Failed to initialize `{}` choice handler actor: choice panel UI instantiation failed.", Id()));
}

CustomChoiceHandlerPanel* CustomChoiceHandler::CustomPanel() const {
    return dynamic_cast<CustomChoiceHandlerPanel*>(HandlerPanel());
}

// The arguments are ignored and nothing is awaited, so a script that waits for the change goes on
// at once.
Engine::Task<> CustomChoiceHandler::ChangeAppearanceAsync(std::string, float, Engine::Ease,
                                                          Engine::CancellationToken) {
    Engine::Log::Info("Last choice time: {}", LastChoiceTime);
    co_return;
}

void CustomChoiceHandler::AddChoice(Story::ChoiceState choice) {
    auto now = Engine::DateTime::Now();
    // Both parts are padded to two digits: five past nine in the morning is kept as "09:05".
    LastChoiceTime = fmt::format("{:02}:{:02}", now.Hour(), now.Minute());
    ChoiceHandlerActor::AddChoice(std::move(choice));
}

void CustomChoiceHandler::HandleChoice(Story::ChoiceState state) {
    // The pick must still be among the pending choices, matched by id. A second click on a button
    // whose choice is already gone ends here, before any charge or signal.
    if (std::none_of(choices.begin(), choices.end(),
                     [&](const Story::ChoiceState& pending) { return pending.id == state.id; }))
        return;
    auto* choicesController = ChoicesController::Instance();
    // The check, the mark and the charge run in one stretch: two picks cannot pass on one balance.
    if (!choicesController->IsUnlocked(state.identifier)) {
        auto& stars = Wallet::Instance()->Stars();
        // An exact balance is enough: a price of 5 passes with 5 Stars and leaves 0, while 4 Stars
        // open the dialog. Returning here keeps the pending choices, so the reader can pick again.
        if (state.price > stars.Count()) {
            NotEnoughStars();
            return;
        }
        try {
            // The mark comes before the charge: if storing it throws for a paid choice, the
            // exception leaves this method with the balance untouched.
            choicesController->SetChoiceUnlocked(state.identifier, true);
        } catch (const std::exception& error) {
            // A paid choice is not charged for without its mark; a free one costs nothing either way,
            // so a failing disk does not hold the story.
            if (state.price > 0) throw;
            Engine::Log::Error("The choice {} could not be marked as taken: {}", state.identifier,
                               error.what());
        }
        // A choice already marked as taken never gets here, so it is not charged again; for a free
        // one this subtracts 0.
        stars.SetCount(stars.Count() - state.price);
    }
    // This signal also ends a running CreateChoiceTimer wait. It goes out before the engine clears
    // the choices, so the timer knows of the pick and does not clear them itself.
    if (NovelController::Exists()) NovelController::Instance()->OnChoice();
    // The engine's pick: the choices go, the buttons fade, and the choice's script plays; a pick
    // without a jump resumes the story when its script ends, also in a slot written meanwhile.
    ChoiceHandlerActor::HandleChoice(std::move(state));
}

void CustomChoiceHandler::NotEnoughStars() {
    LobbyUI::Instance()->GetSubmissionMenu()->Show(
        "submissionMenu_purchase_title", "submissionMenu_purchase_description",
        "submissionMenu_button_goToStore", "submissionMenu_button_skipPurchase",
        [] { Engine::Forget(GoToPurchase()); }, nullptr);
}

Engine::Task<> CustomChoiceHandler::GoToPurchase() {
    // The store opens only once the story has been left; if leaving throws, OpenStore() is not
    // reached.
    co_await LobbyController::Instance()->ExitStoryMode(false);
    LobbyUI::Instance()->GetNavigation()->OpenStore();
}

void CustomChoiceHandlerState::OverwriteFromActor(Story::IActor& actor) {
    ChoiceHandlerState::OverwriteFromActor(actor);
    if (auto* handler = dynamic_cast<CustomChoiceHandler*>(&actor)) LastChoiceTime = handler->LastChoiceTime;
}

Engine::Task<> CustomChoiceHandlerState::ApplyToActor(Story::IActor& actor) {
    co_await ChoiceHandlerState::ApplyToActor(actor);
    // Set after the engine's own state has been applied; an actor of another type keeps just what
    // the base restored.
    if (auto* handler = dynamic_cast<CustomChoiceHandler*>(&actor)) handler->LastChoiceTime = LastChoiceTime;
}

nlohmann::json CustomChoiceHandlerState::ToJson() const {
    auto json = ChoiceHandlerState::ToJson();
    json["lastChoiceTime"] = LastChoiceTime;
    return json;
}

void CustomChoiceHandlerState::FromJson(const nlohmann::json& json) {
    ChoiceHandlerState::FromJson(json);
    // A slot saved without this key loads with an empty time instead of failing.
    LastChoiceTime = json.value("lastChoiceTime", "");
}

Engine::Task<Story::IChoiceHandlerActor*>
CustomHandlerManager::AddActorAsync(std::string actorId, std::shared_ptr<Story::ChoiceHandlerState> state) {
    // A state of another type turns into null in this cast and is then treated like a call that
    // passes no state.
    co_return co_await ChoiceHandlerManager::AddActorAsync(
        std::move(actorId), std::dynamic_pointer_cast<CustomChoiceHandlerState>(std::move(state)));
}

std::shared_ptr<Story::ActorState> CustomHandlerManager::CreateState() const {
    return std::make_shared<CustomChoiceHandlerState>();
}

Story::ActorMetadata CustomChoiceHandlerMetadata() {
    Story::ActorMetadata metadata;
    // The same constant is the key under which RegisterNovelCommands registers the class; the two
    // must stay equal for the handler to be found.
    metadata.implementation = CustomChoiceHandler::Implementation;
    metadata.pathPrefix = "ChoiceHandlers";
    return metadata;
}

Engine::Task<> CustomAddChoice::ExecuteAsync(Engine::CancellationToken asyncToken) {
    auto* handler = co_await GetHandlerAsync(asyncToken);
    auto config = ChoicesController::Instance()->GetCurrentChoiceConfig(Identifier.Value());
    // An identifier that the current chapter does not configure stops the command here, before the
    // handler is revealed or a button added.
    if (!config)
        throw ChoicesController::NotFound(Identifier.Value(),
                                          StoryController::Instance()->CurrentStoryData());
    // The configuration decides the price and the mark, whatever the line says.
    Price.Set(config->Price());
    IsUnlocked.Set(config->IsUnlocked());
    RevealHandler(*handler, asyncToken);
    // This unlock mark picks the button's look; HandleChoice asks ChoicesController again at the
    // pick, so the charge does not depend on a mark read earlier.
    handler->AddChoice(BuildChoiceState(Price.Value(), IsUnlocked.Value(), Identifier.Value()));
}

void RegisterNovelCommands() {
    Story::RegisterCommand<CustomAddChoice>("choice");
    RegisterStoryCommands();
    Story::ActorImplementations::Register<CustomChoiceHandler>(CustomChoiceHandler::Implementation);
}

} // namespace Verelta
