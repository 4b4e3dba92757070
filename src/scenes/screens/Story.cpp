/*
 * Gives the story engine its configuration and the builders of the screens shown while a chapter
 * plays. StoryConfiguration returns a provider that takes each configuration from its base and, on
 * the first request for a type, puts in the game's own printer, choice panel, story screens or
 * cast. The Build functions are passed on as pointers, and each makes its tree under the parent it
 * receives and fills the references of its view component. The printer and the choice panel share
 * the position constants, so that the choices start right below the text. The heroine is described
 * as a list of picture layers, with a behaviour that makes her blink.
 */
#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/novel/EngineServices.h"
#include "game/novel/MainCharacter.h"
#include "game/novel/choices/CustomChoiceHandler.h"
#include "game/novel/choices/CustomChoiceHandlerPanel.h"
#include "game/novel/views/FinishMenuUI.h"
#include "game/novel/views/ItemViews.h"
#include "game/novel/views/PrinterAnchor.h"
#include "game/novel/views/StoryViews.h"
#include "game/wardrobe/WardrobeWidgets.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Layouts.h"
#include "story/actors/TextPrinters.h"

#include <algorithm>
#include <set>
#include <vector>

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

/// A frame of brass around a panel.
void BrassFrame(Engine::Object& panel) {
    // Reaches 3 beyond the panel on every side, so a thin rim shows around the panel's back.
    auto& frame = Picture(panel, "frame", "UI/card", Fill(-3, -3, -3, -3), true);
    frame.SetColor(Theme::Brass);
    // The first sibling is drawn first, so a back that was added before this call still covers the
    // middle of the frame.
    frame.Owner().SetSiblingIndex(0);
}

/// A round badge at the left of a plate or a pill; gives its icon.
Engine::Image& Badge(Engine::Object& parent, const std::string& icon, float size, float left) {
    // The icon's inset follows the size of the badge: at 112 it is 22.4 on each side and the icon
    // is 67.2 wide; at 96 it is 19.2 and 57.6.
    auto& badge = Node(parent, "badge", At({0, 0.5f}, {size, size}, {left, 0}));
    Picture(badge, "disc", "UI/circle", Fill());
    float inset = size / 5;
    return Picture(badge, "icon", icon, Fill(inset, inset, inset, inset));
}

// The printer stands high enough that the longest set of choices, four, fits under it on the
// shortest canvas, 1920 high.
constexpr float PrinterTop = 1030, PrinterHeight = 262, ChoicesGap = 30;
// Four choices take 4 * 120 + 3 * 16 = 528. They start at 1030 + 262 + 30 = 1322 and end at 1850,
// which leaves 70 on a canvas 1920 high. Check this sum before raising any of these values or
// adding a fifth choice.
constexpr float ChoiceHeight = 120, ChoiceSpacing = 16;

// A function rather than a constant because the kinds differ in colour: dark ink on the paid face,
// cream on the other two.
TextStyle ChoiceText(glm::vec4 color) {
    return TextStyle{Theme::StoryFont,
                     44,
                     color,
                     Engine::Label::Horizontal::Left,
                     Engine::Label::Vertical::Middle,
                     true,
                     0.9f};
}

/// A choice's button: its face and summary; `fit` leaves room at the right for what the kind adds.
CustomChoiceButton& ChoiceButton(Engine::Object& parent, const std::string& face, glm::vec4 textColor,
                                 float right) {
    // `right` is the summary's right margin, and each kind passes what its own additions need: 40
    // for a free choice, 230 for a paid one, 260 for an unlocked one. The button is returned
    // through its component, so that the caller can add to the same object.
    auto& object = Node(parent, "ChoiceButton", Center({1000, ChoiceHeight}));
    auto& image = object.Add<Engine::Image>();
    image.SetSpriteKey(face);
    image.SetType(Engine::Image::Type::Sliced);
    auto& button = object.Add<Engine::Button>();
    button.targetGraphic = &image;
    auto& choice = object.Add<CustomChoiceButton>();
    choice.button = &button;
    choice.summaryText = &Text(object, "summary", ChoiceText(textColor), Fill(68, 8, right, 8));
    return choice;
}

Engine::Object& FreeChoiceButton(Engine::Object& parent) {
    return ChoiceButton(parent, "UI/choice_free", Theme::Cream, 40).Owner();
}

