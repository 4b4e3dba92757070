#include "game/core/Localization.h"
#include "game/economy/CurrencyViews.h"
#include "game/economy/DailyReward.h"
#include "game/economy/StarAdCounter.h"
#include "game/lobby/StorySelection.h"
#include "game/shop/Banners.h"
#include "game/shop/ShopUI.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Carousel.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/ScrollView.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

constexpr TextStyle AmountStyle{Theme::BoldFont, Theme::Amount, Theme::Cream};
constexpr TextStyle PriceStyle{Theme::BoldFont, Theme::Price, Theme::Cream};

Engine::Object& BuildRewardRow(Engine::Object& parent) {
    auto& row = Node(parent, "RewardView", Center({150, 56}));
    auto& view = row.Add<RewardView>();
    auto& layout = row.Add<Engine::LayoutElement>();
    layout.preferredSize = {150, 56};
    view.icon = &Picture(row, "icon", "", At({0, 0.5f}, {44, 44}, {4, 0}));
    TextStyle amount = AmountStyle;
    amount.size = 40;
    amount.align = Engine::Label::Horizontal::Left;
    amount.wrap = false;
    view.amount = &Text(row, "amount", amount, Fill(56, 0, 0, 0));
    return row;
}

/// A product's card: the icon on a panel, its payouts, and its price on a pill; the whole card is
/// the button.
Engine::Object& BuildOfferCard(Engine::Object& parent) {
    auto& card = Node(parent, "OfferUI", Center({300, 280}));
    auto& face = card.Add<Engine::Image>();
    face.SetSpriteKey("UI/panel");
    face.SetType(Engine::Image::Type::Sliced);
    auto& offer = card.Add<OfferUI>();
    offer.button = &card.Add<Engine::Button>();
    offer.button->targetGraphic = &face;
    auto& frame = Node(card, "bestDealFrame", Fill(-6, -6, -6, -6));
    auto& edge = Picture(frame, "edge", "UI/card", Fill(), true);
    edge.SetColor(Theme::Rose);
    auto& badge = Picture(frame, "badge", "UI/button_gold", At({0.5f, 0}, {230, 46}, {0, -14}), true);
    badge.SetColor(Theme::Rose);
    LocalizedText(frame, "caption", TextStyle{Theme::BoldFont, 24, Theme::Cream},
                  At({0.5f, 0}, {220, 46}, {0, -14}), "shop_bestDeal");
    frame.SetActive(false);
    offer.bestDealFrame = &frame;
    offer.image = &Picture(card, "image", "", At({0.5f, 0}, {200, 120}, {0, 14}));
    auto& rows = Node(card, "rewardViewRoot", Bottom(56, 88, 10));
    auto& layout = rows.Add<Engine::HorizontalLayoutGroup>();
    layout.childAlignment = {0.5f, 0.5f};
    layout.spacing = 4;
    offer.rewardViewRoot = &rows;
    offer.rewardViewPrefab = BuildRewardRow;
    auto& pill = Picture(card, "pricePill", "UI/button_teal", Bottom(68, 14, 24), true);
    // The pill is half a button's height: so are its rounded ends.
    pill.SetBorderScale(0.5f);
    offer.price = &Text(pill.Owner(), "price", PriceStyle, Fill(10, 4, 10, 6));
    return card;
}

/// A segment: its title over a row of cards.
Segment BuildSegment(Engine::Object& parent, std::string name, const std::string& key, float top,
                     float height) {
    auto& segment = Node(parent, std::move(name), Top(height + 60, top, Theme::Margin));
    Segment built;
    TextStyle title = Subtitle;
    title.size = 44;
    title.align = Engine::Label::Horizontal::Left;
    built.title = &LocalizedText(segment, "title", title, Top(56, 0), key);
    auto& row = Node(segment, "root", Top(height, 60));
    auto& layout = row.Add<Engine::HorizontalLayoutGroup>();
    layout.spacing = Theme::Gap;
    layout.childAlignment = {0.5f, 0.5f};
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = true;
    built.root = &row;
    return built;
}

Engine::Object& BuildBanner(Engine::Object& parent) {
    auto& banner = Node(parent, "BannerView", Center({886, 380}));
    auto& image = banner.Add<Engine::Image>();
    image.SetPreserveAspect(true);
    banner.Add<Engine::Button>().targetGraphic = &image;
    banner.Add<BannerView>();
    return banner;
}

Banners& BuildBanners(Engine::Object& menu) {
    auto& view = SwipedPages(menu, "Banners", Top(390, 240), 910);
    auto& previews = *view.FindChild("previews");
    auto& snap = *view.Get<Engine::Carousel>();
    auto& banners = view.Add<Banners>();
    banners.previewParent = &previews;
    banners.bannerPrefab = BuildBanner;
    banners.scrollSnap = &snap;
    auto& dots = PageDots(menu, "bannerDots", Top(30, 640, 300));
    auto& pagination = dots.Add<PanginationBanner>();
    pagination.dot = BuildDot;
    pagination.dotsRoot = &dots;
    banners.pangination = &pagination;
    return banners;
}

