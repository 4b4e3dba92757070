#pragma once

#include "game/core/Singleton.h"
#include "game/core/ui/UiBases.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Verelta {

/// What a notice's button does. A notice whose button closes the app stays up: no later notice
/// replaces it, so the player always keeps the way out.
struct NotificationAction {
    std::function<void()> run;
    bool closesApp = false;

    NotificationAction() = default;
    template <typename F>
        requires std::invocable<F&>
    NotificationAction(F action) : run(std::move(action)) {}
    NotificationAction(std::nullptr_t) {}

    /// The action that quits the app.
    static NotificationAction CloseApp();
    explicit operator bool() const { return static_cast<bool>(run); }
};

/// The one-button modal notice: a text, a button, an optional Stars picture and frame.
class NotificationMenu final : public Engine::Component {
public:
    Engine::Ref<Engine::Button> accept;
    Engine::Ref<Engine::Label> acceptButtonText;
    Engine::Ref<Engine::Label> descriptionText;
    Engine::Ref<Engine::Object> frame;
    Engine::Ref<Engine::Image> starsImage;

    void Show(NotificationAction onClick, const std::string& textKey, const std::string& buttonKey,
              bool showStarsImage, bool doLocalizeText, bool doShowFrame);
    /// The button's action: runs the pending action, then hides the notice.
    void Close();
    /// Hides the notice without running its action; a notice that closes the app stays.
    void CloseSilent();
    bool IsShown() const;

private:
    void Create() override;
    void Start() override;

    NotificationAction OnClick;
    Engine::Ref<Engine::Canvas> canvas;
    int shown = 0; // counts showings, so an action that shows another notice keeps it up
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void Notify() = 0;
    virtual void Notify(NotificationAction onClick, const std::string& textKey, const std::string& buttonKey,
                        bool showStarsImage, bool doLocalizeText, bool doShowFrame) = 0;
};

/// Shows notices through the scene's notification menu; never with the frame.
class NotificationService final : public AutoCleanupSingleton<NotificationService>,
                                  public INotificationService {
public:
    Engine::Ref<NotificationMenu> menu;

    /// Not offered: a notice needs its text.
    void Notify() override;
    void Notify(NotificationAction onClick, const std::string& textKey, const std::string& buttonKey,
                bool showStarsImage, bool doLocalizeText, bool doShowFrame) override;
    void Notify(const std::string& textKey, const std::string& buttonKey, bool showStarsImage,
                bool doLocalizeText, bool doShowFrame);
    void Hide();
};

/// The two-button confirmation dialog.
class SubmissionMenu final : public ScriptableUI {
public:
    Engine::Ref<Engine::Button> acceptButton;
    Engine::Ref<Engine::Button> cancelButton;
    Engine::Ref<Engine::Label> caption;
    Engine::Ref<Engine::Label> text;

    /// Each showing replaces the actions of the one before.
    void Show(const std::string& titleKey, const std::string& descriptionKey, const std::string& continueKey,
              const std::string& cancelKey, std::function<void()> continueClick,
              std::function<void()> cancelClick);
    void Hide();
    bool IsShown() const;

private:
    void Create() override;
    void OnDisable() override { RemoveActions(); }
    void RemoveActions();

    Engine::Ref<Engine::Canvas> canvas;
    std::vector<Engine::Connection> actions;
};

/// The rate popup: a row of stars and a button to the store page.
class RateMenu final : public ScriptableUI {
public:
    std::vector<Engine::Ref<Engine::Button>> stars;
    Engine::Ref<Engine::Button> close;
    Engine::Ref<Engine::Button> rate;
    Engine::Ref<Engine::Label> title;
    Engine::Ref<Engine::Label> description;
    std::shared_ptr<Engine::Sprite> emptyStar;
    std::shared_ptr<Engine::Sprite> filledStar;

    void Show();
    void Close();
    void ClickStar(int id);
    void Fill(int count);
    void ClickRate();

private:
    void Start() override;
    void OnDestroy() override;

    std::vector<Engine::Connection> actions;
};

} // namespace Verelta
