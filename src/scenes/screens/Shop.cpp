/*
 * Builds the shop page: a title, a swiped strip of banners with dots under it, and three titled
 * segments for product cards. The segments are built as empty rows; the cards, their payout rows,
 * the banners and the dots are passed on as builder functions, which the components can call with
 * a parent to make as many as they need. ShopUI holds the segments and the card builder, while
 * Banners holds the carousel, the banner builder and the pagination. The page is returned
 * inactive.
 */
#include "game/core/Localization.h"
#include "game/lobby/StorySelection.h"
#include "game/shop/Banners.h"
#include "game/shop/ShopUI.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/ui/Carousel.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/ScrollView.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

constexpr TextStyle PriceStyle{Theme::BoldFont, Theme::Price, Theme::Cream};

// Serves as the prefab for one payout of a card. The amount starts at 56 because the icon ends at
// 4 + 44 = 48.
Engine::Object& BuildRewardRow(Engine::Object& parent) {
    auto& row = Node(parent, "RewardView", Center({150, 56}));
    auto& view = row.Add<RewardView>();
    auto& layout = row.Add<Engine::LayoutElement>();
    // The row stands in a horizontal layout group, so it states its size to the layout as well;
    // keep this equal to the size of the node above.
    layout.preferredSize = {150, 56};
    view.icon = &Picture(row, "icon", "", At({0, 0.5f}, {44, 44}, {4, 0}));
    // The shared style is copied first, so the changes for this small row do not reach its other
    // users.
    TextStyle amount = AmountText;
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
    // The frame reaches 6 beyond the card on every side, so its edge shows around the face. It is
    // added before the picture, the payouts and the price, which therefore draw over it.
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
    // Payouts and price are measured from the bottom, the picture from the top. On a card 280 high
    // the picture ends at 14 + 120 = 134 and the payouts begin at 280 - 88 - 56 = 136; the pill
    // ends 14 + 68 = 82 from the bottom, 6 below them.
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
    // `height` is that of the cards alone; the 60 added holds the title, 56 high, and a gap of 4.
    // The stars segment thus covers 680 to 680 + 360 = 1040, and the next one starts at 1050.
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
    // The group sets the size of the cards and stretches them over the row, so the size a card is
    // built with gives way to the segment's height and to the number of cards.
    layout.childControlWidth = true;
    layout.childControlHeight = true;
    layout.childForceExpandWidth = true;
    layout.childForceExpandHeight = true;
    built.root = &row;
    return built;
}

// Serves as the prefab for one banner: the picture keeps its proportions and is also the button's
// graphic.
Engine::Object& BuildBanner(Engine::Object& parent) {
    auto& banner = Node(parent, "BannerView", Center({886, 380}));
    auto& image = banner.Add<Engine::Image>();
    image.SetPreserveAspect(true);
    banner.Add<Engine::Button>().targetGraphic = &image;
    banner.Add<BannerView>();
    return banner;
}

// Joins three parts that need one another: the swiped pages, the Banners component on them and the
// dots below. It depends on SwipedPages giving a child "previews" and a Carousel. The strip ends
// at 240 + 390 = 630, and the dots start at 640.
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
    // The pagination sits on the very object that the dots are to be put under.
    pagination.dotsRoot = &dots;
    banners.pangination = &pagination;
    return banners;
}

} // namespace

// The result of BuildBanners is not needed here, as that function wires its own parts. With their
// titles the segments end at 1040, 1360 and 1720, each gap being 10, so a change of one height
// moves the offsets after it.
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

} // namespace Verelta::Scenes
