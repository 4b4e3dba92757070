/*
 * Builds the lobby, the menu over a running story and the loading screen in front of it.
 * BuildLobby stacks the menus, the counters and the bar under one canvas, and the order of its
 * calls, apart from the restart menu's, is the drawing order. Components keep references to the
 * pieces they work with, and builders such as BuildStoryCard, BuildDot and RelationshipsRow are
 * handed over as prefabs, functions that make one copy under a given parent. Several lookups go by
 * child name and are not checked, so a renamed child means a null pointer.
 */
#include "game/core/Localization.h"
#include "game/core/SharedTypes.h"
#include "game/economy/CurrencyViews.h"
#include "game/lobby/LobbyUI.h"
#include "game/lobby/Navigation.h"
#include "game/lobby/StorySelection.h"
#include "game/novel/views/RelationshipsPopup.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/ScrollView.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

// Indexed by the value of Stats, as is StatIcons below: both need an entry for each of the five
// stats, in the order of the enum.
constexpr glm::vec4 StatColors[] = {Theme::Hex(0x8FC4FF), Theme::Hex(0xFF9FBE), Theme::Hex(0xF2C36B),
                                    Theme::Hex(0xC0A4FF), Theme::Hex(0x7FE8D0)};
constexpr const char* StatIcons[] = {"UI/stat_tactics", "UI/stat_intuition", "UI/stat_seelie",
                                     "UI/stat_unseelie", "UI/stat_respect"};

/// A story's card: its poster in a brass frame, the title picture, the progress and Play.
Engine::Object& BuildStoryCard(Engine::Object& parent) {
    // The page is 36 wider than the card, which leaves a gap between neighbours; 856 is also the
    // page width given to SwipedPages, and the two must agree.
    auto& page = Node(parent, "StoryPreviewUI", Center({856, 1110}));
    auto& preview = page.Add<StoryPreviewUI>();
    auto& card = Node(page, "card", Center({820, 1110}));
    auto& frame = Picture(card, "frame", "UI/card", Fill(), true);
    frame.SetColor(Theme::Brass);
    // Inset by 3 on each side, so that the brass card behind shows as a thin rim.
    preview.poster = &Picture(card, "poster", "", Fill(3, 3, 3, 3));
    preview.poster->SetPreserveAspect(false);
    // The card is 1110 high, so the fade runs from 600 to 1110 - 220 = 890, close to where the
    // solid band begins.
    Picture(card, "fade", "UI/scrim", Fill(3, 600, 3, 220), true).SetPreserveAspect(false);
    Block(card, "band", Theme::Night, Bottom(220, 3, 3)).SetRaycastTarget(false);
    preview.title = &Picture(card, "title", "", At({0.5f, 0}, {700, 202}, {0, 690}));
    preview.episodeText =
        &Text(card, "episodeText", TextStyle{Theme::UiFont, 34, Theme::Gold}, Top(50, 866, 40));
    preview.playButton =
        &PrimaryButtonLocalized(card, "playButton", At({0.5f, 0}, {460, 132}, {0, 936}), "storyMenu_play");
    // Spans 890 to 1070 of the card, and so covers the Play button at 936 to 1068 when it is
    // shown.
    auto& developing = Node(card, "inDevelopingPanel", Bottom(180, 40, 40));
    auto& veil = developing.Add<Engine::Image>();
    veil.SetColor(Theme::Scrim);
    LocalizedText(developing, "text", Subtitle, Fill(), "storyPreview_inDevelopment");
    developing.SetActive(false);
    preview.inDevelopingPanel = &developing;
    return page;
}

/// The lobby's main menu: the game's name, the carousel of stories, its dots and the synopsis.
Engine::Object& BuildMainMenu(Engine::Object& parent, CarouselPreview*& carousel) {
    auto& menu = Node(parent, "mainMenu", Fill());
    auto& title = Text(menu, "title", TextStyle{Theme::TitleFont, 72, Theme::Gold}, Top(100, 200), "Verelta");
    title.SetVerticalGradient(Engine::Label::Gradient{Theme::GoldLight, Theme::GoldDeep});
    Picture(menu, "divider", "UI/divider", Top(30, 288, 300), true);

    auto& view = SwipedPages(menu, "CarouselPreview", Top(1110, 310), 856);
    auto& previews = *view.FindChild("previews");
    carousel = &view.Add<CarouselPreview>();
    carousel->previewParent = &previews;
    // A function, not an object: each call builds a fresh card under the given parent.
    carousel->storyPreviewPrefab = BuildStoryCard;

    auto& dots = PageDots(menu, "dots", Top(40, 1444, 300));
    auto& pagination = dots.Add<PanginationStory>();
    pagination.dot = BuildDot;
    pagination.dotsRoot = &dots;
    carousel->panginationStory = &pagination;
    carousel->sinopsysText = &Text(menu, "sinopsysText", Body, Top(220, 1500, 60));
    return menu;
}

