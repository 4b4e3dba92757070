/*
 * Builds the settings page as a tree of objects and hands its controls to a SettingsUI component,
 * which is added first and then given pointers to the controls as they are made. Small helpers
 * make the repeated pieces (rows, switches, language tabs, link buttons), and the page builder
 * places them at fixed heights down one panel. Nothing here reacts to a tap: the code only wires
 * graphics, sprites and references for the components. Captions are given as localization keys
 * rather than as text. The page is handed back inactive, so it stays unseen until something
 * activates it.
 */
#include "game/core/Settings.h"
#include "game/core/Localization.h"
#include "game/settings/LanguageNavigationPanel.h"
#include "game/settings/SettingsUI.h"
#include "game/settings/SwitchToggle.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Layouts.h"
#include "engine/ui/Toggle.h"

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

constexpr TextStyle RowCaption{Theme::UiFont, 38, Theme::Cream, Engine::Label::Horizontal::Left};

/// A row of the panel: an icon and a caption on the left; what the row controls goes on the right.
Engine::Object& Row(Engine::Object& parent, std::string name, float top, const std::string& icon,
                    std::string key) {
    auto& row = Node(parent, std::move(name), Top(110, top, 60));
    Picture(row, "icon", icon, At({0, 0.5f}, {64, 64}, {10, 0})).SetColor(Theme::Gold);
    // The right margin of 220 keeps a long caption off the switch, which takes 170 + 10 = 180 at
    // that end and so leaves 40 between them.
    LocalizedText(row, "caption", RowCaption, Fill(100, 0, 220, 0), std::move(key));
    return row;
}

// Puts the whole switch on one object: Toggle gets the track as its target graphic, while
// SwitchToggle gets the knob and the track's sprite for either state.
SwitchToggle& Switch(Engine::Object& row, std::string name) {
    auto& assets = Engine::Assets::Current();
    auto& object = Node(row, std::move(name), At({1, 0.5f}, {170, 84}, {-10, 0}));
    auto& track = object.Add<Engine::Image>();
    track.SetSpriteKey("UI/button_dark");
    track.SetType(Engine::Image::Type::Sliced);
    auto& toggle = object.Add<Engine::Toggle>();
    toggle.targetGraphic = &track;
    // The knob is built on the right: 42 from the centre plus half its width of 64 reaches 74, and
    // the track's half width is 85, so 11 stay free at the end.
    auto& knob = Picture(object, "handle", "UI/disc", Center({64, 64}, {42, 0}));
    knob.SetColor(Theme::Cream);
    // The knob lies over the track, so it must let taps through to the graphic of the Toggle
    // underneath.
    knob.SetRaycastTarget(false);
    auto& switcher = object.Add<SwitchToggle>();
    switcher.handle = &knob.Owner();
    switcher.active = assets.LoadSpriteNow("UI/button_teal");
    switcher.inactive = assets.LoadSpriteNow("UI/button_dark");
    return switcher;
}

// Each tab carries its own language value instead of relying on its place in the row, so the tabs
// can be reordered freely. It starts with the same dark sprite that the panel holds as its
// inactive one.
LanguageNavigationButton& LanguageTab(Engine::Object& tabs, std::string name, Settings::Language language,
                                      std::string key) {
    auto& tab = Node(tabs, std::move(name), Center({420, 110}));
    auto& face = tab.Add<Engine::Image>();
    face.SetSpriteKey("UI/button_dark");
    face.SetType(Engine::Image::Type::Sliced);
    auto& button = tab.Add<LanguageNavigationButton>();
    button.language = language;
    LocalizedText(tab, "caption", TextStyle{Theme::BoldFont, 40, Theme::Cream}, Fill(20, 0, 20, 0),
                  std::move(key));
    return button;
}

// Makes a secondary button, then finds its child "caption", shrinks the text and adds the
// component that holds the key. SecondaryButton has to keep giving a child of that name with a
// Label, for the code here relies on both. The default place matches the 470 by 100 cells of the
// links grid.
Engine::Button& LinkButton(Engine::Object& parent, std::string name, std::string key,
                           const Place& place = Center({470, 100})) {
    auto& button = SecondaryButton(parent, std::move(name), place, "");
    auto& caption = *button.Owner().FindChild("caption");
    caption.Get<Engine::Label>()->SetFontSize(36);
    caption.Add<LocalizeTextMesh>(std::move(key));
    return button;
}

} // namespace