// Adds the price to the common button. The pill takes 184 + 22 = 206 of the right margin of 230,
// so the summary stops 24 short of it.
Engine::Object& PaidChoiceButtonTemplate(Engine::Object& parent) {
    auto& choice = ChoiceButton(parent, "UI/choice_paid", Theme::Ink, 230);
    auto& object = choice.Owner();
    object.Add<PaidChoiceButton>();
    auto& pill = Node(object, "price", At({1, 0.5f}, {184, 88}, {-22, 0}));
    pill.Add<Engine::Image>().SetColor(Theme::Hex(0x231545));
    // The pill lies over the button's face and must let taps through to it.
    pill.Get<Engine::Image>()->SetRaycastTarget(false);
    // The right margin of 80 keeps the number off the star, which takes 54 + 20 = 74.
    choice.priceText =
        &Text(pill, "priceText", TextStyle{Theme::BoldFont, 44, Theme::Cream}, Fill(10, 0, 80, 0));
    Picture(pill, "star", "UI/star", At({1, 0.5f}, {54, 54}, {-20, 0}));
    return object;
}

Engine::Object& UnlockedChoiceButton(Engine::Object& parent) {
    auto& choice = ChoiceButton(parent, "UI/choice_unlocked", Theme::Cream, 260);
    auto& object = choice.Owner();
    // Ends 110 from the right edge, beyond the open lock, which takes 56 + 40 = 96.
    LocalizedText(object, "unlocked",
                  TextStyle{Theme::UiFont, 30, Theme::Hex(0xB4F7E4), Engine::Label::Horizontal::Right},
                  At({1, 0.5f}, {200, 60}, {-110, 0}), "choice_unlocked");
    Picture(object, "lock", "UI/unlock", At({1, 0.5f}, {56, 56}, {-40, 0}));
    return object;
}

/// A row of the finish screen.
Engine::Object& StatRow(Engine::Object& parent) {
    // Serves as the prefab for one line of statistics; FinishMenuUI gets it as a function.
    auto& row = Node(parent, "StatDataUI", Center({880, 104}));
    auto& data = row.Add<StatDataUI>();
    data.text = &Text(row, "text",
                      TextStyle{Theme::UiFont, 44, Theme::Cream, Engine::Label::Horizontal::Left}, Fill());
    data.text->SetSpriteFolder("UI/Stats");
    return row;
}

/// How many of each kind of item the heroine's pictures are drawn for.
constexpr int Races = 3, Hairstyles = 3, Outfits = 4, Accessories = 3;

/// Where her closed lids lie in her pictures, in their pixels (a figure is 900 by 1800): the lids'
/// pictures hold that part alone, so that a blink keeps no picture of the whole figure in memory.
constexpr float FigureWidth = 900, FigureHeight = 1800;
// These are pixels of the full figure, not of the cut-out lids. If the lids are cut out anew,
// these four must follow, or the lids will sit beside the eyes.
constexpr float LidsLeft = 340, LidsTop = 110, LidsWidth = 220, LidsHeight = 110;

/// A blink: the lids fall at once, rest a moment and rise a little slower.
constexpr float BlinkFalling = 0.03f, BlinkClosed = 0.07f, BlinkRising = 0.07f;

// Gives how far the lids are shut, from 0 to 1, at a moment of the blink. At 0.015 s they are half
// down, from 0.03 to 0.1 s fully shut, and at 0.135 s half open again: 1 - 0.035 / 0.07 = 0.5. The
// clamp holds 0 when a late frame asks for a time past the end, at 0.17 s.
float LidsShut(float seconds) {
    if (seconds < BlinkFalling) return seconds / BlinkFalling;
    if (seconds < BlinkFalling + BlinkClosed) return 1;
    return std::max(0.0f, 1 - (seconds - BlinkFalling - BlinkClosed) / BlinkRising);
}

