#pragma once

#include "game/core/Singleton.h"

#include "engine/tasks/Task.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>

namespace Engine {
class Particles;
}

namespace Verelta {

/// Base of the game's view components: its rectangle, taken from its object on first use.
class ScriptableUI : public Engine::Component {
public:
    virtual Engine::RectTransform& rectTransform();

private:
    Engine::RectTransform* cached = nullptr;
};

/// A canvas group shown and hidden at once or with a fade.
class ScriptableCanvas : public Engine::Component {
public:
    /// Editor settings that nothing reads.
    bool ControlVisibilityOnValidation = false;
    bool SetVisibleOnValidation = false;

    /// Alpha, interactable and blocks-touches, all at once.
    void ChangeVisibility(bool isVisible);
    /// Fades the alpha over `duration` seconds of unscaled time, eased InSine; only then does the
    /// group become interactable (or stop being).
    Engine::Task<> ChangeVisibilityAsync(bool visible, float duration = 0);

    Engine::CanvasGroup& canvasGroup() const;

private:
    void Create() override;

    Engine::Ref<Engine::CanvasGroup> group;
};

/// Base of the tab buttons; its pointer handlers are for the subclasses.
class NavigationButton : public Engine::Component,
                         public Engine::IPointerClickHandler,
                         public Engine::IPointerEnterHandler,
                         public Engine::IPointerExitHandler {
public:
    Engine::Ref<Engine::Image> image;
    std::shared_ptr<Engine::Sprite> active;
    std::shared_ptr<Engine::Sprite> inactive;

    void OnPointerClick(Engine::PointerEvent&) override {}
    void OnPointerEnter(Engine::PointerEvent&) override {}
    void OnPointerExit(Engine::PointerEvent&) override {}

    void UpdateSprite(std::shared_ptr<Engine::Sprite> sprite);
};

/// The game's scale, move and colour effects, each one sequence on unscaled time.
class TweenVisualEffects final : public AutoCleanupSingleton<TweenVisualEffects> {
public:
    enum class Bounce { UP = 1, DOWN = 2 };

    /// A multiplier of 0 counts as 0.001.
    static float NonZeroValue(float value);
    static float Bounced(float base, float multiplier, Bounce direction);
    static glm::vec2 Bounced(glm::vec2 base, glm::vec2 multiplier, Bounce direction);
    static glm::vec3 Bounced(glm::vec3 base, glm::vec3 multiplier, Bounce direction);
    static glm::vec3 BouncedXY(glm::vec3 base, glm::vec2 multiplier, Bounce direction);

    static Engine::Sequence OnClickBounce(Engine::RectTransform* element, glm::vec3 localScale,
                                          glm::vec2 bounceScale, float changeTime, float restoreTime);
    static Engine::Sequence UpBounce(Engine::RectTransform* element, glm::vec3 localScale,
                                     glm::vec2 bounceScale, float changeTime, float restoreTime);
    static Engine::Sequence DownBounce(Engine::RectTransform* rect, glm::vec3 localScale,
                                       glm::vec2 bounceScale, float changeTime, float restoreTime);
    static Engine::Sequence PressMeBounce(Engine::RectTransform* element, glm::vec3 localScale,
                                          glm::vec2 bounceScale, float changeTime, float restoreTime);
    static void PlayParticles(Engine::Particles* particles);
    static void StopParticles(Engine::Particles* particles);
    static Engine::Sequence TransformUp(Engine::RectTransform& element, float time, float statPosY);
    static Engine::Sequence TransformDown(Engine::RectTransform& element, float startHeight, float time);
    static Engine::Sequence BlinkingColorEffect(Engine::Label& text, glm::vec4 color, float time);
};

/// Bounces when its button is clicked: down, up, and back, restarting from the first scale when
/// clicked again mid-bounce.
class BouncingOnPointerDown final : public ScriptableUI {
public:
    glm::vec2 bounceScale{1.1f, 1.1f};
    float changeTime = 0.1f;
    float restoreTime = 0.1f;

    void PlayBounce();

private:
    void Start() override;

    Engine::Sequence seq;
    glm::vec3 initialScale{1, 1, 1};
};

/// A button that bounces when a finger goes down on it.
class ButtonBouncingOnPointerDown final : public Engine::Button {
public:
    glm::vec2 bounceScale{1.1f, 1.1f};
    float changeTime = 0.1f;
    float restoreTime = 0.1f;
    glm::vec3 localScale{1, 1, 1};

    void OnPointerDown(Engine::PointerEvent& event) override;
    void PlayBounce();

private:
    void Create() override { rectTransform = &Transform(); }

    Engine::RectTransform* rectTransform = nullptr;
};

/// Pulses for ever, asking to be pressed.
class AutoBouncingButton final : public ScriptableUI {
public:
    void PressMeBounce(Engine::RectTransform& element, glm::vec3 localScale, glm::vec2 bounceScale,
                       float changeTime, float restoreTime);

private:
    void Start() override;
};

/// Limits its label to a number of visible characters, set as the scene is built.
class CharactersLimit final : public Engine::Component {
public:
    explicit CharactersLimit(int value = 0) : value(value) {}
    int value;

private:
    void OnValidate() override;
};

/// Takes digits, "-" and "_" out of its object's name, as the scene is built.
class RemoveNumbersFromName final : public Engine::Component {
    void OnValidate() override;
};

/// An object that exists only while a scene is made: it destroys itself when enabled.
class DeactivateOnPlay final : public Engine::Component {
    void OnEnable() override { Owner().Destroy(); }
};

} // namespace Verelta
