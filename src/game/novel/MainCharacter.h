#pragma once

#include "game/novel/EngineServices.h"

#include "engine/scene/Component.h"
#include "story/actors/Characters.h"

#include <memory>
#include <string>

namespace Verelta {

/// The heroine in the story: a layered character dressed by the wardrobe, not by the scripts. Her
/// race, hairstyle and outfit follow the current dressing from her first appearance on; the
/// accessories stay the story's.
class MainCharacter final : public Story::LayeredCharacter, public IProtagonist {
public:
    MainCharacter(std::string id, const Story::ActorMetadata& metadata);

    Engine::Task<> InitializeAsync() override;
    void Dispose() override;
    /// She has no lip syncer: nothing to allow or forbid.
    void AllowLipSync(bool) {}

    /// Waits until she is visible, then dresses her in the dressing of that moment.
    Engine::Task<> SetDressing() override;
    /// "person/race_2>,hair>hairstyle_5,look>outfit_1" for the current dressing.
    static std::string DressingAppearance();

protected:
    Engine::Object* CreateHostObject(Engine::Object& parent) override;
    /// The pictures behind her (the back of the hair and of the outfit) and the ears over her hair
    /// follow the race, hairstyle and outfit that an appearance chooses.
    void ApplyAppearance(const std::string& appearance) override;

private:
    void RevealDressing();
    bool HasLayer(const std::string& path) const;

    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

/// Closes its character's eyes when the character's appearance changes.
class Eyes final : public Engine::Component {
public:
    void OnAppearanceChanged(const std::string& pose);
};

} // namespace Verelta
