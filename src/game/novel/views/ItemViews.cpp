/*
 * Runs the story's item, picture and phone views. In the item view, Add builds a carousel whose
 * accepted entry becomes a small script that sends the story to its target, while ShowSingle shows
 * an item that accepting merely puts away; Get takes an empty activeItems as the sign of the
 * second case. The item view writes its slot state through the JSON functions here. The picture
 * and phone views pass their content to ShowContent instead, and their base class stores it and
 * refills them after a load.
 */
#include "game/novel/views/ItemViews.h"

#include "game/core/Localization.h"
#include "game/novel/NovelController.h"

#include "engine/base/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Interface.h"
#include "story/playback/ScriptPlayer.h"
#include "story/services/StoryEngine.h"

namespace Verelta {

namespace {

/// A beat for the accept button's press to show before the view goes.
constexpr double AcceptDelay = 0.1;

// The type is stored by its name, so reordering the enum leaves stored slots readable, while
// renaming a value does not.
nlohmann::json ItemToJson(const ItemData& item) {
    return {{"type", Utilities::EnumName(item.type)}, {"sprite", item.sprite}};
}

ItemData ItemFromJson(const nlohmann::json& json) {
    return {Utilities::ParseEnum<ItemType>(json.at("type").get<std::string>()),
            json.at("sprite").get<std::string>()};
}

} // namespace

// A target named "Ch2" with the value "Gift" becomes script "Ch2" and label "Gift" beside the
// item's own keys. Label and single are left out when they hold nothing, and from_json tells
// absence by the missing key.
void to_json(nlohmann::json& json, const ItemViewUI::GameState& state) {
    auto items = nlohmann::json::array();
    for (auto& [item, target] : state.ActiveItems) {
        auto entry = ItemToJson(item);
        entry["script"] = target.name;
        if (target.value) entry["label"] = *target.value;
        items.push_back(std::move(entry));
    }
    json = {{"ActiveItems", std::move(items)}, {"cursor", state.cursor}};
    if (state.single) json["single"] = ItemToJson(*state.single);
}

// Entries are appended, so the state passed in must start empty. ActiveItems is required and
// raises when missing; cursor falls back to 0 and single to none.
void from_json(const nlohmann::json& json, ItemViewUI::GameState& state) {
    for (auto& entry : json.at("ActiveItems")) {
        Story::NamedString target{entry.at("script").get<std::string>(), std::nullopt};
        if (entry.contains("label")) target.value = entry["label"].get<std::string>();
        state.ActiveItems.emplace_back(ItemFromJson(entry), std::move(target));
    }
    state.cursor = json.value("cursor", 0);
    if (json.contains("single")) state.single = ItemFromJson(json["single"]);
}

void ItemViewUI::Start() {
    accept->onClick.Connect(*this, [this] { Spawn(Get()); });
    rightButton->onClick.Connect(*this, [this] { SwitchItem(Wardrobe::Step::Next); });
    leftButton->onClick.Connect(*this, [this] { SwitchItem(Wardrobe::Step::Last); });
}

// Only the first item reaches the screen. Later calls find activeItem set and just lengthen the
// carousel, so the picture does not jump while a script adds its items one by one.
void ItemViewUI::Add(const ItemData& item, Story::NamedString gotoPath) {
    rightButton->Owner().SetActive(true);
    leftButton->Owner().SetActive(true);
    single.reset();
    activeItems.Add({item, std::move(gotoPath)});
    if (!activeItem) {
        activeItem = item;
        ShowItem(item);
    }
}

void ItemViewUI::ShowSingle(const ItemData* item) {
    rightButton->Owner().SetActive(false);
    leftButton->Owner().SetActive(false);
    Engine::Require(item != nullptr, "The current story has no such item to show");
    // A copy is kept, because SerializeState needs the item after the caller's pointer may have
    // gone.
    single = *item;
    ShowItem(*item);
}

// The widgets are filled before Show, so the view never appears with the previous item's name or
// picture.
void ItemViewUI::ShowItem(const ItemData& item) {
    caption->SetText(item.LocalizedName());
    acceptText->SetText(item.LocalizedAction());
    view->SetSpriteKey(item.sprite);
    Show();
}

// The list's own cursor moves here and is what Get and SerializeState read; activeItem stays on
// the first item.
void ItemViewUI::SwitchItem(Wardrobe::Step step) {
    bool next = step == Wardrobe::Step::Next;
    Engine::Log::Info("SwitchItem {}", next ? "Next" : "Last");
    if (activeItems.Empty()) return;
    ShowItem((next ? activeItems.MoveNext() : activeItems.MovePrevious()).first);
}

// The value is joined to the name with a dot: "Ch2" with "Gift" and a fade of 0.5 gives "@wait
// 0.5" and then "@Goto Ch2.Gift".
std::string ItemViewUI::JumpScript(const Story::NamedString& target, float fadeTime) {
    auto path = target.name;
    if (target.value) path += "." + *target.value;
    return fmt::format("@wait {}\n@Goto {}", fadeTime, path);
}

// With a fade of 0.3 the carousel's script waits 0.1 s, starts the hide, waits 0.3 s and jumps, so
// the story moves on about 0.4 s after the press.
Engine::Task<> ItemViewUI::Get() {
    if (activeItems.Empty()) {
        co_await Engine::Delay(AcceptDelay);
        // The slot is filled from single and from the visibility, so both must change before
        // SaveProgress runs.
        single.reset();
        Hide();
        // Put away, the item stays away after a resume too.
        if (NovelController::Exists()) NovelController::Instance()->SaveProgress();
        co_return;
    }
    // The jump starts at once, in a script of its own: leaving the story before it lands resumes
    // with the jump, not with a carousel that was already chosen from. The hide is not waited for:
    // the jump's own wait is the fade.
    auto script = fmt::format("@wait {}\n@hideUI {} wait:false\n{}", AcceptDelay, ManagedName(),
                              JumpScript(activeItems.Current().second, FadeTime()));
    // This must follow the building of the script, which reads the current entry's target, and
    // precede the await, or a slot saved during playback would still hold the carousel.
    Forget();
    try {
        // A cancelled playback ends the task quietly; any other exception leaves Get.
        co_await Story::StoryEngine::GetService<Story::ScriptPlayer>().PlayTransient(ScriptName, script);
    } catch (const Engine::CancelledError&) {
    }
}

// Clearing activeItem lets the next Add show its item at once, and the zeroed cursor starts the
// new carousel at its first entry. The single item is left to the callers.
void ItemViewUI::Forget() {
    activeItems.Clear();
    activeItems.SetCurrentIndex(0);
    activeItem.reset();
}

void ItemViewUI::ResetState() {
    CustomUI::ResetState();
    Forget();
    single.reset();
}

void ItemViewUI::SerializeState(Story::GameStateMap& stateMap) {
    CustomUI::SerializeState(stateMap);
    GameState state{{activeItems.begin(), activeItems.end()}, 0, single};
    if (!activeItems.Empty()) state.cursor = activeItems.CurrentIndex();
    stateMap.SetState(state, ManagedName());
}

// The base restores the visibility first, and the rest only fills the widgets, since Show would
// bring up a view that was stored hidden. A slot without this view's state reads as an empty
// GameState.
Engine::Task<> ItemViewUI::DeserializeState(Story::GameStateMap& stateMap) {
    co_await CustomUI::DeserializeState(stateMap);
    Forget();
    auto state = stateMap.GetState<GameState>(ManagedName()).value_or(GameState{});
    single = state.single;
    bool arrows = !state.ActiveItems.empty();
    rightButton->Owner().SetActive(arrows);
    leftButton->Owner().SetActive(arrows);
    // Entries go straight into the list: the view's own Add would show the first one and drop the
    // single item.
    for (auto& entry : state.ActiveItems)
        activeItems.Add(entry);
    // The cursor is set once the entries are in place. With activeItem filled again, a later Add
    // extends the restored carousel instead of switching the picture.
    if (arrows) {
        activeItems.SetCurrentIndex(state.cursor);
        activeItem = activeItems[0].first;
    }
    bool shown = Visible();
    // A carousel takes precedence over a single item. The pointer looks into the list or the
    // member, neither of which changes before its last use.
    const ItemData* item = arrows ? &activeItems.Current().first : single ? &*single : nullptr;
    if (item) {
        caption->SetText(item->LocalizedName());
        acceptText->SetText(item->LocalizedAction());
        view->SetSpriteKey(item->sprite);
    }
    // A view with nothing to choose from or put away would only be in the way.
    if (shown && !item) ApplyVisibility(false);
}

// The flag is cleared first, so that a close from an earlier showing does not count. Closed after
// 0.1 s, the task still completes at 0.3 s; closed after 2 s, it completes then.
Engine::Task<> ImageViewUI::ShowAsync(std::string sprite, Engine::CancellationToken asyncToken) {
    justClickedClose = false;
    ShowContent({std::move(sprite)});
    std::vector<Engine::Task<>> waits;
    waits.push_back(Engine::WaitUntil([this] { return justClickedClose; }, asyncToken));
    waits.push_back(Engine::Delay(MinimumShowing, Engine::TimeKind::Scaled, asyncToken));
    co_await Engine::WhenAll(std::move(waits));
    justClickedClose = false;
}

void ImageViewUI::Start() {
    closeButton->onClick.Connect(*this, [this] { Close(); });
}

// Close only raises the flag; the wait in ShowAsync polls it and then completes.
void ImageViewUI::Close() {
    Hide();
    justClickedClose = true;
}

// The mode is checked before ShowContent, because Fill would draw any value other than Goblin as
// Dragon.
Engine::Task<> PhoneUI::ShowAsync(std::string text, Mode mode) {
    if (mode != Mode::Goblin && mode != Mode::Dragon)
        throw Engine::PreconditionError(fmt::format("A phone has no mode {}", static_cast<int>(mode)));
    ShowContent({std::move(text), mode});
    co_return;
}

void PhoneUI::Fill(const PhoneContent& shown) {
    authorName->SetText(Localization::Get("phone_title"));
    dialogueText->SetText(shown.text);
    bool goblin = shown.mode == Mode::Goblin;
    phone->SetSprite(goblin ? phoneGoblin : phoneDragon);
    dialogue->SetSprite(goblin ? dialogueGoblin : dialogueDragon);
    author->SetSprite(goblin ? authorGoblin : authorDragon);
    // The new text and sprites may need other sizes, so the layout is redone at once when an
    // interface exists.
    if (Engine::Interface::HasCurrent()) Engine::Interface::Current().Layout();
}

} // namespace Verelta
