/*
 * Shows the notice, the two-button question and the rating request, and runs what the player's
 * taps ask for. Callers reach the notice through NotificationService, which hands it on to one
 * NotificationMenu, so a new notice replaces the one on screen. The exception is a notice that
 * closes the app: it can be neither replaced nor hidden by code, only answered. The question menu
 * reconnects its buttons each time it is shown, while the rating menu connects them once.
 */
#include "game/lobby/Dialogs.h"

#include "game/core/Localization.h"
#include "game/core/Settings.h"

#include "engine/host/Application.h"

namespace Verelta {

NotificationAction NotificationAction::CloseApp() {
    NotificationAction action([] { Engine::Application::Current().RequestQuit(); });
    // This mark is what makes Show refuse a replacement and CloseSilent leave the notice up.
    action.closesApp = true;
    return action;
}

void NotificationMenu::Create() { canvas = Get<Engine::Canvas>(); }

void NotificationMenu::Start() {
    Engine::World::Current().KeepAcrossLoads(Owner());
    accept->onClick.Connect(*this, [this] { Close(); });
}

bool NotificationMenu::IsShown() const { return canvas && canvas->Enabled(); }

void NotificationMenu::Show(NotificationAction onClick, const std::string& textKey,
                            const std::string& buttonKey, bool showStarsImage, bool doLocalizeText,
                            bool doShowFrame) {
    // OnClick keeps its last action after the canvas is hidden, so both tests are needed; the mark
    // alone would let a closed notice block later ones.
    if (IsShown() && OnClick.closesApp) {
        Engine::Log::Warning("A notice that closes the app stays up; \"{}\" is not shown", textKey);
        return;
    }
    // Numbers each notice that is really shown, so that Close can tell whether its action opened
    // another.
    ++shown;
    OnClick = std::move(onClick);
    canvas->SetEnabled(true);
    // Without localization the key itself is shown, which lets callers pass finished text. The
    // button's text is looked up in either case.
    descriptionText->SetText(doLocalizeText ? Localization::Get(textKey) : textKey);
    acceptButtonText->SetText(Localization::Get(buttonKey));
    if (frame) frame->SetActive(doShowFrame);
    if (starsImage) starsImage->SetEnabled(showStarsImage);
}

void NotificationMenu::Close() {
    int showing = shown;
    // A copy: the action may show another notice, which replaces the pending one.
    auto action = OnClick;
    if (action) action.run();
    // If notice 4's action shows another, the count becomes 5 and the canvas stays on for it. If
    // nothing new was shown, the canvas goes off.
    if (shown == showing) canvas->SetEnabled(false);
}

void NotificationMenu::CloseSilent() {
    // Hiding is for notices that offer something; the closing one stays the player's way out.
    if (IsShown() && OnClick.closesApp) return;
    // The pending action is not run, so a caller that hides an offer must settle it itself, as the
    // advert button does when it pays on pause.
    canvas->SetEnabled(false);
}

void NotificationService::Notify() {
    throw Engine::Error("NotificationService::Notify() without arguments is not implemented");
}

void NotificationService::Notify(NotificationAction onClick, const std::string& textKey,
                                 const std::string& buttonKey, bool showStarsImage, bool doLocalizeText,
                                 bool /*doShowFrame*/) {
    // The frame argument is not passed on: notices shown through the service have no frame.
    menu->Show(std::move(onClick), textKey, buttonKey, showStarsImage, doLocalizeText, false);
}

void NotificationService::Notify(const std::string& textKey, const std::string& buttonKey,
                                 bool showStarsImage, bool doLocalizeText, bool doShowFrame) {
    Notify(NotificationAction{}, textKey, buttonKey, showStarsImage, doLocalizeText, doShowFrame);
}

void NotificationService::Hide() { menu->CloseSilent(); }

void SubmissionMenu::Create() { canvas = Get<Engine::Canvas>(); }

bool SubmissionMenu::IsShown() const { return canvas && canvas->Enabled(); }

void SubmissionMenu::RemoveActions() {
    for (auto& action : actions)
        action.Disconnect();
    actions.clear();
}

void SubmissionMenu::Show(const std::string& titleKey, const std::string& descriptionKey,
                          const std::string& continueKey, const std::string& cancelKey,
                          std::function<void()> continueClick, std::function<void()> cancelClick) {
    // The earlier question's handlers must go first, or one tap would also run the action of a
    // question already answered.
    RemoveActions();
    canvas->SetEnabled(true);
    text->SetText(Localization::Get(descriptionKey));
    caption->SetText(Localization::Get(titleKey));
    acceptButton->Owner().GetInChildren<Engine::Label>()->SetText(Localization::Get(continueKey));
    cancelButton->Owner().GetInChildren<Engine::Label>()->SetText(Localization::Get(cancelKey));
    // An empty callback is not connected; that button then just hides the menu.
    if (continueClick) actions.push_back(acceptButton->onClick.Connect(*this, std::move(continueClick)));
    actions.push_back(acceptButton->onClick.Connect(*this, [this] { Hide(); }));
    if (cancelClick) actions.push_back(cancelButton->onClick.Connect(*this, std::move(cancelClick)));
    actions.push_back(cancelButton->onClick.Connect(*this, [this] { Hide(); }));
}

void SubmissionMenu::Hide() { canvas->SetEnabled(false); }

void RateMenu::Start() {
    actions.push_back(rate->onClick.Connect(*this, [this] { ClickRate(); }));
    actions.push_back(close->onClick.Connect(*this, [this] { Close(); }));
}

void RateMenu::OnDestroy() {
    for (auto& action : actions)
        action.Disconnect();
    actions.clear();
}

void RateMenu::Show() {
    Owner().SetActive(true);
    title->SetText(Localization::Get("rateMenu_likeChapter_title"));
    description->SetText(Localization::Get("rateMenu_likeChapter_text"));
}

void RateMenu::Close() { Owner().SetActive(false); }

void RateMenu::ClickStar(int id) {
    // The number picks the pictures and is not kept; ClickRate opens the same link for any choice.
    Fill(id);
    rate->SetInteractable(true);
}

void RateMenu::Fill(int count) {
    for (std::size_t i = 0; i < stars.size(); ++i) {
        auto* image = stars[i]->Owner().GetInChildren<Engine::Image>();
        // The count is the index of the last filled star, counted from 0: with five stars, 2 fills
        // the first three and empties two, and -1 would empty them all.
        if (image) image->SetSprite(static_cast<int>(i) > count ? emptyStar : filledStar);
    }
}

void RateMenu::ClickRate() { Engine::Application::Current().GetHost().OpenLink(Settings::GooglePlayLink()); }

} // namespace Verelta
