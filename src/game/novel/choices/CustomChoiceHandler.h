#pragma once

#include "story/actors/ChoiceHandlers.h"
#include "story/commands/BuiltInCommands.h"

namespace Verelta {

class CustomChoiceHandlerPanel;

/// The game's choice handler: it shows each pending choice as a button and, when one is picked,
/// charges a paid choice the first time it is ever taken on the device, marks the choice as taken,
/// and plays its script. With too few Stars it offers the store and leaves the buttons as they are.
class CustomChoiceHandler final : public Story::ChoiceHandlerActor {
public:
    CustomChoiceHandler(std::string id, const Story::ActorMetadata& metadata);

    /// When the last choice was offered ("21:04"), kept in the slot.
    std::string LastChoiceTime;
    /// Kept and given back; it changes nothing on screen.
    std::string appearance;

    std::string Appearance() const override { return appearance; }
    void SetAppearance(std::string value) override { appearance = std::move(value); }
    Engine::Task<> ChangeAppearanceAsync(std::string appearance, float duration,
                                         Engine::Ease easing = Engine::Ease::Linear,
                                         Engine::CancellationToken asyncToken = {}) override;

    /// Fails unless the handler's template makes the game's panel: the engine's plain one would
    /// show a paid choice without its price.
    Engine::Task<> InitializeAsync() override;
    CustomChoiceHandlerPanel* CustomPanel() const;
    void AddChoice(Story::ChoiceState choice) override;
    void HandleChoice(Story::ChoiceState state) override;
    using ChoiceHandlerActor::HandleChoice;

    static constexpr const char* Implementation = "Verelta::CustomChoiceHandler";

private:
    /// The dialog that offers the store.
    void NotEnoughStars();
    static Engine::Task<> GoToPurchase();
};

/// A handler's saved state: the engine's, with the time of the last offered choice.
struct CustomChoiceHandlerState : Story::ChoiceHandlerState {
    std::string LastChoiceTime;

    void OverwriteFromActor(Story::IActor& actor) override;
    Engine::Task<> ApplyToActor(Story::IActor& actor) override;
    nlohmann::json ToJson() const override;
    void FromJson(const nlohmann::json& json) override;
};

/// The engine's choice handlers, made as the game's own.
class CustomHandlerManager final : public Story::ChoiceHandlerManager {
public:
    Engine::Task<Story::IChoiceHandlerActor*>
    AddActorAsync(std::string actorId, std::shared_ptr<Story::ChoiceHandlerState> state = nullptr) override;

protected:
    std::shared_ptr<Story::ActorState> CreateState() const override;
    std::string DefaultImplementation() const override { return CustomChoiceHandler::Implementation; }
};

/// What a choice handler of the game's kind is: its class, and where its panel comes from.
Story::ActorMetadata CustomChoiceHandlerMetadata();

/// The `choice` command: a choice whose price and unlock mark come from the current chapter's
/// configuration, found by the line's `id:`, whatever the line itself says of them.
class CustomAddChoice final : public Story::Commands::AddChoice {
public:
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// Adds the game's choice command and choice handler to the story engine (once a process).
void RegisterNovelCommands();

} // namespace Verelta
