#pragma once

#include "game/core/SharedTypes.h"
#include "game/core/Singleton.h"
#include "game/core/ui/UiBases.h"
#include "game/novel/StoryData.h"
#include "game/wardrobe/CharacterModel.h"
#include "game/wardrobe/WardrobeData.h"

#include "engine/scene/Container.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Verelta {
class LobbyUI;
struct WardrobeViewData;
} // namespace Verelta

namespace Verelta::Wardrobe {

class WardrobeNavigationPanel;
class WardrobeSelector;

/// The wardrobe: set up once a run, opened from the lobby or from a story (whole, or limited to a
/// chapter's own items), closed back to where it came from or on to the store. It sells items for
/// Stars, keeps each finished chapter's dressing, and rolls the look back when a chapter is
/// restarted.
class WardrobeController final : public AutoCleanupSingleton<WardrobeController> {
public:
    static constexpr float ShowDuration = 0.3f;

    Engine::Ref<Engine::Object> characterParent;
    Engine::Ref<Engine::Object> background;
    Engine::Ref<ScriptableCanvas> canvas;
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<WardrobeNavigationPanel> navigationPanel;
    Engine::Ref<WardrobeSelector> selector;
    Engine::Ref<Engine::Object> characterSpawnPoint;
    Engine::Template characterPrefab;

    Engine::Event<> OnClosed;
    Engine::Event<WardrobeSelectionMode> OnRequestedSelectionModeChange;

    void Construct(LobbyUI& lobby);

    /// The one-time set-up; a second call while the first waits for its frame waits with it.
    Engine::Task<> Initialize();
    void Open(WardOpenSource source);
    /// From a story, limited to a chapter's view; a view that names no layer of its group raises
    /// before anything opens.
    void OpenExclusive(const WardrobeViewData& view);
    void Close(bool openStore);
    void TryPurchaseItem();
    /// Keeps the current dressing as the finished chapter's snapshot.
    void SaveStoryDressing(const StoryData& storyData);
    /// Rolls the look back to the chapter before the restarted one.
    void OnChapterRestart(const StoryData& storyToRestart);
    /// A new player's wardrobe: nothing bought, unlocked or kept, and the first look, in memory as
    /// in the record. Nothing to do before the set-up has read the record.
    void ResetAll();

    bool IsInitialized() const { return isInitialized; }
    /// Between an opening and the start of its closing.
    bool IsOpen() const { return isOpen; }
    WardOpenSource OpenSource() const { return openSource; }
    CharacterModel* Character() const { return character.Get(); }
    CharacterData* Data() const { return data.get(); }
    std::vector<std::string>& PurchasedItems() { return data ? data->purchasedItems : noPurchases; }
    std::map<std::string, StoryData>& UnlockedItems() { return data ? data->unlockedItems : noUnlocks; }

private:
    void Inject(Engine::Container& container) override;
    void Create() override;
    void OnEnable() override;
    void OnDisable() override;

    void ChangeSelectionMode(WardrobeSelectionMode mode);
    void FixBlackScreen();
    static Engine::Task<> EnableInput();
    Engine::Task<> ClosedFromNovel(bool openStore);
    /// The steps every opening shares: the source, the state, the scene and the analytics.
    void BeginOpening(WardOpenSource source);
    void Fade(bool visible);
    /// Writes the record with the current dressing and the collections as they stand.
    void WriteRecord();

    bool isInitialized = false;
    bool isOpen = false;
    WardOpenSource openSource = WardOpenSource::None;
    Engine::Ref<LobbyUI> lobbyUI;
    Engine::Ref<CharacterModel> character;
    std::unique_ptr<CharacterData> data;
    std::vector<std::string> noPurchases;
    std::map<std::string, StoryData> noUnlocks;
    bool initializing = false;
    Engine::Connection modeRequested;
    Engine::Connection gameLoaded;
};

} // namespace Verelta::Wardrobe
