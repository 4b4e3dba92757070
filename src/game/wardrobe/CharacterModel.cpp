/*
 * Keeps what the heroine wears, previews and owns, with one LayerGroup per selection mode. Each
 * CharacterLayer takes its id from its object's name and its ownership from price and purchases;
 * the first Show sorts the layers into groups by the last dressing. From then on equippedId is the
 * item on view, ownedId the one to fall back on, and the cursor the place a step starts from.
 * ChangeItem previews, SaveDressed writes the dressing and drops previews that are not owned, and
 * Close hides the equipped items. SaveDressed, SetNewViewGroup and ChangeItem need an earlier
 * Show.
 */
#include "game/wardrobe/CharacterModel.h"

#include "game/core/Localization.h"
#include "game/novel/StoryConfig.h"
#include "game/wardrobe/WardrobeController.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"

#include <algorithm>
#include <charconv>

namespace Verelta::Wardrobe {

void CharacterLayer::Create() {
    nameKey = Owner().Name();
    auto underscore = nameKey.rfind('_');
    auto digits = underscore == std::string::npos ? nameKey : nameKey.substr(underscore + 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    // "hair_12" gives 12. "hair_12b" stops at the "b" with 12 already in id, hence the reset to 0
    // below.
    if (error != std::errc{} || end != digits.data() + digits.size() || digits.empty()) {
        Engine::Log::Error("Can't parse int in layer: {}", nameKey);
        id = 0;
        Owner().SetActive(false);
    }
    auto* controller = WardrobeController::Instance();
    // Without a controller the list is empty, and only free items count as owned.
    const auto& purchased = controller ? controller->PurchasedItems() : std::vector<std::string>{};
    isOwned = price == 0 || std::find(purchased.begin(), purchased.end(), nameKey) != purchased.end();
}

// Undoes the activation, so Show on such a layer leaves its own object off.
void HiddenLayer::OnEnable() { Owner().SetActive(false); }

void CharacterLayer::SetShown(bool shown) {
    Owner().SetActive(shown);
    for (auto& part : parts)
        if (part) part->SetActive(shown);
}

void CharacterLayer::Show() { SetShown(true); }
void CharacterLayer::Hide() { SetShown(false); }

LayerGroup::LayerGroup(std::vector<CharacterLayer*> given, int saved) {
    std::reverse(given.begin(), given.end());
    for (auto* layer : given)
        layers.Add(layer);
    equippedId = saved;
    initialEquippedId = saved;
    SetOwnedId(saved);
    // The id serves as the index, so the reversed list must hold ids 0, 1, 2… at those very
    // positions.
    layers.SetCurrentIndex(saved);
    UseNormalRule();
}

void LayerGroup::UseNormalRule() {
    canEquipLayer = [this](CharacterLayer& layer) { return CanEquipNextLayer(layer); };
}

// An item that is not owned is equipped only: ownedId keeps its former value, which is 0 in a new
// group.
void LayerGroup::SetOwnedId(int id) {
    equippedId = id;
    if (GetLayer(id).IsOwned()) ownedId = id;
}

bool LayerGroup::HasLayer(int id) const {
    return std::any_of(layers.begin(), layers.end(),
                       [id](CharacterLayer* layer) { return layer->Id() == id; });
}

CharacterLayer& LayerGroup::GetLayer(int id) {
    for (auto* layer : layers)
        if (layer->Id() == id) return *layer;
    throw Engine::PreconditionError(fmt::format("У группы нет слоя с id {0}", id));
}

int LayerGroup::LayerToSave() { return Equipped().IsOwned() ? equippedId : ownedId; }

// With 5 equipped but not owned and 2 owned, both ids become 2; with 5 owned, both become 5.
void LayerGroup::Save() {
    equippedId = LayerToSave();
    SetOwnedId(LayerToSave());
}

void LayerGroup::Closed() {
    equippedId = initialEquippedId;
    exclusiveLayers.clear();
    UseNormalRule();
}

void LayerGroup::HideAll() {
    for (auto* layer : layers)
        layer->Hide();
}

// Ids are compared as decimal text, and those that match nothing are ignored as long as another
// matches. The item equipped is the first in group order, not in `ids`: "5" and "2" equip 2.
void LayerGroup::RevealExclusiveLayers(const std::vector<std::string>& ids) {
    std::vector<CharacterLayer*> matching;
    for (auto* layer : layers)
        if (std::find(ids.begin(), ids.end(), std::to_string(layer->Id())) != ids.end())
            matching.push_back(layer);
    if (matching.empty())
        throw Engine::PreconditionError(
            fmt::format("The wardrobe view names no layer of its group: {}", fmt::join(ids, ", ")));
    exclusiveLayers = std::move(matching);
    HideAll();
    auto first = exclusiveLayers.front()->Id();
    layers.SetCurrentIndex(first);
    equippedId = first;
    exclusiveLayers.front()->Show();
    canEquipLayer = [this](CharacterLayer& layer) { return CanEquipExclusiveLayer(layer); };
}

void LayerGroup::Switch(Step step) {
    int start = layers.CurrentIndex();
    // Count() steps go once round the list and end at the start, so a sole admitted item is chosen
    // again. From 1 of 4 items with only 3 admitted, Next passes 2 and takes 3.
    for (int moved = 0; moved < layers.Count(); ++moved) {
        auto* layer = step == Step::Next ? layers.MoveNext() : layers.MovePrevious();
        if (canEquipLayer(*layer)) {
            equippedId = layer->Id();
            return;
        }
    }
    // No item qualifies: the cursor stays where it was.
    layers.SetCurrentIndex(start);
}

bool LayerGroup::CanEquipNextLayer(CharacterLayer& layer) const {
    if (!layer.IsHiddenInitially()) return true;
    auto* controller = WardrobeController::Instance();
    return controller && controller->UnlockedItems().contains(layer.NameKey());
}

// Hidden items qualify too: the view's list alone decides.
bool LayerGroup::CanEquipExclusiveLayer(CharacterLayer& layer) const {
    return std::find(exclusiveLayers.begin(), exclusiveLayers.end(), &layer) != exclusiveLayers.end();
}

namespace {

/// A dressing from a build whose heroine had more items: she wears the group's first one instead.
int KnownId(bool known, int id) {
    if (known) return id;
    Engine::Log::Error("У группы нет слоя с id {0}", id);
    // Each group therefore needs a layer with id 0, or GetLayer raises while the group is built.
    return 0;
}

} // namespace

CharacterData& CharacterModel::Data() { return *WardrobeController::Instance()->Data(); }

std::vector<LayerGroup*> CharacterModel::Groups() {
    std::vector<LayerGroup*> list;
    for (auto mode : Modes())
        if (auto found = groups.find(mode); found != groups.end()) list.push_back(&found->second);
    return list;
}

void CharacterModel::BuildGroups() {
    lastSessionDressed = Data().LastDressing();
    for (auto mode : Modes()) {
        std::vector<CharacterLayer*> layers;
        for (auto& layer : allChildren)
            if (layer && layer->LayerType() == mode) layers.push_back(layer.Get());
        int id = lastSessionDressed.GetVar(mode);
        int saved = KnownId(
            std::any_of(layers.begin(), layers.end(), [id](auto* layer) { return layer->Id() == id; }), id);
        groups.emplace(mode, LayerGroup(std::move(layers), saved));
    }
    isInitialized = true;
}

void CharacterModel::Show(const WardrobeViewData* view) {
    if (!isInitialized) BuildGroups();
    for (auto* group : Groups())
        group->ResetEquipped();
    for (auto* group : Groups())
        group->HideAll();
    for (auto* group : Groups()) {
        group->ShowOwned();
        // The cursor shows what she wears, not the item previewed when the wardrobe last closed.
        group->FollowEquipped();
    }
    // Comes after the loops, which would otherwise put the group back on its owned item.
    if (view) GetGroup(view->ExclusiveLayers().mode).RevealExclusiveLayers(view->ExclusiveLayers().layers);
    if (!currentGroup) currentGroup = &GetGroup(WardrobeSelectionMode::Race);
}

void CharacterModel::Close() {
    if (!isInitialized) return;
    // Hiding comes first: Closed changes equippedId, by which HideEquipped finds its layer.
    for (auto* group : Groups())
        group->HideEquipped();
    for (auto* group : Groups())
        group->Closed();
}

void CharacterModel::SaveDressed() {
    auto& race = GetGroup(WardrobeSelectionMode::Race);
    auto& hair = GetGroup(WardrobeSelectionMode::Hairstyle);
    auto& outfit = GetGroup(WardrobeSelectionMode::Outfit);
    auto& accessories = GetGroup(WardrobeSelectionMode::Accessories);
    DressingData dressing(race.LayerToSave(), hair.LayerToSave(), outfit.LayerToSave(),
                          accessories.LayerToSave());
    auto* controller = WardrobeController::Instance();
    Data().Save(dressing, controller->PurchasedItems(), controller->UnlockedItems());
    for (auto* group : Groups()) {
        // A previewed item that is not owned gives way to the kept one: she shows the look that was
        // saved, and a group never draws two items at once.
        bool previewed = group->LayerToSave() != group->EquippedId();
        // Must precede Save, after which HideEquipped would hide the kept item and leave the
        // preview showing.
        if (previewed) group->HideEquipped();
        group->Save();
        if (previewed) {
            group->ShowEquipped();
            group->FollowEquipped();
        }
    }
}

// Before the first Show there is nothing to refresh, as BuildGroups reads the dressing itself.
// Later, only ids and cursors change here; the pictures follow at the next Show.
void CharacterModel::OnLayersUpdated() {
    if (!isInitialized) return;
    lastSessionDressed = Data().LastDressing();
    for (auto mode : Modes()) {
        auto& group = GetGroup(mode);
        int id = lastSessionDressed.GetVar(mode);
        group.SetOwnedId(KnownId(group.HasLayer(id), id));
        group.FollowEquipped();
    }
}

// The former group's item stays visible.
void CharacterModel::SetNewViewGroup(WardrobeSelectionMode mode) {
    currentGroup = &GetGroup(mode);
    currentGroup->ShowEquipped();
}

// Hides before switching, because Switch overwrites equippedId. When no item qualifies, the cursor
// is back where it was and its item is shown again.
void CharacterModel::ChangeItem(Step step) {
    currentGroup->HideEquipped();
    currentGroup->Switch(step);
    CurrentLayer().Show();
}

std::string CharacterModel::CurrentItemName() { return Localization::Get(CurrentLayer().NameKey()); }

} // namespace Verelta::Wardrobe
