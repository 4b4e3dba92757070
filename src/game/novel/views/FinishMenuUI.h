#pragma once

#include "game/core/SharedTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "story/views/CustomUI.h"

namespace Verelta {

/// A row of the finish screen: a stat's picture, its total, this chapter's gain and its name.
class StatDataUI final : public Engine::Component {
public:
    Engine::Ref<Engine::Label> text;

    void SetText(Stats stat);
    /// "<sprite name=Tactics>        7 (2) Tactics".
    static std::string Format(Stats stat, int total, int gain, const std::string& name);
};

/// The screen every chapter ends on. Showing it closes the chapter for good: the variables are
/// stored, the resume slot goes, the dressing becomes the chapter's snapshot, the passed-chapter
/// count grows and the chapter counts as complete. Then it shows the end poster, a row a stat, an
/// advert that pays Stars once, and the way back to the lobby.
class FinishMenuUI final : public Story::CustomUI {
public:
    Engine::Ref<Engine::Object> statsOrigin;
    Engine::Ref<Engine::Image> poster;
    Engine::Ref<Engine::Button> adButton;
    Engine::Ref<Engine::Button> continueButton;
    Engine::Ref<Engine::Button> rateButton;
    Engine::Template statDataPrefab;

    /// Counts the chapter only once, however often the screen shows.
    void ShowSelf();
    void Exit();
    /// Asks for a rewarded video; one showing pays at most once.
    void WatchAd();
    void AdWatched();
    /// Opens the rate popup, unless the game has been rated.
    void ShowRateMenu();

private:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Connection shown;
    Engine::Connection adClicked;
};

} // namespace Verelta
