#pragma once

#include "game/core/IInitializable.h"
#include "game/core/Localization.h"

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <string>

namespace Verelta {

class LanguageNavigationPanel;
class SwitchToggle;

/// The lobby's settings: the version and the player's id (copied with a tap, and gilded once the
/// account is linked), the music and sound switches, the language tabs, the links of the game,
/// support mail and clearing the cache of downloaded pictures.
class SettingsUI final : public Engine::Component, public IInitializable, public IRelocalizable {
public:
    Engine::Ref<Engine::Label> IdText;
    /// The id's colours once the account is linked.
    Engine::Label::Gradient gradientOnAuth;
    Engine::Ref<Engine::Button> copyIDButton;
    Engine::Ref<Engine::Button> linkGoogleButton;
    Engine::Ref<Engine::Button> socialGroupButton;
    Engine::Ref<Engine::Button> socialPageButton;
    Engine::Ref<Engine::Button> messengerButton;
    Engine::Ref<Engine::Button> clearCacheButton;
    Engine::Ref<Engine::Button> rateButton;
    Engine::Ref<Engine::Button> supportButton;
    Engine::Ref<Engine::Button> privacyPolicyButton;
    /// Shown, with nothing behind it yet.
    Engine::Ref<Engine::Button> serviceConditionsButton;
    Engine::Ref<SwitchToggle> soundTogle;
    Engine::Ref<SwitchToggle> musicTogle;
    Engine::Ref<LanguageNavigationPanel> languageNavigationPanel;
    Engine::Ref<Engine::Label> version;

    /// The signed-in user's id; empty when nobody is signed in.
    static std::string Uid();

    /// Once: the version, the tabs, the switches and the buttons' actions.
    void Initialize();
    /// "Version 1.4.2-100", in the current language.
    static std::string GetVersion();
    void UpdateID();
    /// Raises when there is no id to show.
    static std::string GetId();
    void CopyID();
    void LinkGoogle();
    void SendMail();
    void SwitchMusic(bool isOn);
    void SwitchSound(bool isOn);
    static void OpenLink(const std::string& url);
    /// For the scene to bind: switches to the language, not waited for.
    void ClickSwitchLanguage(Settings::Language language);
    void ClearData();
    void Relocalize() override;

    /// Part of the interface; this screen never raises it.
    Engine::Event<>& OnInitialize() override { return onInitialize; }
    bool IsInitialized() const override { return isInitialized; }
    void SetIsInitialized(bool initialized) override { isInitialized = initialized; }

private:
    void OnEnable() override;
    void OnDisable() override;

    Engine::Event<> onInitialize;
    bool isInitialized = false;
    Engine::Connection musicSwitched;
    Engine::Connection soundSwitched;
    Engine::Connection authChanged;
};

} // namespace Verelta