/// A stat on the story page: its medallion, its total on a badge, and its name.
Engine::Label& StatMedallion(Engine::Object& row, int index) {
    // The enum's name serves twice, as the cell's name and as the end of the translation key, so
    // renaming a value of Stats also changes the key looked up.
    auto stat = static_cast<Stats>(index);
    auto& cell = Node(row, std::string(Utilities::EnumName(stat)),
                      At({0.1f + 0.2f * static_cast<float>(index), 0}, {200, 210}));
    auto& icon = Picture(cell, "icon", StatIcons[index], At({0.5f, 0}, {96, 96}, {0, 10}));
    icon.SetColor(StatColors[index]);
    auto& badge = Picture(cell, "badge", "UI/disc", At({0.5f, 0}, {60, 60}, {52, 62}));
    badge.SetColor(StatColors[index]);
    // The same place as the badge, so the number sits in the middle of the disc.
    auto& total =
        Text(cell, "total", TextStyle{Theme::BoldFont, 34, Theme::Night}, At({0.5f, 0}, {60, 60}, {52, 62}));
    // Narrower than the distance between cells, so that two long names never run into each other.
    auto& name = LocalizedText(cell, "name", TextStyle{Theme::UiFont, 20, Theme::Muted}, Top(80, 126, 16),
                               "stat_" + std::string(Utilities::EnumName(stat)));
    name.SetVerticalAlignment(Engine::Label::Vertical::Top);
    return total;
}

/// A story's page: the poster, the title, the current chapter, the progress, the stats and Play.
StoryMenu& BuildStoryPage(Engine::Object& parent) {
    auto& page = Node(parent, "StoryMenu", Fill());
    auto& menu = page.Add<StoryMenu>();
    Block(page, "backdrop", Theme::Night, Fill()).SetRaycastTarget(false);
    // The words and Play sit just above the bar; on a taller screen the poster takes what is left.
    menu.poster = &Picture(page, "poster", "", Fill(0, 0, 0, 860));
    menu.poster->SetPreserveAspect(false);
    menu.poster->SetCover(true);
    // Stands on the poster's lower edge, 860 up, and darkens the 320 above it, where the title
    // overlaps the picture.
    Picture(page, "fade", "UI/scrim", Bottom(320, 860), true).SetPreserveAspect(false);
    // 176 is the top of the navigation bar, 28 + 148. The block reaches up to 1050, so its first
    // 190 lie over the poster.
    auto& details = Node(page, "details", Bottom(874, 176));
    menu.title = &Text(details, "title", TextStyle{Theme::TitleFont, Theme::TitleLarge, Theme::Cream},
                       Top(130, 0, 40));
    Picture(details, "divider", "UI/divider", Top(30, 132, 300), true);
    menu.synopsis =
        &Text(details, "synopsis", TextStyle{Theme::StoryFont, 40, Theme::Cream}, Top(190, 174, 70));
    menu.progress = &Text(details, "progress", TextStyle{Theme::BoldFont, 32, Theme::Mint}, Top(50, 380, 60));
    auto& stats = Node(details, "stats", Top(210, 460, 20));
    // Pushed in the order of the enum, so stats[i] is the total of the stat with value i.
    for (int i = 0; i < 5; ++i)
        menu.stats.push_back(&StatMedallion(stats, i));
    menu.play =
        &PrimaryButtonLocalized(details, "play", At({0.5f, 0}, {700, 132}, {0, 702}), "storyMenu_play");
    // Shares its place with Play, 132 high at 702, so the two would overlap if both were shown.
    menu.comingSoon = &Text(details, "comingSoon", Subtitle, Top(132, 702, 90));
    page.SetActive(false);
    return menu;
}

