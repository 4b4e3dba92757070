#pragma once

#include "game/core/SharedTypes.h"
#include "game/util/CircularList.h"
#include "game/wardrobe/WardrobeData.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Verelta {
struct WardrobeViewData;
}

namespace Verelta::Wardrobe {

/// The direction of a step through items: `Last` is the previous one.
enum class Step { Next = 0, Last = 1 };

/// One item of the heroine: its object carries the item's picture and is named by the item's key.
class CharacterLayer final : public Engine::Component {
public:
    WardrobeSelectionMode layerType = WardrobeSelectionMode::Race;
    /// In Stars; 0 is free and owned from the start.
    int price = 0;
    /// Kept out of reach until a story unlocks it.
    bool isHiddenInitially = false;
    /// Pictures of the item that lie elsewhere in the figure (the back of a dress, behind the body):
    /// they show and hide with it.
    std::vector<Engine::Ref<Engine::Object>> parts;

    int Id() const { return id; }
    const std::string& NameKey() const { return nameKey; }
    bool IsOwned() const { return isOwned; }
    int Price() const { return price; }
    WardrobeSelectionMode LayerType() const { return layerType; }
    bool IsHiddenInitially() const { return isHiddenInitially; }

    void Show();
    void Hide();
    void Purchase() { isOwned = true; }
    /// A new player's: owned only when free.
    void ForgetPurchase() { isOwned = price == 0; }

private:
    void Create() override;
    void SetShown(bool shown);

    int id = 0;
    std::string nameKey;
    bool isOwned = false;
};

/// An item that can be chosen, named, priced, bought and saved, but never shows a picture.
class HiddenLayer final : public Engine::Component {
    void OnEnable() override;
};

/// The items of one group: what is equipped, what is owned, the id it was built with, a cursor
/// that wraps around, and the rule of which items a step may land on.
class LayerGroup {
public:
    using Rule = std::function<bool(CharacterLayer&)>;

    /// `layers` in the order of the character's list (highest id first); `saved` is the dressing's
    /// id for the group.
    LayerGroup(std::vector<CharacterLayer*> layers, int saved);

    CharacterLayer& CurrentLayer() { return *layers.Current(); }
    int EquippedId() const { return equippedId; }
    void SetEquippedId(int id) { equippedId = id; }
    int OwnedId() const { return ownedId; }
    /// Equips the item, and owns it for the group when it is owned.
    void SetOwnedId(int id);
    /// The first layer with the id; raises when the group has none.
    CharacterLayer& GetLayer(int id);
    bool HasLayer(int id) const;
    CharacterLayer& Equipped() { return GetLayer(equippedId); }
    /// The equipped item when it is owned, else the owned one.
    int LayerToSave();
    void ShowEquipped() { Equipped().Show(); }
    void HideEquipped() { Equipped().Hide(); }
    void ShowOwned() { GetLayer(ownedId).Show(); }
    void ResetEquipped() { equippedId = ownedId; }
    /// Puts the cursor on the equipped item.
    void FollowEquipped() { layers.SetCurrentIndex(equippedId); }
    void Save();
    void Closed();
    void HideAll();
    /// Limits the group to the layers with these ids, and equips the first of them. Raises when
    /// none matches, before anything changes.
    void RevealExclusiveLayers(const std::vector<std::string>& ids);
    /// Moves the cursor on to the next item the rule admits; with none, it stays where it is.
    void Switch(Step step);
    bool CanEquipNextLayer(CharacterLayer& layer) const;
    bool CanEquipExclusiveLayer(CharacterLayer& layer) const;
    const std::vector<CharacterLayer*>& ExclusiveLayers() const { return exclusiveLayers; }

private:
    void UseNormalRule();

    CircularList<CharacterLayer*> layers;
    int equippedId = 0;
    int ownedId = 0;
    std::vector<CharacterLayer*> exclusiveLayers;
    int initialEquippedId = 0;
    Rule canEquipLayer;
};

/// The heroine as the wardrobe shows her: her layers in four groups, built at the first showing
/// from the dressing of that moment.
class CharacterModel final : public Engine::Component {
public:
    /// Every layer, each group's highest id first.
    std::vector<Engine::Ref<CharacterLayer>> allChildren;

    void Show(const WardrobeViewData* view);
    void Close();
    void SaveDressed();
    /// Takes the current dressing again after a restart has rolled it back.
    void OnLayersUpdated();
    void SetNewViewGroup(WardrobeSelectionMode mode);
    void ChangeItem(Step step);

    CharacterLayer& CurrentLayer() { return currentGroup->CurrentLayer(); }
    int CurrentItemPrice() { return CurrentLayer().Price(); }
    std::string CurrentItemName();
    LayerGroup& GetGroup(WardrobeSelectionMode mode) { return groups.at(mode); }
    std::vector<LayerGroup*> Groups();
    bool IsInitialized() const { return isInitialized; }
    CharacterData& Data();

private:
    void BuildGroups();

    std::map<WardrobeSelectionMode, LayerGroup> groups;
    LayerGroup* currentGroup = nullptr;
    DressingData lastSessionDressed;
    bool isInitialized = false;
};

} // namespace Verelta::Wardrobe
