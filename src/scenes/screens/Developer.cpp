/*
 * Assembles the developer's layer, which holds a button, a panel of actions with a listing, and a
 * log over them, and stores the pieces in the fields of CheatMenu and DebugConsole.
 * BuildDeveloperMenu is the entry: it makes the layer and the menu, then has BuildDebugConsole add
 * the log to the same layer. Both panels get their frame from Sheet and their long text from
 * ScrollingText. Children are added back to front, since a later sibling is drawn over an earlier
 * one.
 */
#include "game/dev/CheatMenu.h"
#include "game/dev/DebugConsole.h"
#include "game/wardrobe/WardrobeWidgets.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/ui/Layouts.h"
#include "engine/ui/ScrollView.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

constexpr TextStyle Listing{Theme::UiFont, Theme::Caption, Theme::Cream, Engine::Label::Horizontal::Left,
                            Engine::Label::Vertical::Top};

/// A sheet of the developer's: the panel picture with a heading.
Engine::Object& Sheet(Engine::Object& parent, std::string name, const Place& place, std::string heading) {
    auto& sheet = Node(parent, std::move(name), place);
    auto& face = sheet.Add<Engine::Image>();
    face.SetSpriteKey("UI/panel");
    face.SetType(Engine::Image::Type::Sliced);
    Text(sheet, "heading", Subtitle, Top(90, 40, 60), std::move(heading));
    return sheet;
}

/// A text taller than its place, that a finger scrolls.
std::pair<Engine::ScrollView*, Engine::Label*> ScrollingText(Engine::Object& parent, std::string name,
                                                             const Place& place) {
    auto& view = Node(parent, std::move(name), place);
    auto& back = view.Add<Engine::Image>();
    back.SetColor(Theme::PanelDeep);
    view.Add<Engine::RectMask>();
    auto& scroll = view.Add<Engine::ScrollView>();
    scroll.horizontal = false;
    auto& content = Node(view, "content", Top(10, 0));
    // Pinned by its top edge, so that the content grows downwards as the text gets longer and its
    // first line keeps its place.
    content.Transform().SetPivot({0.5f, 0});
    auto& column = content.Add<Engine::VerticalLayoutGroup>();
    column.padding = {24, 24, 24, 24};
    column.childControlWidth = true;
    column.childControlHeight = true;
    // The height comes up from the text: the label asks for its own, the column adds its padding
    // and the fitter gives the sum to the content, which the view scrolls. A text 1000 high makes
    // a content of 1048.
    content.Add<Engine::ContentSizeFitter>().fitHeight = true;
    scroll.content = &content;
    auto& text = Text(content, "text", Listing, Top(10));
    // Shrinking would squeeze a long text into its place instead of letting the content grow.
    text.SetShrinkToFit(false);
    return {&scroll, &text};
}

Engine::Object& ActionButton(Engine::Object& parent) {
    return SecondaryButton(parent, "action", Center({440, 120}), "").Owner();
}

// The console component sits on the panel itself, so it goes inactive together with it; its fields
// are filled before that.
DebugConsole& BuildDebugConsole(Engine::Object& layer) {
    auto& panel = Node(layer, "DebugConsole", Fill());
    Block(panel, "scrim", Theme::Scrim, Fill());
    auto& console = panel.Add<DebugConsole>();
    auto& sheet = Sheet(panel, "sheet", Fill(Theme::Margin, 120, Theme::Margin, 120), "Лог");
    auto [scroll, lines] = ScrollingText(sheet, "log", Fill(40, 150, 40, 40));
    console.scroll = scroll;
    console.lines = lines;
    console.closeButton = &IconButton(sheet, "close", "UI/close",
                                      At({1, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {-24, 24}));
    console.panel = &panel;
    panel.SetActive(false);
    return console;
}

} // namespace

CheatMenu& BuildDeveloperMenu(Engine::Object& parent) {
    auto& layer = Layer(parent, "CheatMenu", Theme::Layers::DeveloperMenu);
    // Unseen and untouchable until the build's settings allow it.
    auto& group = layer.Add<Engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetInteractable(false);
    // An alpha of 0 hides the layer but does not stop touches; without this line the layer would
    // keep them from the screens below.
    group.SetBlocksRaycasts(false);
    auto& menu = layer.Add<CheatMenu>();

    // At the right edge under the counters, clear of the lists' sheets.
    menu.showButton = &IconButton(layer, "showButton", "UI/sparkle", At({1, 0}, {96, 96}, {-24, 156}));
    // Off by itself as well, so raising the group's alpha is not enough to show the button.
    menu.showButton->Owner().SetActive(false);

    auto& panel = Node(layer, "panel", Fill());
    Block(panel, "scrim", Theme::Scrim, Fill());
    panel.Add<Engine::Button>();
    // A tap anywhere but on an action closes the menu; the cross says so.
    auto& sheet = Sheet(panel, "sheet", Fill(Theme::Margin, 160, Theme::Margin, 160), "Меню разработчика");
    auto& cross =
        Picture(sheet, "close", "UI/circle", At({1, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {-24, 24}));
    cross.SetRaycastTarget(false);
    Picture(cross.Owner(), "icon", "UI/close", Fill(26, 26, 26, 26)).SetRaycastTarget(false);

    menu.starsCounter = &BuildStarsCounter(sheet, At({0.5f, 0}, {300, 90}, {0, 136})).Owner();

    // Three rows take 3 * 120 + 2 * 24 = 408 of the 420 given; a fourth would run to 240 + 552 =
    // 792, over the listing that begins at 690.
    auto& buttons = TwoColumns(sheet, "buttons", Top(420, 240, 40), {440, 120}, {24, 24});
    menu.buttonsOrigin = &buttons;
    menu.buttonPrefab = ActionButton;

    auto [scroll, listing] = ScrollingText(sheet, "variables", Fill(40, 690, 40, 40));
    (void)scroll;
    menu.statsText = listing;
    menu.panel = &panel;
    menu.debugConsole = &BuildDebugConsole(layer);
    return menu;
}

} // namespace Verelta::Scenes
