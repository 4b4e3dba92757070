/*
 * Implements the story screen's smaller views: the choice clock, the text printer's extras, screen
 * scaling, the stat notice and the plate. While enabled, the printer panel listens to
 * NovelController's events and turns them into showing or hiding the Stars counter and the clock.
 * The clock listens to OnChoice by itself, from its first Show until its Hide. The plate passes
 * its text and icon through ShowContent, so that a slot can bring them back.
 */
#include "game/novel/views/StoryViews.h"

#include "game/novel/NovelController.h"
#include "game/wardrobe/WardrobeWidgets.h"

#include "engine/scene/Object.h"
#include "engine/tasks/Scheduler.h"

#include <algorithm>

namespace Verelta {

void ClockUI::Show(int seconds) {
    Owner().SetActive(true);
    time = seconds;
    Visible = true;
    // A fresh Timer replaces a running one, so showing the clock again starts its turn over.
    timer.emplace(seconds);
    // However often the clock shows, one taken choice hides it once.
    if (!choiceTaken.Connected() && NovelController::Exists())
        choiceTaken = NovelController::Instance()->OnChoice.Connect(*this, [this] { Hide(); });
}

// The connection is dropped here so that the next Show makes a new one.
void ClockUI::Hide() {
    choiceTaken.Disconnect();
    Visible = false;
    Owner().SetActive(false);
}

void ClockUI::Update() {
    if (!Visible || !timer) return;
    // Unscaled time keeps the clock running when the game's time scale changes. With 2.5 of 10
    // seconds passed, the arrow stands at 0.25 * 360 = 90 degrees.
    timer->Update(Engine::Scheduler::Current().DeltaTime(Engine::TimeKind::Unscaled));
    // Angles grow clockwise on the canvas. A clock of no time has nothing to turn through.
    float turned = timer->Total() > 0 ? static_cast<float>(timer->Passed() / timer->Total()) : 0.0f;
    if (arrow) arrow->Transform().SetRotation(360.0f * turned);
}

void CustomRevealableTextPrinterPanel::OnEnable() {
    if (NovelController::Exists()) {
        auto& novel = *NovelController::Instance();
        pricedAdded = novel.OnChoicePricedButtonAdded.Connect(*this, [this] { ShowStarsCounter(); });
        choiceTaken = novel.OnChoice.Connect(*this, [this] { HideStarsCounter(); });
        choicesHidden = novel.OnChoiceHidden.Connect(*this, [this] { HideStarsCounter(); });
        clockRequested = novel.OnRequestClock.Connect(*this, [this](int seconds) { ShowClock(seconds); });
        timedOut = novel.OnTimeout.Connect(*this, [this] { HideClock(); });
    }
    // The panel can be hidden while it stays enabled, and then OnDisable does not run, so the
    // counter needs this signal too.
    visibility = OnVisibilityChanged.Connect(*this, [this](bool visible) {
        if (!visible) HideStarsCounter();
    });
}

void CustomRevealableTextPrinterPanel::OnDisable() {
    if (NovelController::Exists()) {
        pricedAdded.Disconnect();
        choiceTaken.Disconnect();
        choicesHidden.Disconnect();
        clockRequested.Disconnect();
        timedOut.Disconnect();
    }
    // This signal belongs to the panel itself, so it is disconnected whether or not the controller
    // still exists.
    visibility.Disconnect();
    HideStarsCounter();
}

void CustomRevealableTextPrinterPanel::OnDestroy() {
    RevealableTextPrinterPanel::OnDestroy();
    if (NovelController::Exists()) choiceTaken.Disconnect();
}

void CustomRevealableTextPrinterPanel::ShowStarsCounter() {
    if (StarsCounter && !StarsCounter->Owner().ActiveSelf()) StarsCounter->Owner().SetActive(true);
}

void CustomRevealableTextPrinterPanel::HideStarsCounter() {
    if (StarsCounter && StarsCounter->Owner().ActiveSelf()) StarsCounter->Owner().SetActive(false);
}

void CustomRevealableTextPrinterPanel::ShowClock(int time) {
    if (clockUI) clockUI->Show(time);
}

// This leaves the clock's OnChoice connection in place; the Connected check in ClockUI::Show keeps
// the next showing from adding a second one.
void CustomRevealableTextPrinterPanel::HideClock() {
    if (clockUI) clockUI->Owner().SetActive(false);
}

ScaleToScreen::Matcher::Matcher(Engine::RectTransform& transform, glm::vec2 referenceSize,
                                Story::AspectMatchMode mode, float customMatchRatio)
    : CameraMatcher(mode, customMatchRatio), transform(transform), referenceSize(referenceSize),
      initialScale(transform.LocalScale()) {}

// The factor applies to the scale held at construction, so calls do not compound: from 1, a factor
// of 1.2 and then 1.5 ends at 1.5, not 1.8.
void ScaleToScreen::Matcher::ApplyScale(float factor) { transform.SetLocalScale(initialScale * factor); }

// The matcher must exist before OnEnable and Update, which use it unchecked. The canvas size at
// this moment becomes its reference size.
void ScaleToScreen::Create() {
    matcher =
        std::make_unique<Matcher>(Transform(), Owner().GetWorld().CanvasSize(), matchMode, customMatchRatio);
}

// A negative number brings its own minus sign, so only zero and above get a plus: 0 reads "+0".
std::string StatNotificationUI::Format(int value, const std::string& localizedStat) {
    return fmt::format("{}{} {}", value >= 0 ? "+" : "", value, localizedStat);
}

void StatNotificationUI::Show(Stats stat, int value, const std::string& localizedStat) {
    auto info = std::find_if(statsInfo.begin(), statsInfo.end(),
                             [stat](const StatsInfo& each) { return each.stat == stat; });
    if (info == statsInfo.end())
        throw Engine::PreconditionError(fmt::format("{} has no picture for the stat {}: add it to statsInfo",
                                                    Path(), Utilities::EnumName(stat)));
    text->SetText(Format(value, localizedStat));
    icon->SetSpriteKey(info->sprite);
    Show();
}

// The resolved icon is stored, not the None passed in: after an Exclamation plate, None stores
// Exclamation again, so a restored plate gets its picture. With no earlier content, None stays and
// Fill leaves the sprite as it is.
void PlateUI::Show(const std::string& plateText, PlateShowSource source) {
    auto shownIcon = source != PlateShowSource::None ? source
                     : content                       ? content->icon
                                                     : PlateShowSource::None;
    ShowContent({plateText, shownIcon});
}

void PlateUI::Fill(const PlateContent& shown) {
    text->SetText(shown.text);
    if (shown.icon == PlateShowSource::Relationships) icon->SetSprite(relationshipsIcon);
    if (shown.icon == PlateShowSource::Exclamation) icon->SetSprite(exclamationIcon);
}

} // namespace Verelta
