#pragma once

#include "story/commands/Command.h"

namespace Verelta {

/// `@OpenWardrobe c1_outfits`: opens the wardrobe over the story, limited to the chapter's view of
/// that id, or whole without one, and waits until it closes.
class OpenWardrobe final : public Story::Command {
public:
    Story::StringParameter viewId{*this, ""};

    bool ForceWait() const override { return true; }
    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;

private:
    bool canContinue = false;
};

/// `@ShowEmotion Maren.smile`: the character's face for the heroine's current race.
class ShowEmotion final : public Story::Command {
public:
    Story::StringParameter emotion{*this, "", Story::Required};

    Engine::Task<> ExecuteAsync(Engine::CancellationToken asyncToken) override;
};

/// Registers the wardrobe's commands and the heroine's actor class with the story engine.
void RegisterWardrobeCommands();

} // namespace Verelta
