/*
 * Lists the introduced characters with their friendship and love totals, as numbers and as bar
 * handles. Show makes a row from viewPrefab for each id that CharactersIntroductor holds, and the
 * row reads its totals from RelationshipsController and passes them to its two Fillers. Hide
 * destroys the rows, so it must come between two calls of Show, or the new rows would join the old
 * ones.
 */
#include "game/novel/views/RelationshipsPopup.h"

#include "game/core/Configs.h"
#include "game/lobby/LobbyUI.h"
#include "game/novel/CharactersIntroductor.h"
#include "game/novel/StoryVariables.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Interface.h"

namespace Verelta::UI {

// The handle's starting x is the only measure of the bar: at 100, the handle runs from -100 to
// 100. It must be read before the first Fill moves the handle.
void Filler::Create() {
    handleLength = handle->Transform().AnchoredPosition().x;
    maxX = handleLength;
    minX = -handleLength;
}

void Filler::Fill(int points) {
    float shown = points < 0 ? 0.0f : static_cast<float>(points);
    // With a handleLength of 100, 20 points give -100 + 20 / 80 * 200 = -50, and 40 points give 0,
    // the centre.
    handle->Transform().SetAnchoredPosition({minX + shown / totalPoints * 2 * handleLength, 0});
}

void RelationshipsView::Initialize(const std::string& charId) {
    avatar->SetSpriteKey(Configs::Instance()->avatarsConfig.Get(charId));
    auto* relationships = RelationshipsController::Instance();
    int friendshipValue = relationships->GetRelationship(charId + "_friendship").TotalValue();
    int loveValue = relationships->GetRelationship(charId + "_love").TotalValue();
    friendship->SetText(std::to_string(friendshipValue));
    relationship->SetText(std::to_string(loveValue));
    friendshipFiller->Fill(friendshipValue);
    relationshipFiller->Fill(loveValue);
}

void RelationshipsPopup::Initialize(StoryOverlay& owner) { overlay = &owner; }

void RelationshipsPopup::Create() {
    clickThrough->onClick.Connect(*this, [this] {
        if (overlay) overlay->SwitchRelationships();
    });
}

void RelationshipsPopup::Show() {
    Owner().SetActive(true);
    BuildViews();
    // Off and on again, so that the fresh rows are laid out as the popup shows.
    Owner().SetActive(false);
    Owner().SetActive(true);
}

void RelationshipsPopup::BuildViews() {
    auto* introductor = CharactersIntroductor::Instance();
    if (!introductor || introductor->Characters().empty()) return;
    auto& world = Engine::World::Current();
    for (const auto& id : introductor->Characters()) {
        auto& made = world.Instantiate(viewPrefab, *parent);
        try {
            made.Require<RelationshipsView>().Initialize(id);
        } catch (const std::exception& error) {
            // A row that cannot be built costs only itself: the others are still listed.
            Engine::Log::Error("{}: no row for the character \"{}\": {}", Owner().Path(), id, error.what());
            made.SetActive(false);
            made.Destroy();
            continue;
        }
        // Only rows that were filled are kept, so Hide has no failed row to deal with.
        views.emplace_back(&made);
    }
    if (Engine::Interface::HasCurrent()) Engine::Interface::Current().Layout();
}

void RelationshipsPopup::Hide() {
    // A row destroyed elsewhere leaves an empty reference, which is skipped.
    for (auto& view : views)
        if (view) view->Destroy();
    views.clear();
    Owner().SetActive(false);
}

} // namespace Verelta::UI