/// Her eyes: the lids of every race lie over her eyes, unseen; "Close" blinks them, whichever race
/// shows, and each new appearance asks for a blink. A blink draws frames only while it lasts.
void GiveEyes(Story::SceneActor& actor, Engine::Object& object) {
    // Every layer fits its picture into her rectangle, keeping its shape: the lids go to their part
    // of the figure that the pictures draw there.
    glm::vec2 size = object.Transform().Size();
    // The smaller ratio fits the whole figure in, and `origin` centres it. In a rectangle of 1000
    // by 1800 the scale is 1 and the origin (50, 0), so the lids run from (50 + 340) / 1000 = 0.39
    // to 0.61 across. The rectangle must already have its size here, since the anchors are
    // fractions of it.
    float scale = std::min(size.x / FigureWidth, size.y / FigureHeight);
    glm::vec2 origin = (size - glm::vec2{FigureWidth, FigureHeight} * scale) / 2.0f;
    auto at = [&](float x, float y) { return (origin + glm::vec2{x, y} * scale) / size; };
    std::vector<Engine::Ref<Engine::Image>> lids;
    for (int race = 0; race < Races; ++race) {
        // The layers are found under "body", followed by the path that ConfigureHeroine gives
        // them. The two spellings must stay in step: a missing layer fails the check below,
        // instead of leaving a race that never blinks.
        auto path = fmt::format("body/person/race_{}/lids", race);
        auto* layer = object.Find(path);
        Engine::Require(layer != nullptr, "{} has no layer {}", object.Path(), path);
        layer->Transform().SetAnchors(at(LidsLeft, LidsTop), at(LidsLeft + LidsWidth, LidsTop + LidsHeight));
        lids.emplace_back(layer->Get<Engine::Image>());
    }
    // The tint, not the colour: the colour is the actor's tint of every layer.
    auto shut = [lids](float amount) {
        for (auto& image : lids)
            if (image) image->SetTint({1, 1, 1, amount});
    };
    auto& animator = object.Add<Engine::Animator>();
    // Sets the lids to full transparency, which makes it both the resting state and the end of
    // each blink.
    animator.AddState({"Open", 0, false, [shut](float) { shut(0); }});
    // Lasts 0.03 + 0.07 + 0.07 = 0.17 s and then goes on to "Open", so the lids cannot stay partly
    // visible if the last frame falls short of the end.
    animator.AddState({"Blink", BlinkFalling + BlinkClosed + BlinkRising, false,
                       [shut](float seconds) { shut(LidsShut(seconds)); }, "Open"});
    animator.AddTrigger("Close", "Blink");
    // Started at once, so that the lids are hidden before the first blink is asked for.
    animator.Play("Open");
    auto& eyes = object.Add<Eyes>();
    actor.onAppearanceChanged.Connect(eyes,
                                      [&eyes](const std::string& pose) { eyes.OnAppearanceChanged(pose); });
}

/// The heroine: a layered character whose race, face, hair, outfit and accessories the wardrobe
/// and the story switch group by group, and who blinks.
void ConfigureHeroine(Story::ActorMetadata& heroine) {
    // Lists the layers from back to front: the backs of outfits and hair, then bodies with faces
    // and lids, then outfits, hair, ears and accessories. Moving a block changes what covers what.
    // The numbers in the names count from 0, so raising one of the counts calls for pictures with
    // the next number, and for an outfit or a hairstyle that means a front and a back.
    heroine.implementation = IProtagonist::Implementation;
    // Takes the layer's path within the figure and the name of its picture; the folder is put
    // before the name here, so "hairstyle_1" becomes "Heroine/hairstyle_1".
    auto layer = [&](std::string path, std::string picture) {
        heroine.layers.push_back({std::move(path), "Heroine/" + std::move(picture)});
    };
    for (int outfit = 0; outfit < Outfits; ++outfit)
        layer(fmt::format("lookBack/outfit_{}", outfit), fmt::format("outfit_{}_back", outfit));
    for (int hair = 0; hair < Hairstyles; ++hair)
        layer(fmt::format("hairBack/hairstyle_{}", hair), fmt::format("hairstyle_{}_back", hair));
    for (int race = 0; race < Races; ++race) {
        layer(fmt::format("person/race_{}/body", race), fmt::format("race_{}_body", race));
        for (auto emotion : {"neutral", "smile", "sad", "angry", "surprised"})
            layer(fmt::format("person/race_{}/emotions/{}", race, emotion),
                  fmt::format("race_{}_face_{}", race, emotion));
        // Over every face of the race, under the hair.
        layer(fmt::format("person/race_{}/lids", race), fmt::format("race_{}_lids", race));
        // Each race gets its neutral face, not just the first one, so that a face is already
        // chosen when the story or the wardrobe changes the race.
        heroine.defaultLayers.push_back(fmt::format("person/race_{}/emotions>neutral", race));
    }
    for (int outfit = 0; outfit < Outfits; ++outfit)
        layer(fmt::format("look/outfit_{}", outfit), fmt::format("outfit_{}", outfit));
    for (int hair = 0; hair < Hairstyles; ++hair)
        layer(fmt::format("hair/hairstyle_{}", hair), fmt::format("hairstyle_{}", hair));
    for (int race = 0; race < Races; ++race)
        layer(fmt::format("ears/race_{}", race), fmt::format("race_{}_ear", race));
    for (int accessory = 0; accessory < Accessories; ++accessory)
        layer(fmt::format("accessories/accessories_{}", accessory), fmt::format("accessories_{}", accessory));
    // The look she starts with. Outfit and hair are each split between a front and a back group,
    // and the ears are kept apart from the race, so the numbers within each pair must agree here.
    for (auto part : {"person/race_0>", "look>outfit_0", "lookBack>outfit_0", "hair>hairstyle_0",
                      "hairBack>hairstyle_0", "ears>race_0", "accessories>accessories_0"})
        heroine.defaultLayers.push_back(part);
    heroine.behaviour = GiveEyes;
}