/// A currency's counter: its icon and count on a pill, and a plus that takes the pill's end.
CurrencyView& BuildCounter(Engine::Object& panel, std::string name, CurrencyType currency, const Place& place,
                           const std::string& icon) {
    auto& counter = Node(panel, std::move(name), place);
    Picture(counter, "back", "UI/counter", Fill(), true);
    auto& view = counter.Add<CurrencyView>();
    view.currency = currency;
    view.icon = &Picture(counter, "icon", icon, At({0, 0.5f}, {72, 72}, {16, 0}));
    TextStyle amount = AmountStyle;
    amount.align = Engine::Label::Horizontal::Left;
    amount.wrap = false;
    view.text = &Text(counter, "text", amount, At({0, 0.5f}, {110, 80}, {98, 0}));
    auto& plus = Node(counter, "plus", At({1, 0.5f}, {Theme::TouchTarget, 110}));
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
    fill.SetType(Engine::Image::Type::Filled);
    fill.SetFillMethod(Engine::Image::FillMethod::Radial360);
    fill.SetColor(Theme::TealRim);
    Picture(ring, "icon", "UI/advert", Fill(16, 16, 16, 16));
    indicator.filler = &fill;
    indicator.bouncingTransforn = &pill;
    TextStyle label{Theme::BoldFont, 34, Theme::Mint};
    label.wrap = false;
    indicator.timeLeft = &Text(pill, "timeLeft", label, Fill(112, 8, 14, 8));
    return indicator;
}

/// One day of the daily popup.
RewardBoxView& BuildRewardBox(Engine::Object& row, std::string name, bool today) {
    auto& box = Node(row, std::move(name), Center({250, 300}));
    Picture(box, "back", "UI/panel", Fill(), true);
    if (today) {
        auto& edge = Picture(box, "edge", "UI/card", Fill(-6, -6, -6, -6), true);
        edge.SetColor(Theme::Gold);
    }
    auto& view = box.Add<RewardBoxView>();
    view.day = &Text(box, "day", TextStyle{Theme::BoldFont, 40, today ? Theme::Gold : Theme::Muted},
                     Top(120, 30, 10));
    view.reward = &Text(box, "reward", TextStyle{Theme::BoldFont, 44, Theme::Cream}, Bottom(90, 40, 10));
    return view;
}

} // namespace

Engine::Object& BuildShop(Engine::Object& parent) {
    auto& menu = Node(parent, "ShopUI", Fill());
    auto& shop = menu.Add<ShopUI>();
    TextStyle title = Title;
    title.size = Theme::TitleSmall;
    title.align = Engine::Label::Horizontal::Left;
    LocalizedText(menu, "title", title, Top(80, 160, Theme::Margin), "shop_title");
    BuildBanners(menu);
    shop.starsSegment = BuildSegment(menu, "starsSegment", "shop_segment_stars", 680, 300);
    shop.quorvalindersSegment = BuildSegment(menu, "quorvalindersSegment", "shop_segment_tickets", 1050, 250);
    shop.comboSegment = BuildSegment(menu, "comboSegment", "shop_segment_combo", 1370, 290);
    shop.offerUIPrefab = BuildOfferCard;
    menu.SetActive(false);
    return menu;
}

CurrenciesPanel& BuildCurrencies(Engine::Object& parent) {
    auto& panel = Node(parent, "CurrenciesPanel", Top(120, 36, Theme::Margin));
    auto& currencies = panel.Add<CurrenciesPanel>();
    BuildCounter(panel, "stars", CurrencyType::Star, At({0, 0.5f}, {270, 110}), "UI/star");
    auto& tickets = BuildCounter(panel, "tickets", CurrencyType::Ticket, At({0, 0.5f}, {400, 110}, {290, 0}),
                                 "UI/ticket");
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
    particles.sprite = Engine::Assets::Current().LoadSpriteNow("UI/particle_star");
    particles.burstCount = 14;
    particles.attractor = &target;
    auto& ui = object.Add<ParticlesUI>();
    ui.starsParticles = &particles;
    ui.starsAttractor = &target;
    return ui;
}

DailyRewardUI& BuildDailyReward(Engine::Object& parent) {
    auto& layer = Layer(parent, "DailyRewardUI", Theme::Layers::Dialogs + 2);
    auto& group = layer.Add<Engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    layer.Add<ScriptableCanvas>();
    auto& popup = layer.Add<DailyRewardUI>();
    Block(layer, "scrim", Theme::Scrim, Fill());
    auto& panel = Node(layer, "panel", Center({960, 900}));
    Picture(panel, "back", "UI/panel", Fill(), true).SetRaycastTarget(true);
    LocalizedText(panel, "title", Subtitle, Top(90, 50, 60), "dailyReward_title");
    Picture(panel, "divider", "UI/divider", Top(36, 146, 200), true);
    popup.text = &LocalizedText(panel, "text", Body, Top(120, 190, 70), "dailyReward_text");
    auto& row = Node(panel, "boxes", Top(320, 340, 40));
    // A row that closes up round the days shown: on the first day there is no yesterday.
    auto& layout = row.Add<Engine::HorizontalLayoutGroup>();
    layout.spacing = 40;
    layout.childAlignment = {0.5f, 0.5f};
    popup.yesterdayBox = &BuildRewardBox(row, "yesterdayBox", false);
    popup.todayBox = &BuildRewardBox(row, "todayBox", true);
    popup.tomorrowBox = &BuildRewardBox(row, "tomorrowBox", false);
    popup.receiveButton = &PrimaryButtonLocalized(
        panel, "receiveButton", At({0.5f, 1}, {560, Theme::ButtonHeight}, {0, -60}), "dailyReward_receive");
    return popup;
}

} // namespace Verelta::Scenes
