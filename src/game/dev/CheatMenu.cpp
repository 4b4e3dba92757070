/*
 * Runs the developers' cheat panel: at start the config decides whether the menu sets itself up or
 * destroys its own object. Setting up wires the open button, the close button and one button per
 * action, and keeps the object across scene loads; three simultaneous touches open the panel as
 * well. Each opening rebuilds the listing of story variables and, in passing, stores the variable
 * manager that the progress reset relies on later. The actions themselves go straight to the
 * wallet, save, story and novel singletons.
 */
#include "game/dev/CheatMenu.h"

#include "game/core/Configs.h"
#include "game/core/SaveLoadData.h"
#include "game/dev/DebugConsole.h"
#include "game/economy/Stars.h"
#include "game/economy/Tickets.h"
#include "game/economy/Wallet.h"
#include "game/novel/CharactersIntroductor.h"
#include "game/novel/NovelController.h"
#include "game/novel/StoryConfig.h"
#include "game/novel/StoryController.h"
#include "game/novel/StoryVariables.h"
#include "game/online/Analytics.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/host/Application.h"
#include "engine/ui/Interface.h"
#include "story/services/Services.h"
#include "story/services/StoryEngine.h"

namespace Verelta {

namespace {

// False while the configs do not exist, so a start without them takes the path that removes the
// menu.
bool UseCheats() {
    auto* configs = Configs::Instance();
    return configs && configs->globalSettings.UseCheats();
}

} // namespace

void CheatMenu::Create() { canvasGroup = Get<Engine::CanvasGroup>(); }

void CheatMenu::OnEnable() {
    // The listing of the moment the menu first appears; later it follows each opening.
    if (shownOnce) return;
    shownOnce = true;
    Show();
}

void CheatMenu::Start() {
    if (UseCheats())
        SetWithCheatsEnabled();
    else
        SetWithCheatsDisabled();
    isInitialized = true;
}

void CheatMenu::Update() {
    // A menu that removes itself still runs to the end of that frame.
    if (isInitialized && UseCheats() && Engine::Interface::Current().AllTouches() == 3) ShowMenu();
}

void CheatMenu::SetWithCheatsEnabled() {
    if (canvasGroup) {
        canvasGroup->SetInteractable(true);
        canvasGroup->SetAlpha(1);
        canvasGroup->SetBlocksRaycasts(true);
    }
    // Hides only the panel; the show button and the touch check in Update are what bring it back.
    panel->SetActive(false);
    Init();
    showButton->Owner().SetActive(true);
    showButton->onClick.Connect(*this, [this] { ShowMenu(); });
    Engine::World::Current().KeepAcrossLoads(Owner());
}

void CheatMenu::SetWithCheatsDisabled() { Owner().Destroy(); }

void CheatMenu::Init() {
    if (debugConsole) debugConsole->Initialize();
    if (auto* close = panel->Get<Engine::Button>()) close->onClick.Connect(*this, [this] { CloseMenu(); });
    AddButton([this] { AddStars(); }, "Добавить звёзды");
    AddButton([this] { AddTicket(); }, "Добавить билеты");
    AddButton([this] { DeleteSavedData(); }, "Сброс прогресса");
    AddButton([this] { DeleteSavedSlots(); }, "Сброс сценария");
    AddButton([this] { IncrementPassedChapters(); }, "Пройти главу");
    AddButton([this] { ShowLog(); }, "Лог");
}

void CheatMenu::AddButton(std::function<void()> action, const std::string& text) {
    auto& copy = buttonPrefab(*buttonsOrigin);
    auto* button = copy.GetInChildren<Engine::Button>(true);
    // A template without a button stops here, with this object's path in the message, since the
    // action would have nothing to hang on. One without a label still works, only unnamed.
    Engine::Require(button != nullptr, "{}: the action button's template has no button", Owner().Path());
    button->onClick.Connect(*this, std::move(action));
    if (auto* label = button->Owner().GetInChildren<Engine::Label>(true)) label->SetText(text);
}

void CheatMenu::ShowMenu() {
    if (auto* analytics = Analytics::AnalyticsFramework::Instance()) analytics->TrackCheatMenuOpened();
    panel->SetActive(true);
    Show();
}

void CheatMenu::Show() {
    if (starsCounter) {
        auto* wallet = Wallet::Instance();
        starsCounter->SetActive(wallet && wallet->IsInitialized());
    }
    // Without a running story engine the label keeps its previous text and `variableManager` its
    // previous value, which is null if no earlier call found the engine.
    if (!Story::StoryEngine::Initialized()) return;
    variableManager = &Story::StoryEngine::GetService<Story::ICustomVariableManager>();
    std::string listing;
    // One row per variable, such as "courage 3". It is a snapshot: a value that changes while the
    // panel is open appears only at the next call.
    for (auto& [name, value] : variableManager->GetAllVariables())
        listing += name + " " + value + "\n";
    if (statsText) statsText->SetText(listing);
}

void CheatMenu::CloseMenu() { panel->SetActive(false); }

void CheatMenu::ShowLog() {
    if (debugConsole) debugConsole->OpenConsole();
}

// Counted from the current amount as one change: 120 Stars become 170.
void CheatMenu::AddStars() { Wallet::Instance()->Stars().Add(StarsAdded); }

void CheatMenu::AddTicket() { Wallet::Instance()->Tickets().Add(TicketsAdded); }

void CheatMenu::DeleteSavedData() {
    SaveLoadData::Instance()->DeleteSaves();
    auto& wallet = *Wallet::Instance();
    // Reset is an ordinary change to the start amount, so the counters on screen hear the
    // difference and follow.
    wallet.Stars().Reset();
    wallet.Tickets().Reset();
    CharactersIntroductor::Instance()->ResetAll();
    // What is in memory too: the next save would otherwise write the old progress back.
    StatsController::Instance()->Reset();
    RelationshipsController::Instance()->Reset();
    MascotsController::Instance()->Reset();
    if (auto* wardrobe = Wardrobe::WardrobeController::Instance()) wardrobe->ResetAll();
    // Null until Show has found the story engine running, and in that case no variable is touched.
    // Values become "0" but the names stay, so the listing keeps its rows.
    if (variableManager)
        for (auto& [name, value] : variableManager->GetAllVariables())
            variableManager->SetVariableValue(name, "0");
    // The count restarts at 1, not 0, so one use of the chapter cheat afterwards brings the
    // current story to 2.
    for (auto& story : StoryController::Instance()->Config().stories)
        story.SetPassedChaptersCount(1);
    Engine::Application::Current().GetPreferences().DeleteAll();
    DeleteSavedSlots();
}

void CheatMenu::DeleteSavedSlots() { NovelController::Instance()->DeleteSaveSlots(); }

void CheatMenu::IncrementPassedChapters() {
    auto& story = StoryController::Instance()->CurrentStory();
    story.SetPassedChaptersCount(story.PassedChaptersCount() + 1);
}

} // namespace Verelta