// Changes the loaded configurations on their way out, so that the engine meets the game's screens
// and cast through its usual lookup. The using declaration keeps the base's other overloads of
// GetConfiguration visible, which the override below would otherwise hide.
class GameStoryConfiguration final : public LoadableConfigurationProvider {
public:
    using ConfigurationProvider::GetConfiguration;
    Story::Configuration& GetConfiguration(std::type_index type) override {
        auto& configuration = LoadableConfigurationProvider::GetConfiguration(type);
        // `insert` reports true only for a type not seen before, so the adjustment runs once per
        // type and later requests do not overwrite changes made since. It works on a reference, in
        // place, and the type is marked before Adjust starts.
        if (adjusted.insert(type).second) Adjust(type, configuration);
        return configuration;
    }

private:
    // Picks the configuration by its exact type, which is what makes the static casts valid; a
    // type not named here passes through unchanged.
    static void Adjust(std::type_index type, Story::Configuration& configuration) {
        if (type == typeid(Story::TextPrintersConfiguration)) {
            static_cast<Story::TextPrintersConfiguration&>(configuration).defaultMetadata.panel =
                BuildPrinterPanel;
        } else if (type == typeid(Story::ChoiceHandlersConfiguration)) {
            auto& metadata = static_cast<Story::ChoiceHandlersConfiguration&>(configuration).defaultMetadata;
            // Replaces the whole metadata, so the panel has to be set after it or it would be
            // lost.
            metadata = CustomChoiceHandlerMetadata();
            metadata.panel = BuildChoicePanel;
        } else if (type == typeid(Story::UIConfiguration)) {
            // Drawn in this order: the finish screen covers the rest.
            static_cast<Story::UIConfiguration&>(configuration).customUI = {
                {"ChapterTitle", BuildChapterTitle},
                {"Plate", BuildPlate},
                {"Phone", BuildPhone},
                {"StatsNotification", BuildStatNotification},
                {"ItemView", BuildItemView},
                {"Image", BuildImageView},
                {"FinishMenu", BuildFinishMenu}};
        } else if (type == typeid(Story::CharactersConfiguration)) {
            auto& characters = static_cast<Story::CharactersConfiguration&>(configuration);
            // Each of the cast starts from the default entry, which says where their pictures are.
            auto entry = [&](const char* id) -> Story::ActorMetadata& {
                // `try_emplace` copies the default entry only when the id is absent; an entry that
                // exists is kept as it is. Asking for "Maren" twice therefore gives the same
                // entry, and her layers survive the loop below.
                return characters.metadata.try_emplace(id, characters.defaultMetadata).first->second;
            };
            ConfigureHeroine(entry("Maren"));
            // The names are looked up when this configuration is first requested and stored as
            // plain text; nothing here looks them up again afterwards.
            for (auto id : {"Maren", "Tom", "Hunter", "Terry", "Mabon", "Ryan"})
                entry(id).displayName = Localization::Get(std::string("character_") + id);
        }
    }

    // The types that Adjust has already handled in this provider.
    std::set<std::type_index> adjusted;
};

} // namespace

// Each call makes a separate provider with its own record of what has been adjusted.
std::shared_ptr<Story::ConfigurationProvider> StoryConfiguration() {
    return std::make_shared<GameStoryConfiguration>();
}

