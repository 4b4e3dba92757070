#pragma once

#include "game/core/Configs.h"
#include "game/core/SharedTypes.h"
#include "game/core/Timer.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "story/actors/TextPrinters.h"
#include "story/services/Services.h"
#include "story/views/CustomUI.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Verelta::Wardrobe {
class StarsCounter;
}

namespace Verelta {

/// The icon that a plate shows.
enum class PlateShowSource { None = 0, Exclamation = 1, Relationships = 2 };

template <>
struct EnumNames<PlateShowSource> {
    static constexpr std::pair<PlateShowSource, std::string_view> values[] = {
        {PlateShowSource::None, "None"},
        {PlateShowSource::Exclamation, "Exclamation"},
        {PlateShowSource::Relationships, "Relationships"}};
};

/// A view whose content goes into the slot beside its visibility, so that it comes back with what it
/// showed or, when the slot holds nothing of it, not at all.
template <typename Content>
class ContentUI : public Story::CustomUI {
public:
    void SerializeState(Story::GameStateMap& stateMap) override {
        CustomUI::SerializeState(stateMap);
        if (content) stateMap.SetState(*content, ManagedName());
    }
    Engine::Task<> DeserializeState(Story::GameStateMap& stateMap) override {
        co_await CustomUI::DeserializeState(stateMap);
        content = stateMap.GetState<Content>(ManagedName());
        if (content)
            Fill(*content);
        else if (Visible())
            ApplyVisibility(false);
    }
    const std::optional<Content>& Shown() const { return content; }

protected:
    /// Fills the view and shows it.
    void ShowContent(Content shown) {
        content = std::move(shown);
        Fill(*content);
        Show();
    }
    virtual void Fill(const Content& shown) = 0;

    std::optional<Content> content;
};

/// The clock of a choice timer: its arrow makes one clockwise turn over the timer's time.
class ClockUI final : public Engine::Component {
public:
    Engine::Ref<Engine::Image> arrow;
    int time = 0;
    std::optional<Timer> timer;
    bool Visible = false;

    void Show(int seconds);
    /// What a taken choice does.
    void Hide();

private:
    void Update() override;
    void OnDestroy() override { choiceTaken.Disconnect(); }

    Engine::Connection choiceTaken;
};

/// The story's text printer, with the Stars counter that shows while a locked paid choice is offered
/// and the clock of a choice timer.
class CustomRevealableTextPrinterPanel final : public Story::RevealableTextPrinterPanel {
public:
    Engine::Ref<Wardrobe::StarsCounter> StarsCounter;
    Engine::Ref<ClockUI> clockUI;

    void ShowStarsCounter();
    void HideStarsCounter();
    void ShowClock(int time);
    void HideClock();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Engine::Connection pricedAdded, choiceTaken, choicesHidden, clockRequested, timedOut, visibility;
};

/// Scales its object with the screen, from the size it was made for.
class ScaleToScreen final : public Engine::Component {
public:
    class Matcher final : public Story::CameraMatcher {
    public:
        Matcher(Engine::RectTransform& transform, glm::vec2 referenceSize, Story::AspectMatchMode mode,
                float customMatchRatio);

        Engine::RectTransform& transform;
        glm::vec2 referenceSize;
        glm::vec3 initialScale;

    protected:
        glm::vec2 ReferenceSize() const override { return referenceSize; }
        void ApplyScale(float factor) override;
    };

    Story::AspectMatchMode matchMode = Story::AspectMatchMode::MatchWidthOrHeight;
    float customMatchRatio = 0.5f;
    std::unique_ptr<Matcher> matcher;

private:
    void Create() override;
    void OnEnable() override { matcher->Start(); }
    void OnDisable() override { matcher->Stop(); }
    void Update() override { matcher->Update(); }
};

struct ChapterTitleContent {
    static constexpr const char* StateName = "Verelta::ChapterViewUI";
    std::string text;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ChapterTitleContent, text)
};

/// The chapter's title over the story's first scene.
class ChapterViewUI final : public ContentUI<ChapterTitleContent> {
public:
    Engine::Ref<Engine::Label> text;

    void Show(const std::string& title) { ShowContent({title}); }
    using CustomUI::Show;

private:
    void Fill(const ChapterTitleContent& shown) override { text->SetText(shown.text); }
};

/// A short notice of a stat's change, with the stat's picture. It never comes back from a slot.
class StatNotificationUI final : public Story::CustomUI {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Label> text;
    std::vector<StatsInfo> statsInfo;

    /// Raises, before anything shows, for a stat without an entry in `statsInfo`.
    void Show(Stats stat, int value, const std::string& localizedStat);
    using CustomUI::Show;
    /// "+2 Tactics", "-2 Tactics".
    static std::string Format(int value, const std::string& localizedStat);

    bool HideOnLoad() const override { return true; }
    bool SaveVisibilityState() const override { return false; }
};

struct PlateContent {
    static constexpr const char* StateName = "Verelta::PlateUI";
    std::string text;
    /// The icon that shows: the last source other than None.
    PlateShowSource icon = PlateShowSource::None;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PlateContent, text, icon)
};

/// A plate of text with an icon: an exclamation or the relationships' heart.
class PlateUI final : public ContentUI<PlateContent> {
public:
    Engine::Ref<Engine::Label> text;
    Engine::Ref<Engine::Image> icon;
    std::shared_ptr<Engine::Sprite> exclamationIcon;
    std::shared_ptr<Engine::Sprite> relationshipsIcon;

    /// None keeps the icon that shows.
    void Show(const std::string& plateText, PlateShowSource source);
    using CustomUI::Show;

private:
    void Fill(const PlateContent& shown) override;
};

} // namespace Verelta
