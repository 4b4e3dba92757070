#pragma once

#include "engine/ui/Image.h"
#include "story/actors/Actor.h"

namespace Story {

enum class CharacterLookDirection { Center, Left, Right };
CharacterLookDirection ParseLookDirection(std::string_view text);
std::string_view ToString(CharacterLookDirection direction);

class ICharacterActor : public virtual IActor {
public:
    virtual CharacterLookDirection LookDirection() const = 0;
    virtual void SetLookDirection(CharacterLookDirection direction) = 0;
    virtual Engine::Task<> ChangeLookDirectionAsync(CharacterLookDirection direction, float duration,
                                                    Engine::Ease easing = Engine::Ease::Linear,
                                                    Engine::CancellationToken asyncToken = {}) = 0;
};

/// A character that is a picture per appearance: `<prefix>/<id>/<appearance>`; no appearance shows
/// "default". Its picture faces where it looks by mirroring.
class CharacterActor : public SceneActor, public ICharacterActor {
public:
    CharacterActor(std::string id, const ActorMetadata& metadata);

    CharacterLookDirection LookDirection() const override { return look; }
    void SetLookDirection(CharacterLookDirection direction) override;
    Engine::Task<> ChangeLookDirectionAsync(CharacterLookDirection direction, float duration,
                                            Engine::Ease easing = Engine::Ease::Linear,
                                            Engine::CancellationToken asyncToken = {}) override;

protected:
    Engine::Object* CreateHostObject(Engine::Object& parent) override;
    void ApplyAppearance(const std::string& appearance) override;
    void ApplyPosition(glm::vec3 value) override;
    void SetBehaviourTintColor(glm::vec4 color) override;
    /// A character shown before any appearance was asked for shows its default one.
    void OnShowing() override;
    /// Sizes the character's rectangle to a picture, fitted to the stage's height.
    void FitTo(const Engine::Sprite& sprite);
    /// The object that mirrors for the look direction.
    Engine::Object& Body() const { return *body; }
    /// The single picture of a plain character, on the body.
    Engine::Image& Picture() const { return *picture; }

private:
    void ApplyLook();
    CharacterLookDirection look = CharacterLookDirection::Center;
    Engine::Object* body = nullptr;
    Engine::Image* picture = nullptr;
};

/// A character composed of layers grouped by `/`. An appearance is a composition: parts separated by
/// commas; `group>layer` shows that layer of the group and hides the others; `group>` shows the
/// group and hides its siblings, keeping what it shows inside; groups not named keep their state.
class LayeredCharacter : public CharacterActor {
public:
    LayeredCharacter(std::string id, const ActorMetadata& metadata);

    /// Every group and layer with whether it is shown: the whole composition, as a slot keeps it.
    std::map<std::string, bool> Composition() const;
    void SetComposition(const std::map<std::string, bool>& composition);
    /// Whether a layer (by its full path) is drawn now.
    bool IsLayerShown(const std::string& path) const;

protected:
    Engine::Object* CreateHostObject(Engine::Object& parent) override;
    void ApplyAppearance(const std::string& appearance) override;
    /// Tints every layer; the single picture of a plain character is never drawn here.
    void SetBehaviourTintColor(glm::vec4 color) override;

private:
    struct Node {
        std::string path;
        Engine::Object* object = nullptr;
        std::vector<Node*> children;
        Node* parent = nullptr;
    };
    Node* Find(const std::string& path);
    std::map<std::string, std::unique_ptr<Node>> nodes;
    Node root;
};

/// A character that only speaks: a name and a colour for the printer, no picture.
class NarratorCharacter : public CharacterActor {
public:
    using CharacterActor::CharacterActor;

protected:
    void ApplyAppearance(const std::string&) override {}
};

struct CharacterState : ActorState {
    std::string lookDirection = "Center";
    std::map<std::string, bool> composition;
    void OverwriteFromActor(IActor& actor) override;
    Engine::Task<> ApplyToActor(IActor& actor) override;
    nlohmann::json ToJson() const override;
    void FromJson(const nlohmann::json& json) override;
};

class CharacterManager : public ActorManager<ICharacterActor, CharacterState> {
public:
    CharacterManager();
    CharactersConfiguration& Configuration() const { return configuration; }
    /// The name to show for a speaker: its display name, else its id.
    std::string GetDisplayName(const std::string& characterId) const;

protected:
    std::string DefaultImplementation() const override { return "Story::CharacterActor"; }

private:
    CharactersConfiguration& configuration;
};

/// A picture that fills the stage: `<prefix>/<appearance>`.
class BackgroundActor : public SceneActor {
public:
    BackgroundActor(std::string id, const ActorMetadata& metadata);

protected:
    Engine::Object* CreateHostObject(Engine::Object& parent) override;
    void ApplyAppearance(const std::string& appearance) override;
    void ApplyPosition(glm::vec3) override {}
    void SetBehaviourTintColor(glm::vec4 color) override;

private:
    Engine::Image* picture = nullptr;
};

class BackgroundManager : public ActorManager<SceneActor> {
public:
    BackgroundManager();
    BackgroundsConfiguration& Configuration() const { return configuration; }

protected:
    std::string DefaultImplementation() const override { return "Story::BackgroundActor"; }

private:
    BackgroundsConfiguration& configuration;
};

} // namespace Story
