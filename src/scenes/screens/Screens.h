#pragma once

#include "engine/scene/World.h"

#include <memory>

namespace Engine {
class Object;
class Slider;
} // namespace Engine

namespace Verelta::Widgets {
struct Place;
}

namespace Story {
class ConfigurationProvider;
}

namespace Verelta::Scenes {

/// The first screen of a run: the tower under the moon, the game's name and the progress of the
/// start-up, with the loading menu that runs it.
Engine::Object& BuildLoadingScreen(Engine::Object& parent);
/// The picture, the name and the progress bar that every loading screen shows; gives the bar.
Engine::Slider& LoadingBackdrop(Engine::Object& screen);

} // namespace Verelta::Scenes

namespace Verelta {
class NotificationMenu;
class SubmissionMenu;
class RateMenu;
} // namespace Verelta

namespace Verelta::Scenes {

/// The one-button notice, on its own layer above the loading screens.
NotificationMenu& BuildNotificationMenu(Engine::Object& parent);
/// The confirmation dialog, on the dialogs' layer.
SubmissionMenu& BuildSubmissionMenu(Engine::Object& parent);
/// The rate popup, on the dialogs' layer, hidden.
RateMenu& BuildRateMenu(Engine::Object& parent);

} // namespace Verelta::Scenes

namespace Verelta {
namespace UI {
class RelationshipsPopup;
}
class CarouselPreview;
class CurrenciesPanel;
class DailyRewardUI;
class ParticlesUI;
class LobbyUI;
class LoadingScreen;
class StoryOverlay;
} // namespace Verelta

namespace Verelta::Scenes {

/// The lobby on its own layer: the backdrop, the main canvas with the story carousel, a story's page
/// and the navigation bar. Gives the carousel too.
LobbyUI& BuildLobby(Engine::Object& parent, CarouselPreview*& carousel);
/// The menu over a running story, hidden.
StoryOverlay& BuildStoryOverlay(Engine::Object& parent);
/// The story overlay's list of the characters met so far, hidden.
UI::RelationshipsPopup& BuildRelationshipsPopup(Engine::Object& parent);
/// The screen in front of a story that starts, hidden.
LoadingScreen& BuildStoryLoadingScreen(Engine::Object& parent);

/// A page dot of a carousel.
Engine::Object& BuildDot(Engine::Object& parent);
/// The lobby's store menu, hidden: the banners and the three segments of cards.
Engine::Object& BuildShop(Engine::Object& parent);
/// The counters of Stars and Tickets, the time to the next Ticket and the advert's button.
CurrenciesPanel& BuildCurrencies(Engine::Object& parent);
/// The Stars that fly to `target` when the advert's reward is taken.
ParticlesUI& BuildStarParticles(Engine::Object& parent, Engine::Object& target);
/// The daily popup, on the dialogs' layer, hidden.
DailyRewardUI& BuildDailyReward(Engine::Object& parent);

/// The story engine as the game configures it: its text printer, choice panels and buttons, the
/// finish screen and the heroine.
std::shared_ptr<Story::ConfigurationProvider> StoryConfiguration();
/// The story's text printer panel.
Engine::Object& BuildPrinterPanel(Engine::Object& parent);
/// A choice handler's panel, with its three kinds of buttons.
Engine::Object& BuildChoicePanel(Engine::Object& parent);
/// The screen every chapter ends on.
Engine::Object& BuildFinishMenu(Engine::Object& parent);
/// The chapter's title, over the first scene.
Engine::Object& BuildChapterTitle(Engine::Object& parent);
/// A plate of text with its icon.
Engine::Object& BuildPlate(Engine::Object& parent);
/// A message on the heroine's phone.
Engine::Object& BuildPhone(Engine::Object& parent);
/// The short notice of a stat's change.
Engine::Object& BuildStatNotification(Engine::Object& parent);
/// One item, or the carousel the reader picks an item from.
Engine::Object& BuildItemView(Engine::Object& parent);
/// A story picture over the whole screen.
Engine::Object& BuildImageView(Engine::Object& parent);

} // namespace Verelta::Scenes

namespace Verelta::Wardrobe {
class StarsCounter;
class WardrobeController;
} // namespace Verelta::Wardrobe

namespace Verelta::Scenes {

/// The player's Stars in a pill, with the plus to the store at its end: in the wardrobe, the story's
/// printer and wherever else the count is wanted.
Wardrobe::StarsCounter& BuildStarsCounter(Engine::Object& parent, const Widgets::Place& place);
/// The wardrobe on its own layer over the lobby and the story: the dressing room, the heroine, the
/// Stars, and the bottom panel with the tabs, the item and apply or buy. It takes its place among
/// the lobby's menus.
Wardrobe::WardrobeController& BuildWardrobe(Engine::Object& parent, LobbyUI& lobby);

} // namespace Verelta::Scenes

namespace Verelta {
class CheatMenu;
}

namespace Verelta::Scenes {

/// The developer's menu on the topmost layer: its button, the panel of actions and the story
/// variables, and the log; it removes itself in a build without cheats.
CheatMenu& BuildDeveloperMenu(Engine::Object& parent);
/// The lobby's settings screen, hidden.
Engine::Object& BuildSettingsMenu(Engine::Object& parent);
/// The list of chapters to play again, over the story page, hidden.
Engine::Object& BuildRestartMenu(Engine::Object& parent);

} // namespace Verelta::Scenes