// Blocks are placed by hand, `Top` taking a height, an offset and a side margin, so making one
// taller means moving those below it. For example, the id block ends at 30 + 150 = 180 and the
// account button starts at 200; the music row covers 370 to 480 and the sound row starts at 490.
Engine::Object& BuildSettingsMenu(Engine::Object& parent) {
    auto& assets = Engine::Assets::Current();
    auto& page = Node(parent, "SettingsUI", Fill());
    auto& settings = page.Add<SettingsUI>();
    LocalizedText(page, "title", TextStyle{Theme::TitleFont, Theme::TitleMedium, Theme::Gold},
                  Top(110, 70, 60), "settings_title");
    Picture(page, "divider", "UI/divider", Top(30, 184, 300), true);
    settings.version = &Text(page, "version", Caption, Top(44, 222, 60));

    auto& panel = Node(page, "panel", Top(1440, 280, Theme::Margin));
    auto& face = panel.Add<Engine::Image>();
    face.SetSpriteKey("UI/panel");
    face.SetType(Engine::Image::Type::Sliced);

    auto& id = Node(panel, "id", Top(150, 30, 60));
    LocalizedText(id, "caption",
                  TextStyle{Theme::UiFont, Theme::Caption, Theme::Muted, Engine::Label::Horizontal::Left},
                  Top(40, 0), "settings_id");
    settings.IdText =
        &Text(id, "IdText", TextStyle{Theme::BoldFont, 34, Theme::Cream, Engine::Label::Horizontal::Left},
              Fill(0, 44, 320, 10));
    // The id stays on one line; its right margin of 320 holds the copy button, 300 wide, and a gap
    // of 20.
    settings.IdText->SetWordWrap(false);
    settings.gradientOnAuth = {Theme::GoldLight, Theme::GoldDeep};
    settings.copyIDButton =
        &LinkButton(id, "copyIDButton", "settings_copy", At({1, 0.5f}, {300, 100}, {0, 20}));
    settings.linkGoogleButton =
        &PrimaryButtonLocalized(panel, "linkGoogleButton",
                                At({0.5f, 0}, {760, Theme::ButtonHeight}, {0, 200}), "settings_linkAccount");

    settings.musicTogle = &Switch(Row(panel, "music", 370, "UI/music", "settings_music"), "musicTogle");
    settings.soundTogle = &Switch(Row(panel, "sound", 490, "UI/sound", "settings_sound"), "soundTogle");
    // This row serves as a heading, so its result is dropped: it ends at 610 + 110 = 720 and its
    // tabs lie below, from 730.
    Row(panel, "language", 610, "UI/language", "settings_language");

    auto& tabs = Node(panel, "languageNavigationPanel", Top(110, 730, 60));
    auto& row = tabs.Add<Engine::HorizontalLayoutGroup>();
    row.spacing = 40;
    row.childAlignment = {0.5f, 0.5f};
    auto& languages = tabs.Add<LanguageNavigationPanel>();
    languages.active = assets.LoadSpriteNow("UI/tab_active");
    languages.inactive = assets.LoadSpriteNow("UI/button_dark");
    LanguageTab(tabs, "english", Settings::Language::English, "language_english");
    LanguageTab(tabs, "russian", Settings::Language::Russian, "language_russian");
    settings.languageNavigationPanel = &languages;

    // Eight buttons in two columns make four rows, 4 * 100 + 3 * 24 = 472 of the 500 given. A
    // fifth row would need 596 and, starting at 900, run past the panel's height of 1440.
    auto& links = TwoColumns(panel, "links", Top(500, 900, 50), {470, 100}, {30, 24});
    settings.rateButton = &LinkButton(links, "rateButton", "settings_rate");
    settings.supportButton = &LinkButton(links, "supportButton", "settings_support");
    settings.socialGroupButton = &LinkButton(links, "socialGroupButton", "settings_community");
    settings.socialPageButton = &LinkButton(links, "socialPageButton", "settings_gallery");
    settings.messengerButton = &LinkButton(links, "messengerButton", "settings_chat");
    settings.clearCacheButton = &LinkButton(links, "clearCacheButton", "settings_clearCache");
    settings.privacyPolicyButton = &LinkButton(links, "privacyPolicyButton", "settings_privacy");
    settings.serviceConditionsButton = &LinkButton(links, "serviceConditionsButton", "settings_terms");
    // Hidden last, when the tree is complete and SettingsUI has its references.
    page.SetActive(false);
    return page;
}

} // namespace Verelta::Scenes
