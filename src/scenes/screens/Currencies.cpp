/*
 * Builds the currency bar with its counters and advert button, and the star particles that fly to
 * a target. Each builder lays out the pictures and texts first-hand and stores pointers to them in
 * the view component, which drives them afterwards. BuildCurrencies adapts the finished ticket
 * counter to make room for a timer.
 */
#include "game/economy/CurrencyViews.h"
#include "game/economy/StarAdCounter.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Particles.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

/// A currency's counter: its icon and count on a pill, and a plus that takes the pill's end.
CurrencyView& BuildCounter(Engine::Object& panel, std::string name, CurrencyType currency, const Place& place,
                           const std::string& icon) {
    auto& counter = Node(panel, std::move(name), place);
    Picture(counter, "back", "UI/counter", Fill(), true);
    auto& view = counter.Add<CurrencyView>();
    view.currency = currency;
    view.icon = &Picture(counter, "icon", icon, At({0, 0.5f}, {72, 72}, {16, 0}));
    TextStyle amount = AmountText;
    amount.align = Engine::Label::Horizontal::Left;
    amount.wrap = false;
    // Starts at 98, which is 10 past the icon's right edge (16 + 72).
    view.text = &Text(counter, "text", amount, At({0, 0.5f}, {110, 80}, {98, 0}));
    auto& plus = Node(counter, "plus", At({1, 0.5f}, {Theme::TouchTarget, 110}));
    // The 120 x 110 area takes the press, while the picture in it is only 76 across, so a near
    // miss still counts.
    TouchArea(plus);
    view.plus = &plus.Add<Engine::Button>();
    Picture(plus, "icon", "UI/plus", Center({76, 76}));
    return view;
}

/// The advert's button: a ring that fills as the cooldown passes, and the time left or the call to
/// watch.
StartsIndicator& BuildAdvertButton(Engine::Object& panel) {
    auto& object = Node(panel, "StartsIndicator", At({1, 0.5f}, {300, 110}));
    TouchArea(object);
    object.Add<Engine::Button>();
    auto& indicator = object.Add<StartsIndicator>();
    auto& pill = Node(object, "pill", Fill());
    Picture(pill, "back", "UI/counter", Fill(), true);
    auto& ring = Node(pill, "ring", At({0, 0.5f}, {96, 96}, {8, 0}));
    auto& track = Picture(ring, "track", "UI/circle", Fill());
    track.SetColor(Theme::PanelDeep);
    auto& fill = Picture(ring, "filler", "UI/circle", Fill());
    // Replaces the simple type that Picture set, as a radial fill needs the filled one. The filler
    // has the same sprite and rect as the track, so the track shows wherever the fill has not
    // reached.
    fill.SetType(Engine::Image::Type::Filled);
    fill.SetFillMethod(Engine::Image::FillMethod::Radial360);
    fill.SetColor(Theme::TealRim);
    Picture(ring, "icon", "UI/advert", Fill(16, 16, 16, 16));
    indicator.filler = &fill;
    // The indicator gets the pill, not the button's own object, so moving or scaling it leaves the
    // touch area as it is.
    indicator.bouncingTransforn = &pill;
    TextStyle label{Theme::BoldFont, 34, Theme::Mint};
    label.wrap = false;
    indicator.timeLeft = &Text(pill, "timeLeft", label, Fill(112, 8, 14, 8));
    return indicator;
}

} // namespace

CurrenciesPanel& BuildCurrencies(Engine::Object& parent) {
    // In a parent 1080 wide the panel is 1000: stars take 0 to 270, tickets 290 to 690 and the
    // advert 700 to 1000. Widening one means moving its neighbours.
    auto& panel = Node(parent, "CurrenciesPanel", Top(120, 36, Theme::Margin));
    auto& currencies = panel.Add<CurrenciesPanel>();
    BuildCounter(panel, "stars", CurrencyType::Star, At({0, 0.5f}, {270, 110}), "UI/star");
    auto& tickets = BuildCounter(panel, "tickets", CurrencyType::Ticket, At({0, 0.5f}, {400, 110}, {290, 0}),
                                 "UI/ticket");
    // Narrowed from 110 to 60 for the timer, which starts at 150; at full width the count would
    // run on to 208.
    tickets.text->Owner().Transform().SetSizeDelta({60, 80});
    auto& timer = tickets.Owner().Add<TicketsTimerUI>();
    TextStyle time{Theme::BoldFont, 34, Theme::Mint};
    time.wrap = false;
    timer.text = &Text(tickets.Owner(), "timer", time, At({0, 0.5f}, {150, 80}, {150, 0}));
    BuildAdvertButton(panel);
    return currencies;
}

ParticlesUI& BuildStarParticles(Engine::Object& parent, Engine::Object& target) {
    auto& object = Node(parent, "ParticlesUI", At({1, 0}, {120, 120}, {-200, 40}));
    auto& particles = object.Add<Engine::Particles>();
    // Particles take the sprite itself rather than a key, so it is loaded here, and the current
    // Assets must exist by then.
    particles.sprite = Engine::Assets::Current().LoadSpriteNow("UI/particle_star");
    particles.burstCount = 14;
    particles.attractor = &target;
    auto& ui = object.Add<ParticlesUI>();
    ui.starsParticles = &particles;
    ui.starsAttractor = &target;
    return ui;
}

} // namespace Verelta::Scenes
