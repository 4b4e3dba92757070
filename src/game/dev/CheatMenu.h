#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>

namespace Story {
class ICustomVariableManager;
}

namespace Verelta {

class DebugConsole;

/// The developer's menu of a build with cheats: a button that opens a panel of actions on the
/// player's progress, and the story variables with their values. In any other build it removes
/// itself as it starts. Its labels are the developers' own, in Russian, not the players' texts.
class CheatMenu final : public Engine::Component {
public:
    /// Makes one action button under `buttonsOrigin`, with a label among its children.
    using ButtonPrefab = std::function<Engine::Object&(Engine::Object& parent)>;

    static constexpr int StarsAdded = 50;
    static constexpr int TicketsAdded = 5;

    /// Closes itself when tapped: its own button.
    Engine::Ref<Engine::Object> panel;
    Engine::Ref<Engine::Button> showButton;
    ButtonPrefab buttonPrefab;
    Engine::Ref<Engine::Object> buttonsOrigin;
    /// Shown only while the wallet is up.
    Engine::Ref<Engine::Object> starsCounter;
    Engine::Ref<Engine::Label> statsText;
    Engine::Ref<DebugConsole> debugConsole;

    void SetWithCheatsEnabled();
    void SetWithCheatsDisabled();
    void ShowMenu();
    /// The wallet's counter, and the listing of the story variables when the story engine is up.
    void Show();
    void CloseMenu();
    void ShowLog();

    void AddStars();
    void AddTicket();
    /// Every save, count, introduction, story variable, chapter count and preference goes back to
    /// a new player's, in memory as on disk.
    void DeleteSavedData();
    void DeleteSavedSlots();
    void IncrementPassedChapters();

private:
    void Create() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void Init();
    void AddButton(std::function<void()> action, const std::string& text);

    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    Story::ICustomVariableManager* variableManager = nullptr;
    bool isInitialized = false;
    bool shownOnce = false;
};

} // namespace Verelta
