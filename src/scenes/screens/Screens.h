#pragma once

namespace Engine {
class Object;
}

namespace Verelta::Scenes {

/// The first screen of a run: the tower under the moon, the game's name and the progress of the
/// start-up, with the loading menu that runs it.
Engine::Object& BuildLoadingScreen(Engine::Object& parent);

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