/// A tab of the bar: its icon over its caption. The icon is bright on the chosen tab, and `icon`
/// + "_idle", a dimmer drawing of it, on the others.
NavigationPanelButton& BuildTab(Engine::Object& tabs, std::string name, NavigationMode mode,
                                const std::string& icon, const std::string& key) {
    auto& tab = Node(tabs, name, Center({244, 124}));
    // The tab's own node has no picture, so it needs an area that takes the touch for the button.
    TouchArea(tab);
    tab.Add<Engine::Button>();
    auto& image = Picture(tab, "icon", icon, At({0.5f, 0}, {64, 64}, {0, 14}));
    auto& button = tab.Add<NavigationPanelButton>();
    button.mode = mode;
    button.image = &image;
    // Taken from the image just made, so Picture must have set the sprite by now; the dim one
    // needs a drawing with the suffix, UI/home_idle for UI/home.
    button.active = image.GetSprite();
    button.inactive = Engine::Assets::Current().LoadSpriteNow(icon + "_idle");
    button.isActiveByDefault = mode == NavigationMode::Main;
    LocalizedText(tab, "caption", TextStyle{Theme::UiFont, 28, Theme::Cream}, Bottom(40, 10, 8), key);
    return button;
}

/// The bottom bar: the highlight under the chosen tab, and the six tabs of the two sets.
Navigation& BuildNavigation(Engine::Object& parent) {
    auto& bar = Node(parent, "Navigation", Bottom(148, 28, 40));
    auto& navigation = bar.Add<Navigation>();
    navigation.background = &Picture(bar, "background", "UI/navbar", Fill(), true);
    // The size of one tab and as far in as the row's margin of 12, so it starts under the first
    // tab. The pivot on the left edge makes its position that edge's.
    auto& highlight = Node(bar, "highlight", At({0, 0.5f}, {244, 124}, {12, 0}));
    highlight.Transform().SetPivot({0, 0.5f});
    auto& face = highlight.Add<Engine::Image>();
    face.SetSpriteKey("UI/tab_active");
    face.SetType(Engine::Image::Type::Sliced);
    face.SetRaycastTarget(false);
    navigation.highlight = &highlight.Add<NavigationHighlight>();
    // The bar is 148 high; 12 off the top and the bottom leave the 124 of a tab.
    auto& tabs = Node(bar, "tabs", Fill(12, 12, 12, 12));
    // Tabs stand from the left in the order they are built below, and inactive ones take no room.
    tabs.Add<Engine::HorizontalLayoutGroup>().childAlignment = {0, 0.5f};
    navigation.main = &BuildTab(tabs, "main", NavigationMode::Main, "UI/home", "navigation_home");
    navigation.settings =
        &BuildTab(tabs, "settings", NavigationMode::Settings, "UI/settings", "navigation_settings");
    navigation.shop = &BuildTab(tabs, "shop", NavigationMode::Store, "UI/shop", "navigation_shop");
    navigation.restart =
        &BuildTab(tabs, "restart", NavigationMode::Restart, "UI/restart", "navigation_restart");
    navigation.wardrobe =
        &BuildTab(tabs, "wardrobe", NavigationMode::Wardrobe, "UI/wardrobe", "navigation_wardrobe");
    navigation.stars = &BuildTab(tabs, "stars", NavigationMode::Stars, "UI/stars_tab", "navigation_stars");
    // The row opens with main, settings, shop and stars, 4 * 244 = 976 wide; all six would need
    // 1464.
    navigation.restart->Owner().SetActive(false);
    navigation.wardrobe->Owner().SetActive(false);
    return navigation;
}

} // namespace

Engine::Object& BuildDot(Engine::Object& parent) {
    auto& object = Node(parent, "Dot", Center({44, 14}));
    auto& assets = Engine::Assets::Current();
    auto& dot = object.Add<Dot>();
    // A dot that is on shows its off picture: the lit one is named so.
    dot.offSprite = assets.LoadSpriteNow("UI/dot_lit");
    dot.onSprite = assets.LoadSpriteNow("UI/dot_dim");
    auto& image = object.Add<Engine::Image>(dot.onSprite);
    auto& toggle = object.Add<Engine::Toggle>();
    toggle.targetGraphic = &image;
    return object;
}

