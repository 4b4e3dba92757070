#include "game/core/Configs.h"
#include "game/core/Localization.h"
#include "game/novel/EngineServices.h"
#include "game/novel/choices/CustomChoiceHandler.h"
#include "game/novel/choices/CustomChoiceHandlerPanel.h"
#include "game/novel/views/FinishMenuUI.h"
#include "game/novel/views/PrinterAnchor.h"
#include "scenes/Theme.h"
#include "scenes/Widgets.h"
#include "scenes/screens/Screens.h"

#include "engine/ui/Layouts.h"
#include "story/actors/TextPrinters.h"

#include <set>

namespace Verelta::Scenes {

using namespace Widgets;

namespace {

/// A frame of brass around a panel.
void BrassFrame(Engine::Object& panel) {
    auto& frame = Picture(panel, "frame", "UI/card", Fill(-3, -3, -3, -3), true);
    frame.SetColor(Theme::Brass);
    frame.Owner().SetSiblingIndex(0);
}

TextStyle ChoiceText(glm::vec4 color) {
    return TextStyle{
        Theme::StoryFont, 44, color, Engine::Label::Horizontal::Left, Engine::Label::Vertical::Middle, false};
}

/// A choice's button: its face and summary; `fit` leaves room at the right for what the kind adds.
CustomChoiceButton& ChoiceButton(Engine::Object& parent, const std::string& face, glm::vec4 textColor,
                                 float right) {
    auto& object = Node(parent, "ChoiceButton", Center({1000, 128}));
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

Engine::Object& PaidChoiceButtonTemplate(Engine::Object& parent) {
    auto& choice = ChoiceButton(parent, "UI/choice_paid", Theme::Ink, 230);
    auto& object = choice.Owner();
    object.Add<PaidChoiceButton>();
    auto& pill = Node(object, "price", At({1, 0.5f}, {184, 88}, {-22, 0}));
    pill.Add<Engine::Image>().SetColor(Theme::Hex(0x231545));
    pill.Get<Engine::Image>()->SetRaycastTarget(false);
    choice.priceText =
        &Text(pill, "priceText", TextStyle{Theme::BoldFont, 44, Theme::Cream}, Fill(10, 0, 80, 0));
    Picture(pill, "star", "UI/star", At({1, 0.5f}, {54, 54}, {-20, 0}));
    return object;
}

Engine::Object& UnlockedChoiceButton(Engine::Object& parent) {
    auto& choice = ChoiceButton(parent, "UI/choice_unlocked", Theme::Cream, 260);
    auto& object = choice.Owner();
    LocalizedText(object, "unlocked",
                  TextStyle{Theme::UiFont, 30, Theme::Hex(0xB4F7E4), Engine::Label::Horizontal::Right},
                  At({1, 0.5f}, {200, 60}, {-110, 0}), "choice_unlocked");
    Picture(object, "lock", "UI/unlock", At({1, 0.5f}, {56, 56}, {-40, 0}));
    return object;
}

/// A row of the finish screen.
Engine::Object& StatRow(Engine::Object& parent) {
    auto& row = Node(parent, "StatDataUI", Center({880, 104}));
    auto& data = row.Add<StatDataUI>();
    data.text = &Text(row, "text",
                      TextStyle{Theme::UiFont, 44, Theme::Cream, Engine::Label::Horizontal::Left}, Fill());
    data.text->SetSpriteFolder("UI/Stats");
    return row;
}

/// The heroine: a layered character whose race, face, hair, outfit and accessories the wardrobe
/// and the story switch group by group.
void ConfigureHeroine(Story::ActorMetadata& heroine) {
    heroine.implementation = IProtagonist::Implementation;
    auto layer = [&](std::string path, std::string picture) {
        heroine.layers.push_back({std::move(path), "Heroine/" + std::move(picture)});
    };
    for (int outfit = 0; outfit < 4; ++outfit)
        layer(fmt::format("lookBack/outfit_{}", outfit), fmt::format("outfit_{}_back", outfit));
    for (int hair = 0; hair < 3; ++hair)
        layer(fmt::format("hairBack/hairstyle_{}", hair), fmt::format("hairstyle_{}_back", hair));
    for (int race = 0; race < 3; ++race) {
        layer(fmt::format("person/race_{}/body", race), fmt::format("race_{}_body", race));
        for (auto emotion : {"neutral", "smile", "sad", "angry", "surprised"})
            layer(fmt::format("person/race_{}/emotions/{}", race, emotion),
                  fmt::format("race_{}_face_{}", race, emotion));
        heroine.defaultLayers.push_back(fmt::format("person/race_{}/emotions>neutral", race));
    }
    for (int outfit = 0; outfit < 4; ++outfit)
        layer(fmt::format("look/outfit_{}", outfit), fmt::format("outfit_{}", outfit));
    for (int hair = 0; hair < 3; ++hair)
        layer(fmt::format("hair/hairstyle_{}", hair), fmt::format("hairstyle_{}", hair));
    for (int race = 0; race < 3; ++race)
        layer(fmt::format("ears/race_{}", race), fmt::format("race_{}_ear", race));
    for (int accessory = 0; accessory < 3; ++accessory)
        layer(fmt::format("accessories/accessories_{}", accessory), fmt::format("accessories_{}", accessory));
    for (auto part : {"person/race_0>", "look>outfit_0", "lookBack>outfit_0", "hair>hairstyle_0",
                      "hairBack>hairstyle_0", "ears>race_0", "accessories>accessories_0"})
        heroine.defaultLayers.push_back(part);
}

class GameStoryConfiguration final : public LoadableConfigurationProvider {
public:
    using ConfigurationProvider::GetConfiguration;
    Story::Configuration& GetConfiguration(std::type_index type) override {
        auto& configuration = LoadableConfigurationProvider::GetConfiguration(type);
        if (adjusted.insert(type).second) Adjust(type, configuration);
        return configuration;
    }

private:
    static void Adjust(std::type_index type, Story::Configuration& configuration) {
        if (type == typeid(Story::TextPrintersConfiguration)) {
            static_cast<Story::TextPrintersConfiguration&>(configuration).defaultMetadata.panel =
                BuildPrinterPanel;
        } else if (type == typeid(Story::ChoiceHandlersConfiguration)) {
            auto& metadata = static_cast<Story::ChoiceHandlersConfiguration&>(configuration).defaultMetadata;
            metadata = CustomChoiceHandlerMetadata();
            metadata.panel = BuildChoicePanel;
        } else if (type == typeid(Story::UIConfiguration)) {
            static_cast<Story::UIConfiguration&>(configuration)
                .customUI.push_back({"FinishMenu", BuildFinishMenu});
        } else if (type == typeid(Story::CharactersConfiguration)) {
            auto& characters = static_cast<Story::CharactersConfiguration&>(configuration);
            ConfigureHeroine(characters.metadata["Maren"]);
            for (auto id : {"Maren", "Tom", "Hunter", "Terry", "Mabon", "Ryan"})
                characters.metadata[id].displayName = Localization::Get(std::string("character_") + id);
        }
    }

    std::set<std::type_index> adjusted;
};

} // namespace

std::shared_ptr<Story::ConfigurationProvider> StoryConfiguration() {
    return std::make_shared<GameStoryConfiguration>();
}

Engine::Object& BuildPrinterPanel(Engine::Object& parent) {
    auto& panel = Node(parent, "DialoguePanel", Top(262, 1170, Theme::Margin));
    panel.Add<Engine::CanvasGroup>();
    auto& printer = panel.Add<Story::RevealableTextPrinterPanel>();
    // The lower part of the stage darkens behind the text and the choices under it.
    auto& shade = Picture(panel, "shade", "UI/scrim",
                          {{0, 0}, {1, 0}, {0.5f, 0}, {0, -300}, {2 * Theme::Margin, 1060}}, true);
    shade.SetPreserveAspect(false);
    Picture(panel, "back", "UI/panel", Fill(), true);
    BrassFrame(panel);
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
    Node(panel, "PrinterAnchor", At({0.5f, 1}, {1000, 0}, {0, 30})).Add<PrinterAnchor>();
    return panel;
}

Engine::Object& BuildChoicePanel(Engine::Object& parent) {
    auto& panel = Node(parent, "ChoicePanel", Fill());
    panel.Add<Engine::CanvasGroup>();
    auto& handler = panel.Add<CustomChoiceHandlerPanel>();
    auto& buttons = Node(panel, "buttons", At({0.5f, 0}, {1000, 0}, {0, 1462}));
    auto& column = buttons.Add<Engine::VerticalLayoutGroup>();
    column.spacing = 20;
    column.childAlignment = {0.5f, 0};
    buttons.Add<Engine::ContentSizeFitter>().fitHeight = true;
    handler.buttonsContainer = &buttons;
    handler.freeButtonPrefab = FreeChoiceButton;
    handler.paidButtonPrefab = PaidChoiceButtonTemplate;
    handler.unlockedButtonPrefab = UnlockedChoiceButton;
    return panel;
}

Engine::Object& BuildFinishMenu(Engine::Object& parent) {
    auto& screen = Node(parent, "FinishMenu", Fill());
    auto& menu = screen.Add<FinishMenuUI>();
    Block(screen, "backdrop", Theme::Night, Fill()); // the story below takes no taps
    menu.poster = &Picture(screen, "poster", "", Top(1000));
    menu.poster->SetPreserveAspect(false);
    Picture(screen, "fade", "UI/scrim", Top(160, 900), true).SetPreserveAspect(false);
    // The heading sits on a shade that darkens the poster's sky towards the top.
    auto& shade =
        Picture(screen, "shade", "UI/scrim", {{0, 0}, {1, 0}, {0.5f, 0.5f}, {0, 210}, {0, 420}}, true);
    shade.SetPreserveAspect(false);
    shade.Owner().Transform().SetRotation(180);
    auto& heading = LocalizedText(
        screen, "title",
        TextStyle{Theme::TitleFont, Theme::TitleLarge, Theme::Cream, Engine::Label::Horizontal::Left},
        Top(130, 150, 100), "finishMenu_title");
    heading.SetVerticalGradient(Engine::Label::Gradient{Theme::Cream, Theme::GoldLight});
    menu.rateButton = &IconButton(screen, "rateButton", "UI/star",
                                  At({1, 0}, {Theme::TouchTarget, Theme::TouchTarget}, {-40, 50}));
    auto& stats = Node(screen, "stats", At({0.5f, 0}, {960, 560}, {0, 1000}));
    Picture(stats, "back", "UI/panel", Fill(), true);
    BrassFrame(stats);
    auto& origin = Node(stats, "statsOrigin", Fill(40, 20, 40, 20));
    origin.Add<Engine::VerticalLayoutGroup>().childAlignment = {0.5f, 0};
    menu.statsOrigin = &origin;
    menu.statDataPrefab = StatRow;
    auto& advert = SecondaryButton(screen, "adButton", At({0.5f, 0}, {800, 128}, {0, 1592}), "");
    auto& caption = *advert.Owner().FindChild("caption");
    caption.Add<LocalizeTextMesh>("finishMenu_watchAd");
    caption.Transform().SetAnchoredX(-40);
    caption.Get<Engine::Label>()->SetFontSize(42);
    Picture(advert.Owner(), "icon", "UI/advert", At({0, 0.5f}, {64, 64}, {60, 0}));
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

} // namespace Verelta::Scenes