// Builds the text box, which covers 1030 to 1292 down the screen, together with what hangs on it:
// the shade, the speaker's name, the clock and the Stars. All of these are children of the panel,
// so their offsets count from its edges and not from the screen's.
Engine::Object& BuildPrinterPanel(Engine::Object& parent) {
    auto& panel = Node(parent, "DialoguePanel", Top(PrinterHeight, PrinterTop, Theme::Margin));
    panel.Add<Engine::CanvasGroup>();
    auto& printer = panel.Add<CustomRevealableTextPrinterPanel>();
    // The lower part of the stage darkens behind the text and the choices under it.
    auto& shade = Picture(panel, "shade", "UI/scrim",
                          {{0, 0}, {1, 0}, {0.5f, 0}, {0, -300}, {2 * Theme::Margin, 1060}}, true);
    shade.SetPreserveAspect(false);
    Picture(panel, "back", "UI/panel", Fill(), true);
    BrassFrame(panel);
    // The plate is 84 high and raised by 42, so it sits half over the panel's top edge. The
    // message starts at 62, which leaves 20 below the plate.
    auto& plate = Node(panel, "authorPanel", At({0, 0}, {328, 84}, {36, -42}));
    Picture(plate, "nameplate", "UI/nameplate", Fill(), true);
    printer.authorName =
        &Text(plate, "authorName", TextStyle{Theme::TitleFont, 50, Theme::Cream}, Fill(24, 0, 24, 6));
    printer.authorPanel = &plate;
    printer.message = &Text(panel, "message",
                            TextStyle{Theme::StoryFont, 44, Theme::Cream, Engine::Label::Horizontal::Left,
                                      Engine::Label::Vertical::Top},
                            Fill(68, 62, 56, 24));
    // The choices of a set begin just below the panel.
    Node(panel, "PrinterAnchor", At({0.5f, 1}, {1000, 0}, {0, ChoicesGap})).Add<PrinterAnchor>();
    auto& clock = Node(panel, "clockUI", At({1, 0}, {112, 112}, {-34, -56}));
    Picture(clock, "dial", "UI/clock_dial", Fill());
    auto& clockUI = clock.Add<ClockUI>();
    clockUI.arrow = &Picture(clock, "arrow", "UI/clock_hand", Fill());
    // Built hidden, like the Stars below; the printer component holds a reference to each.
    clock.SetActive(false);
    printer.clockUI = &clockUI;
    // While a locked paid choice is offered the Stars show where the overlay keeps its corner free.
    auto& stars = BuildStarsCounter(panel, At({1, 0}, {340, 110}, {0, 55 - PrinterTop}));
    // The counter's offset of 55 - 1030 = -975 is taken from the panel's top, which puts it 55
    // below the top of the screen. Written with PrinterTop, it stays there when the printer is
    // moved.
    stars.Owner().SetActive(false);
    printer.StarsCounter = &stars;
    return panel;
}

// Covers the whole screen, but only the column inside it holds buttons. The three kinds are passed
// on as builder functions for the handler to use.
Engine::Object& BuildChoicePanel(Engine::Object& parent) {
    auto& panel = Node(parent, "ChoicePanel", Fill());
    panel.Add<Engine::CanvasGroup>();
    auto& handler = panel.Add<CustomChoiceHandlerPanel>();
    // Starts at 1030 + 262 + 30 = 1322, the same height as the PrinterAnchor of the text panel.
    // The column is built with no height and the fitter below gives it one: two choices make 2 *
    // 120 + 16 = 256. Being held at its top, it grows downwards and the first choice stays in
    // place.
    auto& buttons =
        Node(panel, "buttons", At({0.5f, 0}, {1000, 0}, {0, PrinterTop + PrinterHeight + ChoicesGap}));
    auto& column = buttons.Add<Engine::VerticalLayoutGroup>();
    column.spacing = ChoiceSpacing;
    column.childAlignment = {0.5f, 0};
    buttons.Add<Engine::ContentSizeFitter>().fitHeight = true;
    handler.buttonsContainer = &buttons;
    handler.freeButtonPrefab = FreeChoiceButton;
    handler.paidButtonPrefab = PaidChoiceButtonTemplate;
    handler.unlockedButtonPrefab = UnlockedChoiceButton;
    return panel;
}