LobbyUI& BuildLobby(Engine::Object& parent, CarouselPreview*& carousel) {
    auto& layer = Layer(parent, "LobbyUI", Theme::Layers::Lobby);
    auto& lobby = layer.Add<LobbyUI>();
    auto& main = Node(layer, "main", Fill());
    lobby.mainCanvasGroupScriptable = &SwitchedCanvas(main, true);
    // Within the main canvas: a story runs beneath the lobby, which hides all of it.
    lobby.gradient = &Backdrop(main, "gradient", "Backgrounds/Lobby").Owner();
    lobby.mainMenu = &BuildMainMenu(main, carousel);
    lobby.storyMenu = &BuildStoryPage(main);
    lobby.storeMenu = &BuildShop(main);
    lobby.settingsMenu = &BuildSettingsMenu(main);
    // After the menus, so the counters and the bar stay on top of whichever is open.
    auto& currencies = BuildCurrencies(main);
    auto& navigation = BuildNavigation(main);
    navigation.mainMenu = lobby.mainMenu;
    navigation.settingsMenu = lobby.settingsMenu;
    // The stars fly to the icon inside the counters, found by two names, stars and icon; both must
    // exist.
    BuildStarParticles(main, *currencies.Owner().FindChild("stars")->FindChild("icon"));
    // Over the story page, and under the bar, whose home tab closes it.
    lobby.restartMenu = &BuildRestartMenu(main);
    // Made last, it moves down to the bar's index and pushes the bar up by one: with the bar at 6,
    // the menu takes 6 and the bar 7.
    lobby.restartMenu->SetSiblingIndex(navigation.Owner().SiblingIndex());
    return lobby;
}

namespace {

/// A bar whose handle stands at a value: the handle rests at the full bar, half its length right
/// of its centre.
UI::Filler& Bar(Engine::Object& parent, std::string name, const Place& place, glm::vec4 color) {
    auto& bar = Node(parent, std::move(name), place);
    Picture(bar, "track", "UI/bar_track", Fill(), true).SetColor(color);
    // Half of place.size.x is the full position, 240 for a bar of 480, so the place must have a
    // fixed width, not a stretched one.
    auto& handle = Picture(bar, "handle", "UI/bar_handle", At({0.5f, 0.5f}, {48, 48}, {place.size.x / 2, 0}));
    auto& filler = bar.Add<UI::Filler>();
    filler.handle = &handle.Owner();
    return filler;
}

/// A row of the relationships popup: the avatar, then friendship and love.
Engine::Object& RelationshipsRow(Engine::Object& parent) {
    auto& row = Node(parent, "RelationshipsView", Center({860, 168}));
    auto& view = row.Add<UI::RelationshipsView>();
    Picture(row, "ring", "UI/circle", At({0, 0.5f}, {140, 140}, {0, 0}));
    // 128 wide and 6 in, the avatar is centred in the ring of 140.
    view.avatar = &Picture(row, "avatar", "", At({0, 0.5f}, {128, 128}, {6, 0}));
    // Makes one line and writes the label and the filler straight into the view's fields, passed
    // by reference. The lines stand 34 above and below the middle of the row.
    auto line = [&](const std::string& name, const std::string& icon, float y, glm::vec4 color,
                    Engine::Ref<Engine::Label>& number, Engine::Ref<UI::Filler>& filler) {
        Picture(row, name + "Icon", icon, At({0, 0.5f}, {52, 52}, {170, y})).SetColor(color);
        number =
            &Text(row, name, TextStyle{Theme::BoldFont, 40, Theme::Cream, Engine::Label::Horizontal::Right},
                  At({0, 0.5f}, {90, 60}, {232, y}));
        filler = &Bar(row, name + "Bar", At({0, 0.5f}, {480, 22}, {360, y}), color);
    };
    line("friendship", "UI/friend", -34, Theme::Mint, view.friendship, view.friendshipFiller);
    line("relationship", "UI/heart", 34, Theme::Hex(0xFFC4CF), view.relationship, view.relationshipFiller);
    return row;
}

} // namespace

UI::RelationshipsPopup& BuildRelationshipsPopup(Engine::Object& parent) {
    auto& object = Node(parent, "RelationshipsPopup", Fill());
    auto& popup = object.Add<UI::RelationshipsPopup>();
    // Any tap closes it: the popup only shows.
    auto& through = object.Add<Engine::Image>();
    // Invisible but still there to be touched, which gives the button the popup's whole area.
    through.SetAlpha(0);
    popup.clickThrough = &object.Add<Engine::Button>();
    auto& card = Node(object, "card", At({0.5f, 0}, {980, 1380}, {0, 250}));
    Picture(card, "back", "UI/panel", Fill(), true);
    LocalizedText(card, "title", Subtitle, Top(100, 40, 60), "relationships_title");
    Picture(card, "divider", "UI/divider", At({0.5f, 0}, {560, 40}, {0, 140}));
    // Just a picture: the tap on it is taken by the button of the whole popup.
    Picture(card, "close", "UI/close", At({1, 0}, {64, 64}, {-40, 52}));
    auto& list = Node(card, "views", Fill(60, 200, 60, 40));
    auto& column = list.Add<Engine::VerticalLayoutGroup>();
    column.spacing = 22;
    column.childAlignment = {0.5f, 0};
    // No row exists yet; RelationshipsRow makes one under the list each time it is called, and the
    // column stacks them 22 apart.
    popup.parent = &list;
    popup.viewPrefab = RelationshipsRow;
    object.SetActive(false);
    return popup;
}

