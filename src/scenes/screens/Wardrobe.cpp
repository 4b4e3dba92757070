/*
 * Builds the wardrobe's objects in code and joins them by pointers. BuildWardrobe creates the
 * layer with its background, the place for the character and the controls, then gives
 * WardrobeController the parts it works with. BuildCharacter is passed on as a function and is not
 * called here, so the figure comes later than the screen. BuildStarsCounter takes its parent and
 * its place from the caller. Order matters in two ways: objects made later are drawn over earlier
 * ones, and the stars counter must have its fields before it goes active.
 */
#include "game/core/Configs.h"
#include "game/core/ui/UiBases.h"
#include "game/lobby/LobbyUI.h"
#include "game/wardrobe/CharacterModel.h"
#include "game/wardrobe/WardrobeController.h"
#include "game/wardrobe/WardrobeWidgets.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Layouts.h"

#include <fmt/format.h>

namespace Verelta::Scenes {

using namespace Widgets;
using namespace Wardrobe;

namespace {

/// The figure's size in the wardrobe: the heroine's pictures are 900 x 1800.
constexpr glm::vec2 FigureSize{720, 1440};

/// A picture of the heroine over the whole figure.
Engine::Object& Piece(Engine::Object& slot, std::string name, const std::string& picture) {
    auto& image = Picture(slot, std::move(name), "", Fill());
    image.SetRaycastTarget(false);
    // The key goes to this component instead of to Picture above, so the picture is tied to the
    // object being active and a whole wardrobe of layers need not show at once.
    image.Owner().Add<Engine::PictureWhileActive>("Heroine/" + picture);
    return image.Owner();
}

/// The heroine as the wardrobe dresses her, drawn back to front as in the story: the backs of the
/// outfit and of the hair, the body with its face, the outfit, the hair, the ears, the accessories.
/// Each item is one layer named by its key; its back and its ears are parts that follow it.
Engine::Object& BuildCharacter(Engine::Object& parent) {
    auto& figure = Node(parent, "Heroine", Fill());
    auto& model = figure.Add<CharacterModel>();
    auto& config = Configs::Instance()->wardrobeConfig;
    // The slots below are made in drawing order, so moving one of these lines changes what covers
    // what.
    auto slot = [&](const char* name) -> Engine::Object& { return Node(figure, name, Fill()); };
    auto& lookBack = slot("lookBack");
    auto& hairBack = slot("hairBack");
    auto& person = slot("person");
    auto& look = slot("look");
    auto& hair = slot("hair");
    auto& ears = slot("ears");
    auto& accessories = slot("accessories");
    struct Slots {
        WardrobeSelectionMode mode;
        Engine::Object& front;
    };
    // Pairs each mode with the slot for its main object. The slots for backs and ears are absent
    // because they receive only parts, which belong to a layer of another slot.
    for (auto [mode, front] :
         {Slots{WardrobeSelectionMode::Race, person}, Slots{WardrobeSelectionMode::Hairstyle, hair},
          Slots{WardrobeSelectionMode::Outfit, look},
          Slots{WardrobeSelectionMode::Accessories, accessories}}) {
        for (auto& item : config.Group(mode)) {
            Engine::Object* object = nullptr;
            std::vector<Engine::Ref<Engine::Object>> parts;
            switch (mode) {
            case WardrobeSelectionMode::Race:
                // A race needs two pictures in one slot, so its object is a plain node with both
                // as children, and switching the node switches both. A key "elf" would give
                // "Heroine/elf_body" and "Heroine/elf_face_neutral".
                object = &Node(front, item.key, Fill());
                Piece(*object, "body", item.key + "_body");
                Piece(*object, "face", item.key + "_face_neutral");
                // The ear cannot be a child of the race's node: that node lies under the hair,
                // while the ears are drawn over it. As a part it stays linked to the layer all the
                // same.
                parts.emplace_back(&Piece(ears, item.key + "_ear", item.key + "_ear"));
                break;
            case WardrobeSelectionMode::Hairstyle:
                object = &Piece(front, item.key, item.key);
                parts.emplace_back(&Piece(hairBack, item.key + "_back", item.key + "_back"));
                break;
            case WardrobeSelectionMode::Outfit:
                object = &Piece(front, item.key, item.key);
                parts.emplace_back(&Piece(lookBack, item.key + "_back", item.key + "_back"));
                break;
            case WardrobeSelectionMode::Accessories:
                // An accessory is a single picture, so its list of parts stays empty.
                object = &Piece(front, item.key, item.key);
                break;
            }
            auto& layer = object->Add<CharacterLayer>();
            layer.layerType = mode;
            layer.price = item.price;
            layer.isHiddenInitially = item.hidden;
            layer.parts = std::move(parts);
            // Separate from isHiddenInitially above: that copies item.hidden, while this marker
            // depends on item.shown, so an item can have either, both or neither.
            if (!item.shown) object->Add<HiddenLayer>();
            // The list runs in the order of the table above, and within a mode in the order of the
            // config.
            model.allChildren.emplace_back(&layer);
        }
    }
    return figure;
}

WardNavigationButton& BuildWardrobeTab(Engine::Object& tabs, WardrobeSelectionMode mode,
                                       const std::string& icon) {
    // The name serves twice, for the object and as the end of the text key "wardrobe_tab_" + name,
    // so another name also asks for another localized text.
    std::string name(Utilities::EnumName(mode));
    auto& tab = Node(tabs, name, Center({240, 140}));
    auto& face = tab.Add<Engine::Image>();
    // The same key that BuildWardrobe loads as the navigation's inactive sprite, so a new tab
    // looks idle; change both together.
    face.SetSpriteKey("UI/tab_idle");
    face.SetType(Engine::Image::Type::Sliced);
    auto& button = tab.Add<WardNavigationButton>();
    button.mode = mode;
    Picture(tab, "icon", icon, At({0.5f, 0}, {60, 60}, {0, 12})).SetRaycastTarget(false);
    LocalizedText(tab, "caption", TextStyle{Theme::UiFont, 28, Theme::Cream}, Bottom(40, 10, 4),
                  "wardrobe_tab_" + name)
        .SetRaycastTarget(false);
    return button;
}

} // namespace

Wardrobe::StarsCounter& BuildStarsCounter(Engine::Object& parent, const Place& place) {
    auto& pill = Node(parent, "StarsCounter", place);
    // Whole before it comes to life, also when it is added to a screen that is up already.
    pill.SetActive(false);
    Picture(pill, "back", "UI/counter", Fill(), true);
    auto& counter = pill.Add<Wardrobe::StarsCounter>();
    // All inner sizes follow the height. At 120 the star is 72 wide and starts 36 from the left,
    // so it ends at 108; the number starts at 126 and stops 120 short of the right end, where the
    // plus has its square.
    float height = place.size.y;
    Picture(pill, "star", "UI/star", At({0, 0.5f}, {height * 0.6f, height * 0.6f}, {height * 0.3f, 0}));
    counter.starsCounter =
        &Text(pill, "starsCounter",
              TextStyle{Theme::BoldFont, Theme::Amount, Theme::Cream, Engine::Label::Horizontal::Left,
                        Engine::Label::Vertical::Middle, false},
              Fill(height * 1.05f, 0, height, 0));
    // The plus takes the whole end of the pill, so that a finger finds it.
    auto& plus = Node(pill, "plusButton", At({1, 0.5f}, {height, height}));
    auto& face = plus.Add<Engine::Image>();
    // The face is invisible but gives the button its full square as a target; the player sees just
    // the smaller icon.
    face.SetAlpha(0);
    counter.plusButton = &plus.Add<Engine::Button>();
    counter.plusButton->targetGraphic = &face;
    Picture(plus, "icon", "UI/plus", Fill(height * 0.28f, height * 0.28f, height * 0.28f, height * 0.28f));
    // Both pointers of the counter are set by now. A field added to it later must be filled before
    // this line.
    pill.SetActive(true);
    return counter;
}

WardrobeController& BuildWardrobe(Engine::Object& parent, LobbyUI& lobby) {
    auto& layer = Layer(parent, "Wardrobe", Theme::Layers::Wardrobe);
    auto& assets = Engine::Assets::Current();
    auto& background = Backdrop(layer, "background", "Backgrounds/DressingRoom").Owner();
    auto& characterParent = Node(layer, "character", Fill());
    // FigureSize is 0.8 of the pictures' size on both axes, so a figure that fills the spawn is
    // not distorted.
    auto& spawn = Node(characterParent, "spawn", At({0.5f, 0}, FigureSize, {0, 150}));

    auto& ui = Node(layer, "ui", Fill());
    // The canvas sits on the ui node alone. The background and the character are siblings of that
    // node, so switching the canvas leaves them as they are.
    auto& canvas = SwitchedCanvas(ui, false);

    auto& counter = BuildStarsCounter(ui, At({0, 0}, {360, 120}, {40, 50}));
    auto& close = IconButton(ui, "closeButton", "UI/close", At({1, 0}, {120, 120}, {-40, 50}));

    // The bottom panel: the tabs, the item with its steps, and apply or buy.
    constexpr float PanelHeight = 560;
    auto& panel = Node(ui, "BottomPanel", Bottom(PanelHeight, 0));
    Picture(panel, "back", "UI/sheet", Fill(-2, 0, -2, -60), true);
    auto& bottom = panel.Add<WardrobeBottomPanel>();
    // Comes to 410: a panel lowered by that much keeps the upper 150 of its 560 units in view.
    // Being derived, it follows a change of the height.
    bottom.hiddenY = PanelHeight - 150;
    bottom.counter = &counter;
    bottom.hideButton = &IconButton(panel, "hideButton", "UI/arrow_down", At({0.5f, 0}, {96, 96}, {0, -48}));

    auto& tabs = Node(panel, "tabs", Top(156, 40, Theme::Margin));
    Block(tabs, "back", Theme::Night, Fill()).SetRaycastTarget(false);
    auto& navigation = tabs.Add<WardrobeNavigationPanel>();
    navigation.active = assets.LoadSpriteNow("UI/tab_active");
    navigation.inactive = assets.LoadSpriteNow("UI/tab_idle");
    // The insets of 8 leave 140 of the strip's 156 units, exactly the height of a tab.
    auto& row = Node(tabs, "row", Fill(8, 8, 8, 8));
    row.Add<Engine::HorizontalLayoutGroup>().childAlignment = {0.5f, 0.5f};
    // The layout group places the tabs in the order of these calls.
    BuildWardrobeTab(row, WardrobeSelectionMode::Race, "UI/race");
    BuildWardrobeTab(row, WardrobeSelectionMode::Hairstyle, "UI/hairstyle");
    BuildWardrobeTab(row, WardrobeSelectionMode::Outfit, "UI/outfit");
    BuildWardrobeTab(row, WardrobeSelectionMode::Accessories, "UI/accessories");

    auto& selector = panel.Add<WardrobeSelector>();
    // The two components point at each other and sit on the same object, so they come and go
    // together.
    selector.bottomPanel = &bottom;
    bottom.selector = &selector;
    // The rows are placed by hand from the panel's top: tabs from 40 to 196, the steps and the
    // name from 218 to 338, the main button from 374 to 506. Making one taller means moving those
    // below it.
    selector.selectPreviousItem =
        &IconButton(panel, "previous", "UI/arrow_left", At({0, 0}, {120, 120}, {40, 218}));
    selector.selectNextItem =
        &IconButton(panel, "next", "UI/arrow_right", At({1, 0}, {120, 120}, {-40, 218}));
    selector.itemName = &Text(panel, "itemName", TextStyle{Theme::TitleFont, Theme::TitleSmall, Theme::Cream},
                              At({0.5f, 0}, {680, 120}, {0, 218}));
    selector.applyButton =
        &PrimaryButtonLocalized(panel, "applyButton", At({0.5f, 0}, {700, 132}, {0, 374}), "wardrobe_apply");
    // Takes exactly the place of the apply button. The selector holds both, and they must not show
    // together; move or resize them as a pair.
    auto& buy =
        PrimaryButtonLocalized(panel, "purchaseButton", At({0.5f, 0}, {700, 132}, {0, 374}), "wardrobe_buy");
    auto& purchase = buy.Owner().Add<PurchaseItemButton>();
    // The caption says what it does; the price sits beside it with its star.
    if (auto* caption = buy.Owner().GetInChildren<Engine::Label>())
        caption->Transform().Stretch(60, 0, 250, 0);
    // From the button's right edge the star covers 36 to 108 and the price 104 to 234; the
    // caption's inset of 250 keeps its text clear of both.
    purchase.priceText =
        &Text(buy.Owner(), "price", TextStyle{Theme::BoldFont, Theme::ButtonText, Theme::Ink},
              At({1, 0.5f}, {130, 100}, {-104, 0}));
    Picture(buy.Owner(), "star", "UI/star", At({1, 0.5f}, {72, 72}, {-36, 0})).SetRaycastTarget(false);
    selector.purchaseButton = &purchase;

    auto& controller = layer.Add<WardrobeController>();
    controller.background = &background;
    controller.characterParent = &characterParent;
    controller.characterSpawnPoint = &spawn;
    // A function instead of a built object: whoever calls it supplies the parent and gets a new
    // figure, with layers read from the config at that moment.
    controller.characterPrefab = BuildCharacter;
    controller.canvas = &canvas;
    controller.closeButton = &close;
    controller.navigationPanel = &navigation;
    controller.selector = &selector;
    // The lobby's place for the wardrobe among its menus: opening it hides the menu under it.
    auto& menu = lobby.Owner().AddChild("wardrobeMenu");
    // The menu starts closed, and the lobby receives it in that state.
    menu.SetActive(false);
    lobby.wardrobeMenu = &menu;
    return controller;
}

} // namespace Verelta::Scenes
