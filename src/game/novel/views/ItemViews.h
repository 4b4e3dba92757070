#pragma once

#include "game/core/Configs.h"
#include "game/core/SharedTypes.h"
#include "game/novel/views/StoryViews.h"
#include "game/util/CircularList.h"
#include "game/wardrobe/CharacterModel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "story/commands/Command.h"
#include "story/views/CustomUI.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Verelta {

/// One item or a carousel of items. A carousel's accepted item sends the story to that item's
/// target; a single item is simply put away.
class ItemViewUI final : public Story::CustomUI {
public:
    Engine::Ref<Engine::Image> view;
    Engine::Ref<Engine::Button> accept;
    Engine::Ref<Engine::Button> rightButton;
    Engine::Ref<Engine::Button> leftButton;
    Engine::Ref<Engine::Label> acceptText;
    Engine::Ref<Engine::Label> caption;

    /// The carousel: each item with where its choice goes.
    CircularList<std::pair<ItemData, Story::NamedString>> activeItems;
    /// The item the carousel showed first, or none.
    std::optional<ItemData> activeItem;

    /// What a slot keeps of the view: the carousel and its cursor, or the single item shown.
    struct GameState {
        std::vector<std::pair<ItemData, Story::NamedString>> ActiveItems;
        int cursor = 0;
        std::optional<ItemData> single;
    };

    /// Adds an item to the carousel; the first one shows at once.
    void Add(const ItemData& item, Story::NamedString gotoPath);
    /// Shows one item without arrows; raises for none, before anything shows.
    void ShowSingle(const ItemData* item);
    void SwitchItem(Wardrobe::Step step);
    /// The accept button: puts the view away and, for a carousel, sends the story on.
    Engine::Task<> Get();

    /// "@wait 0.3\n@Goto .label": the jump to a carousel item's target once the view has faded.
    static std::string JumpScript(const Story::NamedString& target, float fadeTime);
    static constexpr const char* ScriptName = "On item choice script";

    void SerializeState(Story::GameStateMap& stateMap) override;
    Engine::Task<> DeserializeState(Story::GameStateMap& stateMap) override;
    void ResetState() override;

private:
    void Start() override;
    void ShowItem(const ItemData& item);
    void Forget();

    std::optional<ItemData> single;
};

struct ImageContent {
    static constexpr const char* StateName = "Verelta::ImageViewUI";
    std::string sprite;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ImageContent, sprite)
};

/// A story picture over the whole screen, until the reader closes it.
class ImageViewUI final : public ContentUI<ImageContent> {
public:
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Image> view;
    bool justClickedClose = false;

    /// Completes once the reader has closed the picture and at least 0.3 s have passed; leaving the
    /// story (`asyncToken`) ends the wait.
    Engine::Task<> ShowAsync(std::string sprite, Engine::CancellationToken asyncToken = {});
    void Close();

    static constexpr double MinimumShowing = 0.3;

private:
    void Start() override;
    void Fill(const ImageContent& shown) override { view->SetSpriteKey(shown.sprite); }
};

/// Whose number a phone message comes from.
enum class PhoneMode { Goblin = 0, Dragon = 1 };

template <>
struct EnumNames<PhoneMode> {
    static constexpr std::pair<PhoneMode, std::string_view> values[] = {{PhoneMode::Goblin, "Goblin"},
                                                                        {PhoneMode::Dragon, "Dragon"}};
};

struct PhoneContent {
    static constexpr const char* StateName = "Verelta::PhoneUI";
    std::string text;
    PhoneMode mode = PhoneMode::Goblin;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PhoneContent, text, mode)
};

/// A message on the heroine's phone, from a goblin's or a dragon's number.
class PhoneUI final : public ContentUI<PhoneContent> {
public:
    using Mode = PhoneMode;

    Engine::Ref<Engine::Image> phone;
    Engine::Ref<Engine::Image> dialogue;
    Engine::Ref<Engine::Image> author;
    Engine::Ref<Engine::Label> authorName;
    Engine::Ref<Engine::Label> dialogueText;
    std::shared_ptr<Engine::Sprite> phoneGoblin, dialogueGoblin, authorGoblin;
    std::shared_ptr<Engine::Sprite> phoneDragon, dialogueDragon, authorDragon;

    /// Completes as soon as the phone shows; it stays up until it is hidden.
    Engine::Task<> ShowAsync(std::string text, Mode mode);

private:
    void Fill(const PhoneContent& shown) override;
};

} // namespace Verelta
