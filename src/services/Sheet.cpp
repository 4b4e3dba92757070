/*
 * Builds the services' modal sheets in code. Open hangs a full-screen root under the shared Layer
 * and returns it with its panel; Text and Button then append rows, which the panel stacks in the
 * order of the calls. Both use Row for the size and AddLabel for the lettering. The layer is
 * looked up in the world on each call and no pointer to it is kept, so an unloaded scene is simply
 * made again.
 */
#include "services/Sheet.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layouts.h"

namespace Services::Sheets {
namespace {

constexpr const char* SceneName = "Services";
constexpr const char* LayerName = "Sheets";
constexpr float PanelWidth = 900;
constexpr float Padding = 56;
constexpr float ButtonHeight = 130;

const glm::vec4 Backdrop{0.02f, 0.02f, 0.05f, 0.72f};
const glm::vec4 PanelColor{0.97f, 0.97f, 0.98f, 1};
const glm::vec4 TextColor{0.11f, 0.12f, 0.16f, 1};
const glm::vec4 NoteColor{0.38f, 0.40f, 0.46f, 1};
const glm::vec4 PrimaryColor{0.10f, 0.45f, 0.91f, 1};
const glm::vec4 SecondaryColor{0.87f, 0.89f, 0.92f, 1};

struct Style {
    const char* font;
    float size;
    float height;
    glm::vec4 color;
};

Style StyleOf(TextKind kind) {
    switch (kind) {
    case TextKind::Title:
        return {"Inter-Bold", 56, 90, TextColor};
    case TextKind::Body:
        return {"Inter-Regular", 44, 70, TextColor};
    case TextKind::Note:
        return {"Inter-Regular", 34, 110, NoteColor};
    }
    // Reached only by a value outside the enumerators, which then reads as body text.
    return {"Inter-Regular", 44, 70, TextColor};
}

Engine::Object& Row(Engine::Object& panel, std::string name, float height) {
    auto& row = panel.AddChild(std::move(name));
    // 900 less 56 on both sides leaves 788 for a row.
    row.Transform().SetSizeDelta({PanelWidth - 2 * Padding, height});
    // The column controls its children's heights, so the row states its own here; the width is
    // left to the column.
    row.Add<Engine::LayoutElement>().preferredSize = {-1, height};
    return row;
}

Engine::Label& AddLabel(Engine::Object& object, const Style& style, std::string text) {
    auto& label = object.Add<Engine::Label>();
    label.SetFontStem(style.font);
    label.SetFontSize(style.size);
    // A long text may shrink to 60 percent, a title from 56 to 33.6.
    label.SetMinFontSize(style.size * 0.6f);
    label.SetShrinkToFit(true);
    label.SetColor(style.color);
    label.SetHorizontalAlignment(Engine::Label::Horizontal::Center);
    label.SetVerticalAlignment(Engine::Label::Vertical::Middle);
    // Keeps a caption from taking the touch meant for the button under it.
    label.SetRaycastTarget(false);
    label.SetText(std::move(text));
    return label;
}

} // namespace

Engine::Object& Layer() {
    auto& world = Engine::World::Current();
    auto* scene = world.FindScene(SceneName);
    if (!scene) {
        // A scene can be registered without being loaded, so the two are checked apart and it is
        // registered just once.
        if (!world.HasScene(SceneName)) world.RegisterScene(SceneName, [](Engine::Scene&) {});
        scene = &world.LoadSceneNow(SceneName);
    }
    // A layer on its way out would take a new sheet with it.
    for (auto& child : scene->Root().Children())
        if (child->Name() == LayerName && !child->IsDestroying()) return *child;
    auto& layer = scene->Root().AddChild(LayerName);
    layer.Transform().Stretch();
    layer.Add<Engine::Canvas>(SortOrder);
    return layer;
}

Sheet Open(std::string name) {
    auto& root = Layer().AddChild(std::move(name));
    root.Transform().Stretch();
    root.Add<Engine::Image>().SetColor(Backdrop);
    auto& panel = root.AddChild("panel");
    panel.Transform().SetSizeDelta({PanelWidth, 0});
    panel.Add<Engine::Image>().SetColor(PanelColor);
    auto& column = panel.Add<Engine::VerticalLayoutGroup>();
    column.padding = {Padding, Padding, Padding, Padding};
    column.spacing = 28;
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    // The panel's zero height is replaced by that of its rows. A title, a body and one button give
    // 90 + 70 + 130, plus two gaps of 28 and twice the padding of 56: 458.
    panel.Add<Engine::ContentSizeFitter>().fitHeight = true;
    // The sheet holds references, so it must not be used once the root is destroyed.
    return {root, panel};
}

Engine::Label& Text(Engine::Object& panel, std::string name, TextKind kind, std::string text) {
    auto style = StyleOf(kind);
    return AddLabel(Row(panel, std::move(name), style.height), style, std::move(text));
}

Engine::Button& Button(Engine::Object& panel, std::string name, ButtonKind kind, std::string caption) {
    auto& row = Row(panel, std::move(name), ButtonHeight);
    auto& image = row.Add<Engine::Image>();
    image.SetColor(kind == ButtonKind::Primary ? PrimaryColor : SecondaryColor);
    auto& button = row.Add<Engine::Button>();
    button.targetGraphic = &image;
    auto& text = row.AddChild("caption");
    text.Transform().Stretch(24, 0, 24, 0);
    AddLabel(text, {"Inter-Bold", 44, ButtonHeight, kind == ButtonKind::Primary ? PanelColor : TextColor},
             std::move(caption));
    return button;
}

} // namespace Services::Sheets