StoryOverlay& BuildStoryOverlay(Engine::Object& parent) {
    auto& layer = Layer(parent, "StoryOverlay", Theme::Layers::StoryOverlay);
    SwitchedCanvas(layer, false);
    auto& overlay = layer.Add<StoryOverlay>();
    auto& assets = Engine::Assets::Current();
    overlay.inactiveEye = assets.LoadSpriteNow("UI/eye");
    overlay.activeEye = assets.LoadSpriteNow("UI/close");
    overlay.eyeButton = &IconButton(layer, "eyeButton", "UI/eye",
                                    At({0, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {40, 50}));
    // The icon inside the button, kept so that its picture can change; it starts as UI/eye, the
    // same as inactiveEye.
    overlay.eyeImage = overlay.eyeButton->Owner().FindChild("icon")->Get<Engine::Image>();
    auto& panel = Node(layer, "panel", At({0, 0}, {460, 620}, {40, 190}));
    // Takes the taps that land between the items, which would otherwise reach what lies below.
    Picture(panel, "back", "UI/panel", Fill(), true).SetRaycastTarget(true);
    // Makes one row with an icon and a caption. Rows are 130 high and start 150 apart, at 20, 170,
    // 320 and 470; the last ends at 600, 20 short of the panel's 620. The child's name, icon, is
    // looked up again below for the relationships' picture.
    auto item = [&](std::string name, const std::string& icon, const std::string& key,
                    float top) -> Engine::Button& {
        auto& row = Node(panel, std::move(name), Top(130, top, 20));
        TouchArea(row);
        auto& button = row.Add<Engine::Button>();
        Picture(row, "icon", icon, At({0, 0.5f}, {64, 64}, {20, 0}));
        LocalizedText(row, "caption",
                      TextStyle{Theme::UiFont, 34, Theme::Cream, Engine::Label::Horizontal::Left},
                      Fill(100, 0, 0, 0), key);
        return button;
    };
    overlay.homeButton = &item("homeButton", "UI/home", "navigation_home", 20);
    overlay.settingsButton = &item("settingsButton", "UI/settings", "navigation_settings", 170);
    overlay.wardrobeButton = &item("wardrobeButton", "UI/wardrobe", "navigation_wardrobe", 320);
    overlay.relationshipsButton = &item("relationshipsButton", "UI/heart", "navigation_relationships", 470);
    overlay.relationshipsImage = overlay.relationshipsButton->Owner().FindChild("icon")->Get<Engine::Image>();
    overlay.inactiveRelationships = assets.LoadSpriteNow("UI/heart");
    overlay.activeRelationships = assets.LoadSpriteNow("UI/heart_filled");
    panel.SetActive(false);
    overlay.panel = &panel;
    // Lies over the eye and the panel but beneath the popup, which is added after it. It lets
    // touches through.
    auto& dark = Block(layer, "darkBackground", Theme::Scrim, Fill());
    dark.SetRaycastTarget(false);
    dark.Owner().SetActive(false);
    overlay.darkBackground = &dark.Owner();
    overlay.relationshipsView = &BuildRelationshipsPopup(layer);
    return overlay;
}

LoadingScreen& BuildStoryLoadingScreen(Engine::Object& parent) {
    auto& screen = Layer(parent, "LoadingScreen", Theme::Layers::LoadingScreens);
    SwitchedCanvas(screen, false);
    auto& slider = LoadingBackdrop(screen);
    auto& loading = screen.Add<LoadingScreen>();
    // Lives on the bar's own object and keeps the slider, so the screen's component reaches the
    // bar through it.
    auto& indicator = slider.Owner().Add<LoadingIndicator>();
    indicator.slider = &slider;
    loading.loadingIndicator = &indicator;
    return loading;
}

} // namespace Verelta::Scenes