// Builds the end of a chapter from back to front: the backdrop, the poster with its shades, then
// the heading, the statistics and the buttons. The order of the calls is the drawing order, so a
// new picture belongs after whatever it has to cover.
Engine::Object& BuildFinishMenu(Engine::Object& parent) {
    auto& screen = Node(parent, "FinishMenu", Fill());
    auto& menu = screen.Add<FinishMenuUI>();
    Block(screen, "backdrop", Theme::Night, Fill()); // the story below takes no taps
    menu.poster = &Picture(screen, "poster", "", Top(1000));
    // The poster fills the full width and a height of 1000 whatever its proportions are.
    menu.poster->SetPreserveAspect(false);
    // Runs from 900 to 1060, across the poster's lower edge, so that the edge does not show as a
    // hard line.
    Picture(screen, "fade", "UI/scrim", Top(160, 900), true).SetPreserveAspect(false);
    // The heading sits on a shade that darkens the poster's sky towards the top.
    auto& shade =
        Picture(screen, "shade", "UI/scrim", {{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 210}, {0, 420}}, true);
    shade.SetPreserveAspect(false);
    // Turned upside down, so that the dark end is at the top. The shade's pivot is its middle, at
    // 210 of a height of 420, so the turn leaves it covering 0 to 420.
    shade.Owner().Transform().SetRotation(180);
    auto& heading = LocalizedText(
        screen, "title",
        TextStyle{Theme::TitleFont, Theme::TitleLarge, Theme::Cream, Engine::Label::Horizontal::Left},
        Top(130, 150, 100), "finishMenu_title");
    heading.SetVerticalGradient(Engine::Label::Gradient{Theme::Cream, Theme::GoldLight});
    menu.rateButton = &IconButton(screen, "rateButton", "UI/star",
                                  At({1, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {-40, 50}));
    // Inside the margins of 20 the height is 560 - 40 = 520, exactly five rows of 104.
    auto& stats = Node(screen, "stats", At({0.5f, 0}, {960, 560}, {0, 1000}));
    Picture(stats, "back", "UI/panel", Fill(), true);
    BrassFrame(stats);
    auto& origin = Node(stats, "statsOrigin", Fill(40, 20, 40, 20));
    origin.Add<Engine::VerticalLayoutGroup>().childAlignment = {0.5f, 0};
    menu.statsOrigin = &origin;
    menu.statDataPrefab = StatRow;
    // The lower part is stacked by hand: the statistics end at 1560, this button covers 1592 to
    // 1720 and the continue button 1748 to 1880, which leaves 40 on a canvas 1920 high.
    auto& advert = SecondaryButton(screen, "adButton", At({0.5f, 0}, {800, 128}, {0, 1592}), "");
    auto& caption = *advert.Owner().FindChild("caption");
    caption.Add<LocalizeTextMesh>("finishMenu_watchAd");
    // Moved left of the centre to make room for the reward and its star at the right end.
    caption.Transform().SetAnchoredX(-40);
    caption.Get<Engine::Label>()->SetFontSize(42);
    Picture(advert.Owner(), "icon", "UI/advert", At({0, 0.5f}, {64, 64}, {60, 0}));
    // The amount is read from the wallet configuration once, while the screen is being built, so
    // Configs must be ready by then. A reward of 20 would show as "+20".
    Text(advert.Owner(), "reward",
         TextStyle{Theme::BoldFont, 46, Theme::GoldLight, Engine::Label::Horizontal::Right},
         At({1, 0.5f}, {140, 80}, {-110, 0}),
         fmt::format("+{}", Configs::Instance()->walletConfig.starsFinishScreenAdWatchedReward));
    Picture(advert.Owner(), "star", "UI/star", At({1, 0.5f}, {56, 56}, {-44, 0}));
    menu.adButton = &advert;
    menu.continueButton = &PrimaryButtonLocalized(
        screen, "continueButton", At({0.5f, 0}, {800, 132}, {0, 1748}), "finishMenu_continue");
    return screen;
}

// Builds a band across the screen, from 250 to 580, with the chapter's title between two dividers.
// The text keeps 84 from the top and bottom of the band, since each divider takes 34 + 44 = 78
// there.
Engine::Object& BuildChapterTitle(Engine::Object& parent) {
    auto& screen = Node(parent, "ChapterTitle", Fill());
    auto& view = screen.Add<ChapterViewUI>();
    view.SetFadeTime(0.6f);
    auto& band = Node(screen, "band", Top(330, 250));
    // A shade that darkens towards the title's line from both sides.
    Picture(band, "shadeTop", "UI/scrim", {{0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, true)
        .SetPreserveAspect(false);
    // The lower half mirrors the upper one. Its pivot is its own centre, so the half turn flips
    // the shade without moving it out of its half.
    auto& lower =
        Picture(band, "shadeBottom", "UI/scrim", {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, true);
    lower.SetPreserveAspect(false);
    lower.Owner().Transform().SetRotation(180);
    Picture(band, "top", "UI/divider", At({0.5f, 0}, {620, 44}, {0, 34}));
    view.text =
        &Text(band, "text",
              TextStyle{Theme::TitleFont, Theme::TitleSmall, Theme::Cream, Engine::Label::Horizontal::Center,
                        Engine::Label::Vertical::Middle, true, 1.05f},
              Fill(70, 84, 70, 84));
    view.text->SetVerticalGradient(Engine::Label::Gradient{Theme::Cream, Theme::GoldLight});
    auto& bottom = Picture(band, "bottom", "UI/divider", At({0.5f, 1}, {620, 44}, {0, -34}));
    bottom.Owner().Transform().SetRotation(180);
    return screen;
}

// Builds a notice with a badge and a text. Both icons are loaded here and kept by the view, and
// the badge starts with the exclamation mark. The text begins at 168, while the badge ends at 28 +
// 112 = 140.
Engine::Object& BuildPlate(Engine::Object& parent) {
    auto& screen = Node(parent, "Plate", Fill());
    auto& view = screen.Add<PlateUI>();
    auto& assets = Engine::Assets::Current();
    view.exclamationIcon = assets.LoadSpriteNow("UI/exclamation");
    view.relationshipsIcon = assets.LoadSpriteNow("UI/heart");
    auto& plate = Node(screen, "plate", At({0.5f, 0}, {960, 170}, {0, 880}));
    Picture(plate, "back", "UI/plate", Fill(), true);
    view.icon = &Badge(plate, "UI/exclamation", 112, 28);
    view.icon->SetColor(Theme::GoldLight);
    view.text =
        &Text(plate, "text", TextStyle{Theme::StoryFont, 40, Theme::Cream, Engine::Label::Horizontal::Left},
              Fill(168, 18, 40, 18));
    return screen;
}

// Loads both looks of the phone, goblin and dragon, each with a body, a bubble and an author's
// picture, and builds the screen in the goblin look. The two share one layout, so pictures of
// either have to fit the same places.
Engine::Object& BuildPhone(Engine::Object& parent) {
    auto& screen = Node(parent, "Phone", Fill());
    auto& view = screen.Add<PhoneUI>();
    auto& assets = Engine::Assets::Current();
    view.phoneGoblin = assets.LoadSpriteNow("Phone/phone_goblin");
    view.dialogueGoblin = assets.LoadSpriteNow("Phone/dialogue_goblin");
    view.authorGoblin = assets.LoadSpriteNow("Phone/author_goblin");
    view.phoneDragon = assets.LoadSpriteNow("Phone/phone_dragon");
    view.dialogueDragon = assets.LoadSpriteNow("Phone/dialogue_dragon");
    view.authorDragon = assets.LoadSpriteNow("Phone/author_dragon");
    // Above the printer, so that a tap on the text still reads on.
    auto& body = Node(screen, "body", At({0.5f, 0}, {680, 1080}, {0, 84}));
    view.phone = &Picture(body, "phone", "Phone/phone_goblin", Fill());
    view.author = &Picture(body, "author", "Phone/author_goblin", At({0, 0}, {132, 132}, {74, 80}));
    // Starts at 226, clear of the author's picture, which ends at 74 + 132 = 206, and has its
    // height, so the two line up.
    view.authorName =
        &Text(body, "authorName", TextStyle{Theme::UiFont, 38, Theme::Cream, Engine::Label::Horizontal::Left},
              At({0, 0}, {380, 132}, {226, 80}));
    auto& dialogue = Node(body, "dialogue", At({0, 0}, {540, 380}, {76, 270}));
    view.dialogue = &dialogue.Add<Engine::Image>();
    // Takes the sprite loaded above, so this line must stay after the loading.
    view.dialogue->SetSprite(view.dialogueGoblin);
    view.dialogue->SetType(Engine::Image::Type::Sliced);
    view.dialogue->SetRaycastTarget(false);
    view.dialogueText = &Text(dialogue, "dialogueText",
                              TextStyle{Theme::StoryFont, 40, Theme::Cream, Engine::Label::Horizontal::Left,
                                        Engine::Label::Vertical::Top},
                              Fill(40, 34, 40, 64));
    return screen;
}

// Builds the pill that tells of a changed statistic. The view gets a table from each statistic to
// its icon, so a new one needs an entry here; `Stats::None` has an entry too, with the exclamation
// mark.
Engine::Object& BuildStatNotification(Engine::Object& parent) {
    auto& screen = Node(parent, "StatsNotification", Fill());
    auto& view = screen.Add<StatNotificationUI>();
    view.statsInfo = {{Stats::Tactics, "UI/stat_tactics"},
                      {Stats::Intuition, "UI/stat_intuition"},
                      {Stats::HonorOfTheSeelie, "UI/stat_seelie"},
                      {Stats::HonorOfTheUnseelie, "UI/stat_unseelie"},
                      {Stats::RespectOfTheCourts, "UI/stat_respect"},
                      {Stats::None, "UI/exclamation"}};
    auto& pill = Node(screen, "pill", At({0.5f, 0}, {760, 120}, {0, 190}));
    Picture(pill, "back", "UI/counter", Fill(), true);
    view.icon = &Badge(pill, "UI/stat_tactics", 96, 12);
    view.text = &Text(pill, "text",
                      TextStyle{Theme::BoldFont, 44, Theme::Mint, Engine::Label::Horizontal::Left,
                                Engine::Label::Vertical::Middle, false},
                      Fill(130, 8, 36, 8));
    return screen;
}

// Builds the card that presents an item, with arrows at its sides and a button to accept.
// Everything inside is placed by hand: the caption ends at 580 + 110 = 690, where the divider
// begins, and the button starts at 940 - 56 - 132 = 752.
Engine::Object& BuildItemView(Engine::Object& parent) {
    auto& screen = Node(parent, "ItemView", Fill());
    auto& view = screen.Add<ItemViewUI>();
    Block(screen, "scrim", Theme::Scrim, Fill()); // the story below waits for the item
    // Above the printer, whose line tells of the item.
    auto& card = Node(screen, "card", At({0.5f, 0}, {900, 940}, {0, 190}));
    Picture(card, "back", "UI/panel", Fill(), true);
    BrassFrame(card);
    // Added before the item's picture, so that it shines from behind it. Both have their centre at
    // 330: 60 + 540 / 2 here and 110 + 440 / 2 there.
    Picture(card, "glow", "UI/sparkle", At({0.5f, 0}, {540, 540}, {0, 60}))
        .SetColor(Theme::Hex(0xFFBE5C, 0.35f));
    view.view = &Picture(card, "view", "", At({0.5f, 0}, {440, 440}, {0, 110}));
    view.caption = &Text(card, "caption", TextStyle{Theme::TitleFont, Theme::Heading + 6, Theme::GoldLight},
                         Top(110, 580, 60));
    Picture(card, "divider", "UI/divider", At({0.5f, 0}, {520, 40}, {0, 690}));
    view.leftButton = &IconButton(card, "leftButton", "UI/arrow_left",
                                  At({0, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {30, 270}));
    view.rightButton = &IconButton(card, "rightButton", "UI/arrow_right",
                                   At({1, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {-30, 270}));
    view.accept = &PrimaryButton(card, "accept", At({0.5f, 1}, {640, 132}, {0, -56}), "");
    // The view keeps the button's label as well, so that it can set the wording itself; this
    // relies on PrimaryButton giving a child "caption" with a Label.
    view.acceptText = view.accept->Owner().FindChild("caption")->Get<Engine::Label>();
    return screen;
}

// Shows one picture over the darkened story. The close button belongs to the screen and not to the
// frame, so the scaling component on the frame does not sit above it in the tree, and being added
// last it draws over the picture.
Engine::Object& BuildImageView(Engine::Object& parent) {
    auto& screen = Node(parent, "Image", Fill());
    auto& view = screen.Add<ImageViewUI>();
    Block(screen, "scrim", Theme::Scrim, Fill());
    auto& frame = Node(screen, "frame", At({0.5f, 0}, {1000, 1400}, {0, 240}));
    frame.Add<ScaleToScreen>();
    view.view = &Picture(frame, "view", "", Fill());
    view.closeButton = &IconButton(screen, "closeButton", "UI/close",
                                   At({1, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {-40, 90}));
    return screen;
}

} // namespace Verelta::Scenes
