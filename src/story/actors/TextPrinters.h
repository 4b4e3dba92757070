#pragma once

#include "engine/ui/Label.h"
#include "story/actors/PanelActor.h"
#include "story/views/CustomUI.h"

namespace Story {

/// Base of a printer's panel: the message, the speaker's name, and how much of the message shows.
class TextPrinterPanel : public CustomUI {
public:
    virtual void SetMessage(const std::string& text) = 0;
    virtual void SetAuthor(const std::string& name, std::optional<glm::vec4> color) = 0;
    /// 0 to 1: the part of the message that shows.
    virtual float RevealProgress() const = 0;
    virtual void SetRevealProgress(float progress) = 0;
    /// Reveals the message a character at a time; completes when all shows. A cancelled reveal
    /// leaves the message as it is.
    virtual Engine::Task<> RevealMessageAsync(float delay, Engine::CancellationToken asyncToken);

protected:
    /// Visible characters of the message, for the reveal.
    virtual int MessageLength() const = 0;
};

/// A panel whose message is a label revealed character by character, with the speaker's name in a
/// label of its own (hidden when nobody speaks).
class RevealableTextPrinterPanel : public TextPrinterPanel {
public:
    Engine::Ref<Engine::Label> message;
    Engine::Ref<Engine::Label> authorName;
    /// Shown only while someone speaks; the name's label when none.
    Engine::Ref<Engine::Object> authorPanel;

    void SetMessage(const std::string& text) override;
    void SetAuthor(const std::string& name, std::optional<glm::vec4> color) override;
    float RevealProgress() const override { return progress; }
    void SetRevealProgress(float value) override;

protected:
    int MessageLength() const override;

private:
    float progress = 1;
};

/// The printer actor: shows text in its panel.
class TextPrinter : public PanelActor<TextPrinterPanel> {
public:
    TextPrinter(std::string id, const ActorMetadata& metadata);

    const std::string& Text() const { return text; }
    const std::string& AuthorId() const { return authorId; }
    /// Sets the message (already translated) and its speaker.
    void SetText(std::string text, std::string authorId);
    float RevealProgress() const;
    void SetRevealProgress(float progress);
    Engine::Task<> RevealTextAsync(float delay, Engine::CancellationToken asyncToken);

protected:
    Engine::Template FallbackPanel() const override;
    std::string Kind() const override { return "Printer"; }

private:
    std::string text, authorId;
};

struct TextPrinterState : ActorState {
    std::string text;
    std::string authorId;
    float revealProgress = 1;
    void OverwriteFromActor(IActor& actor) override;
    Engine::Task<> ApplyToActor(IActor& actor) override;
    nlohmann::json ToJson() const override;
    void FromJson(const nlohmann::json& json) override;
};

class TextPrinterManager : public ActorManager<TextPrinter, TextPrinterState> {
public:
    TextPrinterManager();
    TextPrintersConfiguration& Configuration() const { return configuration; }
    const std::string& DefaultPrinterId() const { return defaultPrinterId; }
    Engine::Task<> InitializeServiceAsync() override;

protected:
    std::string DefaultImplementation() const override { return "Story::TextPrinter"; }

private:
    TextPrintersConfiguration& configuration;
    std::string defaultPrinterId;
};

/// The engine's own printer panel: a dark band at the bottom, the name above the text.
Engine::Object& BuildDefaultPrinterPanel(Engine::Object& parent);

} // namespace Story
