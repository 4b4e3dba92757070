/*
 * Fills the settings screen and ties its controls to the music, the backend, the language and the
 * device. Initialize does the work needed once; OnEnable calls it and then connects the events
 * that matter only while the screen is shown, which OnDisable cuts again. The id follows the
 * backend's sign-in changes through UpdateID, and page links, the rating and support mail go out
 * through OpenLink.
 */
#include "game/settings/SettingsUI.h"

#include "game/core/Configs.h"
#include "game/core/MusicController.h"
#include "game/core/Settings.h"
#include "game/online/BackendController.h"
#include "game/settings/LanguageNavigationPanel.h"
#include "game/settings/SwitchToggle.h"

#include "engine/assets/Assets.h"
#include "engine/host/Application.h"
#include "engine/web/Web.h"

#include <fmt/format.h>

namespace Verelta {

namespace {

const BuildSettings& Build() { return Configs::Instance()->buildSettings; }

} // namespace

std::string SettingsUI::Uid() {
    auto* backend = BackendController::Instance();
    // No backend and nobody signed in both end as the empty string, which GetId turns into an
    // error.
    auto id = backend ? backend->SignedInUserId() : std::nullopt;
    return id.value_or("");
}

void SettingsUI::Initialize() {
    if (isInitialized) return;
    version->SetText(GetVersion());
    if (languageNavigationPanel) languageNavigationPanel->Initialize();
    auto* music = MusicController::Instance();
    // The switches take their current state before OnEnable connects to OnSwitched, so setting
    // them here does not run SwitchMusic or SwitchSound.
    soundTogle->SetState(music->IsSfxEnabled());
    musicTogle->SetState(music->IsMusicEnabled());
    auto link = [this](Engine::Button& button, std::string url) {
        // The address is moved into the handler, because the lambda's own parameter is gone by the
        // time of a tap.
        button.onClick.Connect(*this, [url = std::move(url)] { OpenLink(url); });
    };
    copyIDButton->onClick.Connect(*this, [this] { CopyID(); });
    link(*socialGroupButton, Build().socialGroupPage);
    link(*socialPageButton, Build().socialPage);
    link(*messengerButton, Build().messengerGroup);
    rateButton->onClick.Connect(*this, [] {
        OpenLink(Settings::GooglePlayLink());
        Settings::SetHaveRatedGame(true);
    });
    linkGoogleButton->onClick.Connect(*this, [this] { LinkGoogle(); });
    supportButton->onClick.Connect(*this, [this] { SendMail(); });
    link(*privacyPolicyButton, Build().webPage);
    clearCacheButton->onClick.Connect(*this, [this] { ClearData(); });
    isInitialized = true;
}

void SettingsUI::OnEnable() {
    Initialize();
    try {
        UpdateID();
    } catch (const Engine::Error& error) {
        // Without a signed-in player the rest of the screen still works; the id follows the sign-in.
        Engine::Log::Warning("{}", error.what());
    }
    musicSwitched = musicTogle->OnSwitched.Connect(*this, [this](bool isOn) { SwitchMusic(isOn); });
    soundSwitched = soundTogle->OnSwitched.Connect(*this, [this](bool isOn) { SwitchSound(isOn); });
    if (auto* backend = BackendController::Instance())
        authChanged = backend->OnAuthStateChange.Connect(*this, [this] { UpdateID(); });
}

void SettingsUI::OnDisable() {
    musicSwitched.Disconnect();
    soundSwitched.Disconnect();
    // The event belongs to the backend, so the connection is cut only while that still exists.
    if (BackendController::Exists()) authChanged.Disconnect();
}

std::string SettingsUI::GetVersion() {
    return fmt::format("{} {}-100", Localization::Get("version"), Engine::Application::AppVersion());
}

void SettingsUI::UpdateID() {
    // GetId raises before anything is set, so with no id the label keeps its earlier text and
    // colours.
    IdText->SetText(GetId());
    auto* backend = BackendController::Instance();
    if (backend && backend->IsAuthenticated()) {
        IdText->SetVerticalGradient(gradientOnAuth);
    } else {
        IdText->SetVerticalGradient(std::nullopt);
        IdText->SetColor({1, 1, 1, 1});
    }
}

std::string SettingsUI::GetId() {
    auto id = Uid();
    if (id.empty()) throw Engine::Error("String Backend UID is null or empty");
    return id;
}

// Uses Uid rather than GetId: with nobody signed in it copies an empty string instead of raising.
void SettingsUI::CopyID() { Engine::Application::Current().GetHost().SetClipboard(Uid()); }

void SettingsUI::LinkGoogle() { BackendController::Instance()->SignInGoogle(); }

void SettingsUI::SendMail() {
    auto body = Settings::CurrentLanguage() == Settings::Language::Russian ? "Привет!" : "Hello!";
    // Subject and body are escaped because they are query values of the mailto link, where spaces,
    // an ampersand or Cyrillic letters cannot stand as they are.
    OpenLink(fmt::format("mailto:{0}?subject={1}&body={2}", Build().supportEmail,
                         Engine::EscapeUrl("Subject"), Engine::EscapeUrl(body)));
}

void SettingsUI::SwitchMusic(bool isOn) {
    MusicController::SetGroupVolume("Master/BGM", "BGM Volume", isOn);
    MusicController::Instance()->SetIsMusicEnabled(isOn);
}

void SettingsUI::SwitchSound(bool isOn) {
    MusicController::SetGroupVolume("Master/SFX", "SFX Volume", isOn);
    MusicController::Instance()->SetIsSfxEnabled(isOn);
}

void SettingsUI::OpenLink(const std::string& url) { Engine::Application::Current().GetHost().OpenLink(url); }

void SettingsUI::ClickSwitchLanguage(Settings::Language language) {
    Engine::Forget(Localization::Instance()->UpdateLanguage(language));
}

void SettingsUI::ClearData() { Engine::Assets::Current().ClearCache(); }

void SettingsUI::Relocalize() {
    // The version line holds a translated word, so it is composed anew.
    if (version) version->SetText(GetVersion());
}

} // namespace Verelta
