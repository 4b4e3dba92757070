/*
 * Shows a line of dialogue with its speaker's name and uncovers it gradually. Text goes from the
 * actor, which keeps its own copy, to the panel, which turns a progress fraction into a count of
 * visible characters. The saved state takes text, speaker and fraction from the actor and later
 * pushes them back, so a line caught halfway returns halfway. The builder at the end supplies the
 * panel when the actor's metadata has none.
 */
#include "story/actors/TextPrinters.h"

#include "engine/ui/Image.h"
#include "story/actors/Characters.h"
#include "story/services/StoryEngine.h"
#include "story/views/CustomUI.h"

#include <cmath>

namespace Story {

// The length is read once at the start, so text set during the reveal keeps the old total time.
// With a delay of 0.05 and 40 characters the total is 2 seconds; after 0.5 seconds progress is
// 0.25, which shows 10 characters. The cap makes the last step land exactly on 1, where the
// label's limit is lifted.
Engine::Task<> TextPrinterPanel::RevealMessageAsync(float delay, Engine::CancellationToken asyncToken) {
    int length = MessageLength();
    if (length <= 0 || delay <= 0) {
        SetRevealProgress(1);
        co_return;
    }
    SetRevealProgress(0);
    double total = static_cast<double>(delay) * length, elapsed = 0;
    while (elapsed < total) {
        co_await Engine::NextFrame(asyncToken);
        elapsed += Engine::Scheduler::Current().DeltaTime(Engine::TimeKind::Scaled);
        SetRevealProgress(static_cast<float>(std::min(1.0, elapsed / total)));
    }
}

void RevealableTextPrinterPanel::SetMessage(const std::string& text) {
    message->SetText(text);
    // The visible count depends on the text's length, so it is worked out again: at progress 0.5,
    // going from 10 to 40 characters moves the limit from 5 to 20.
    SetRevealProgress(progress);
}

void RevealableTextPrinterPanel::SetAuthor(const std::string& name, std::optional<glm::vec4> color) {
    if (!authorName) return;
    authorName->SetText(name);
    if (color) authorName->SetColor(*color);
    auto& panel = authorPanel ? *authorPanel : authorName->Owner();
    panel.SetActive(!name.empty());
}

void RevealableTextPrinterPanel::SetRevealProgress(float value) {
    progress = std::clamp(value, 0.0f, 1.0f);
    if (!message) return;
    // Minus 1 stands for no limit. Below full progress the count is rounded down, so 0.99 of 10
    // characters shows 9.
    message->SetMaxVisibleCharacters(
        progress >= 1
            ? -1
            : static_cast<int>(std::floor(progress * static_cast<float>(message->CharacterCount()))));
}

int RevealableTextPrinterPanel::MessageLength() const { return message ? message->CharacterCount() : 0; }

TextPrinter::TextPrinter(std::string id, const ActorMetadata& metadata)
    : PanelActor(std::move(id), metadata) {}

Engine::Template TextPrinter::FallbackPanel() const { return BuildDefaultPrinterPanel; }

// Both strings are stored before the panel check, so a state can be saved from an actor that has
// no panel. The reveal fraction is not touched here.
void TextPrinter::SetText(std::string value, std::string author) {
    text = std::move(value);
    authorId = std::move(author);
    if (!panel) return;
    auto& characters = StoryEngine::GetService<CharacterManager>();
    std::optional<glm::vec4> color;
    if (!authorId.empty()) {
        auto& metadata = characters.Configuration().GetMetadataOrDefault(authorId);
        if (metadata.useCharacterColor) color = metadata.messageColor;
    }
    panel->SetAuthor(characters.GetDisplayName(authorId), color);
    panel->SetMessage(text);
}

float TextPrinter::RevealProgress() const { return panel ? panel->RevealProgress() : 1; }
void TextPrinter::SetRevealProgress(float progress) {
    if (panel) panel->SetRevealProgress(progress);
}

Engine::Task<> TextPrinter::RevealTextAsync(float delay, Engine::CancellationToken asyncToken) {
    if (panel) co_await panel->RevealMessageAsync(delay, asyncToken);
}

void TextPrinterState::OverwriteFromActor(IActor& actor) {
    ActorState::OverwriteFromActor(actor);
    auto& printer = dynamic_cast<TextPrinter&>(actor);
    text = printer.Text();
    authorId = printer.AuthorId();
    revealProgress = printer.RevealProgress();
}

// Sets the saved fraction directly and runs no reveal. The reference cast throws std::bad_cast for
// an actor of another type.
Engine::Task<> TextPrinterState::ApplyToActor(IActor& actor) {
    co_await ActorState::ApplyToActor(actor);
    auto& printer = dynamic_cast<TextPrinter&>(actor);
    printer.SetText(text, authorId);
    printer.SetRevealProgress(revealProgress);
}

nlohmann::json TextPrinterState::ToJson() const {
    auto json = ActorState::ToJson();
    json["text"] = text;
    json["author"] = authorId;
    json["reveal"] = revealProgress;
    return json;
}

// Absent keys give empty strings and a progress of 1, so such a state loads as a fully shown line.
void TextPrinterState::FromJson(const nlohmann::json& json) {
    ActorState::FromJson(json);
    text = json.value("text", "");
    authorId = json.value("author", "");
    revealProgress = json.value("reveal", 1.0f);
}

TextPrinterManager::TextPrinterManager()
    : ActorManager(StoryEngine::GetConfiguration<TextPrintersConfiguration>(), "Printers", false),
      configuration(StoryEngine::GetConfiguration<TextPrintersConfiguration>()),
      defaultPrinterId(configuration.defaultPrinterId) {}

Engine::Task<> TextPrinterManager::InitializeServiceAsync() {
    co_await ActorManager::InitializeServiceAsync();
    // Read again because the configuration may have changed since the constructor copied the id.
    defaultPrinterId = configuration.defaultPrinterId;
}

Engine::Object& BuildDefaultPrinterPanel(Engine::Object& parent) {
    auto& panel = parent.AddChild("DialoguePanel");
    panel.Transform().SetAnchors({0, 0.74f}, {1, 1});
    panel.Transform().SetSizeDelta({0, 0});
    panel.Add<Engine::CanvasGroup>();
    auto& back = panel.Add<Engine::Image>();
    back.SetColor(Engine::ColorFromHex("#140E2EE6"));
    back.SetRaycastTarget(false);
    auto& printer = panel.Add<RevealableTextPrinterPanel>();

    auto& author = panel.AddChild("authorName");
    author.Transform().SetAnchors({0, 0}, {1, 0});
    author.Transform().SetPivot({0, 0});
    author.Transform().SetAnchoredPosition({60, 30});
    // The width is the panel's less 120, which with the offset of 60 leaves 60 free on both sides.
    author.Transform().SetSizeDelta({-120, 70});
    auto& name = author.Add<Engine::Label>();
    name.SetFontStem("Vollkorn-Bold");
    name.SetFontSize(52);
    name.SetColor(Engine::ColorFromHex("#F2C46DFF"));
    name.SetRaycastTarget(false);

    auto& text = panel.AddChild("message");
    text.Transform().Stretch(60, 120, 60, 50);
    auto& message = text.Add<Engine::Label>();
    message.SetFontStem("Vollkorn-Regular");
    message.SetFontSize(46);
    message.SetShrinkToFit(true);
    message.SetMinFontSize(30);
    message.SetRaycastTarget(false);

    // authorPanel stays unset, so SetAuthor shows and hides the name label's own object.
    printer.message = &message;
    printer.authorName = &name;
    return panel;
}

} // namespace Story
