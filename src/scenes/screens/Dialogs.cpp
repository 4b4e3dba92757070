/*
 * Builds three dialogs, each on a layer of its own: ModalPanel lays a veil and a panel, and the
 * builder adds the texts and buttons and stores them in the dialog's component. Captions are left
 * empty here, but for the rate button's, which is localized by key. All three come back hidden,
 * the notice and the confirmation with their canvas off, the rate popup with its whole layer
 * inactive.
 */
#include "game/lobby/Dialogs.h"
#include "game/core/Localization.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/assets/Assets.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

/// A dark veil over everything below that takes every touch, and a panel on it.
Engine::Object& ModalPanel(Engine::Object& layer, glm::vec2 size) {
    // The veil goes first, so that the panel lies over it and its buttons get their touches.
    Block(layer, "scrim", Theme::Scrim, Fill());
    auto& panel = Node(layer, "panel", Center(size));
    auto& face = panel.Add<Engine::Image>();
    face.SetSpriteKey("UI/panel");
    face.SetType(Engine::Image::Type::Sliced);
    return panel;
}

} // namespace

NotificationMenu& BuildNotificationMenu(Engine::Object& parent) {
    auto& layer = Layer(parent, "NotificationMenu", Theme::Layers::Notification);
    auto& menu = layer.Add<NotificationMenu>();
    auto& panel = ModalPanel(layer, {900, 640});
    // Margins below zero push the frame 14 out on each side: 928 by 668 round a panel of 900 by
    // 640.
    menu.frame = &Node(panel, "frame", Fill(-14, -14, -14, -14));
    auto& frameImage = menu.frame->Add<Engine::Image>();
    frameImage.SetSpriteKey("UI/card");
    frameImage.SetType(Engine::Image::Type::Sliced);
    frameImage.SetColor(Theme::Brass);
    menu.frame->SetSiblingIndex(0);
    menu.starsImage = &Picture(panel, "starsImage", "UI/star", At({0.5f, 0}, {150, 150}, {0, 50}));
    menu.descriptionText = &Text(panel, "description", Body, Fill(70, 190, 70, 210));
    auto& accept = PrimaryButton(panel, "accept", At({0.5f, 1}, {560, Theme::ButtonHeight}, {0, -60}), "");
    menu.accept = &accept;
    menu.acceptButtonText = accept.Owner().GetInChildren<Engine::Label>();
    // Just the canvas is switched off: the object and its component stay active. Layer must have
    // put a canvas here, as the pointer is not checked.
    layer.Get<Engine::Canvas>()->SetEnabled(false);
    return menu;
}

SubmissionMenu& BuildSubmissionMenu(Engine::Object& parent) {
    auto& layer = Layer(parent, "SubmissionMenu", Theme::Layers::Dialogs);
    auto& menu = layer.Add<SubmissionMenu>();
    auto& panel = ModalPanel(layer, {920, 760});
    menu.caption = &Text(panel, "caption", Subtitle, Top(110, 60, 60));
    Picture(panel, "divider", "UI/divider", Top(36, 176, 170), true);
    menu.text = &Text(panel, "text", Body, Fill(70, 230, 70, 320));
    // The two buttons stand 150 apart from bottom to bottom, so Theme::ButtonHeight must not
    // exceed 150 or they overlap.
    menu.acceptButton =
        &PrimaryButton(panel, "accept", At({0.5f, 1}, {640, Theme::ButtonHeight}, {0, -200}), "");
    menu.cancelButton =
        &SecondaryButton(panel, "cancel", At({0.5f, 1}, {640, Theme::ButtonHeight}, {0, -50}), "");
    layer.Get<Engine::Canvas>()->SetEnabled(false);
    return menu;
}

RateMenu& BuildRateMenu(Engine::Object& parent) {
    auto& layer = Layer(parent, "RateMenu", Theme::Layers::Dialogs + 1);
    auto& menu = layer.Add<RateMenu>();
    auto& panel = ModalPanel(layer, {920, 820});
    menu.close = &IconButton(panel, "close", "UI/close",
                             At({1, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {-24, 24}));
    menu.title = &Text(panel, "title", Subtitle, Top(110, 70, 140));
    menu.description = &Text(panel, "description", Body, Top(200, 200, 70));
    auto& assets = Engine::Assets::Current();
    menu.emptyStar = assets.LoadSpriteNow("UI/stars_tab");
    menu.filledStar = assets.LoadSpriteNow("UI/star");
    auto& row = Node(panel, "stars", Top(150, 430, 90));
    // Anchors at 0.1, 0.3, 0.5, 0.7 and 0.9 of the row put each star in the middle of its fifth,
    // whatever the width.
    for (int i = 0; i < 5; ++i) {
        auto& star = Node(row, "star" + std::to_string(i + 1),
                          At({0.1f + 0.2f * static_cast<float>(i), 0.5f}, {140, 140}));
        auto& image = star.Add<Engine::Image>(menu.emptyStar);
        image.SetPreserveAspect(true);
        auto& button = star.Add<Engine::Button>();
        button.targetGraphic = &image;
        // The index is copied, since the loop goes on changing i: the object named star3 calls
        // ClickStar(2), and is stars[2] too.
        button.onClick.Connect(menu, [&menu, i] { menu.ClickStar(i); });
        menu.stars.push_back(&button);
    }
    menu.rate = &PrimaryButton(panel, "rate", At({0.5f, 1}, {560, Theme::ButtonHeight}, {0, -60}), "");
    menu.rate->Owner().GetInChildren<Engine::Label>()->Owner().Add<LocalizeTextMesh>("rateMenu_rate_button");
    // No star is filled yet, so there is no rating to send.
    menu.rate->SetInteractable(false);
    layer.SetActive(false);
    return menu;
}

} // namespace Verelta::Scenes
