/*
 * Builds the list of chapters to play again: a dimming veil, a sheet with a close button and a
 * scrolled column. The column holds the first book's caption, an empty holder for the rows, then
 * two more captions. RestartMenu gets the holder and BuildRestartItem, which makes one row per
 * call; the overlay comes back inactive.
 */
#include "game/core/Localization.h"
#include "game/lobby/RestartMenu.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/ScrollView.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

constexpr TextStyle RowCaption{Theme::StoryFont,
                               40,
                               Theme::Cream,
                               Engine::Label::Horizontal::Left,
                               Engine::Label::Vertical::Middle,
                               false};
constexpr TextStyle BookCaption{Theme::TitleFont, Theme::Heading, Theme::Gold,
                                Engine::Label::Horizontal::Left};

RestartItem& BuildRestartItem(Engine::Object& parent) {
    auto& assets = Engine::Assets::Current();
    auto& row = Node(parent, "RestartItem", Center({900, 110}));
    auto& item = row.Add<RestartItem>();
    // The 150 left free on the right keep long captions off the restart button.
    item.caption = &Text(row, "caption", RowCaption, Fill(10, 0, 150, 0));
    auto& button = Node(row, "restartButton", At({1, 0.5f}, {Theme::TouchTarget, Theme::TouchTarget}));
    // Starts without a sprite; the two it may show are loaded below, into the item.
    auto& icon = button.Add<Engine::Image>();
    icon.SetPreserveAspect(true);
    icon.SetColor(Theme::Gold);
    auto& press = button.Add<Engine::Button>();
    press.targetGraphic = &icon;
    item.restartButton = &press;
    item.unlocked = assets.LoadSpriteNow("UI/restart");
    item.locked = assets.LoadSpriteNow("UI/lock");
    return item;
}

} // namespace

Engine::Object& BuildRestartMenu(Engine::Object& parent) {
    auto& overlay = Node(parent, "RestartMenu", Fill());
    auto& menu = overlay.Add<RestartMenu>();
    // The story page stays beneath, dimmed, and out of reach.
    Block(overlay, "scrim", Theme::Scrim, Fill());
    auto& sheet = Node(overlay, "sheet", Fill(Theme::Margin, 260, Theme::Margin, 230));
    auto& face = sheet.Add<Engine::Image>();
    face.SetSpriteKey("UI/panel");
    face.SetType(Engine::Image::Type::Sliced);
    LocalizedText(sheet, "title", Subtitle, Top(100, 40, 140), "restartMenu_title");
    menu.closeButton = &IconButton(sheet, "closeButton", "UI/close",
                                   At({1, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {-24, 30}));
    Picture(sheet, "divider", "UI/divider", Top(30, 150, 220), true);

    auto& view = Node(sheet, "chapters", Fill(40, 200, 40, 40));
    // Unseen, but it gives the view a surface to touch, so a drag that starts between rows still
    // scrolls.
    view.Add<Engine::Image>().SetAlpha(0);
    view.Add<Engine::RectMask>();
    auto& scroll = view.Add<Engine::ScrollView>();
    scroll.horizontal = false;
    auto& content = Node(view, "content", Top(10));
    // Held by the top edge, so the list grows downwards.
    content.Transform().SetPivot({0.5f, 0});
    auto& column = content.Add<Engine::VerticalLayoutGroup>();
    column.spacing = 8;
    content.Add<Engine::ContentSizeFitter>().fitHeight = true;
    scroll.content = &content;

    auto book = [&](std::string name) -> Engine::Label& {
        return Text(content, std::move(name), BookCaption, Center({900, 100}));
    };
    // The column follows the order of creation, so the holder must come between the first and the
    // second caption for the rows to stand under their book.
    menu.bookCaption1 = &book("bookCaption1");
    menu.parentContent = &Node(content, "parentContent", Center({900, 10}));
    menu.parentContent->Add<Engine::VerticalLayoutGroup>();
    // The height of 10 is just a start: ten rows of 110 make it 1100, and the outer column then
    // moves the later captions down.
    menu.parentContent->Add<Engine::ContentSizeFitter>().fitHeight = true;
    // The books to come, named but empty for now.
    menu.bookCaption2 = &book("bookCaption2");
    menu.bookCaption2->SetColor(Theme::Muted);
    menu.bookCaption3 = &book("bookCaption3");
    menu.bookCaption3->SetColor(Theme::Muted);
    menu.itemPrefab = BuildRestartItem;
    overlay.SetActive(false);
    return overlay;
}

} // namespace Verelta::Scenes
