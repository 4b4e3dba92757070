#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Interface.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {

/// A text in its object's rectangle: wrapped at spaces, aligned, optionally shrunk until it fits,
/// revealed a character at a time. Besides plain UTF-8 it reads two tags: `<sprite name=X>` draws
/// the picture `<sprite folder>/X` (or `X` in lower case) inline, as tall as a line, and
/// `<color=#RRGGBB>…</color>` colours a passage. Anything else that looks like a tag is text.
///
/// Glyphs are rendered at the output's own pixel size and kept as textures, one a run of a line,
/// so a still label costs only its quads, a colour change only new vertex colours, and a reveal
/// re-renders only the run that is partly shown.
class Label final : public Graphic, public LayoutSource {
public:
    enum class Horizontal { Left, Center, Right };
    enum class Vertical { Top, Middle, Bottom };
    /// Colours multiplied into the label's colour, from the top of each line to its bottom.
    struct Gradient {
        glm::vec4 top{1, 1, 1, 1};
        glm::vec4 bottom{1, 1, 1, 1};
        bool operator==(const Gradient&) const = default;
    };

    Label();
    ~Label() override;

    const std::string& Text() const { return text; }
    void SetText(std::string value);

    /// The font file's stem in fonts/ ("Inter-Regular", "Vollkorn-Bold").
    const std::string& FontStem() const { return fontStem; }
    void SetFontStem(std::string value);
    /// In canvas units.
    float FontSize() const { return fontSize; }
    void SetFontSize(float units);

    Horizontal HorizontalAlignment() const { return horizontal; }
    void SetHorizontalAlignment(Horizontal value);
    Vertical VerticalAlignment() const { return vertical; }
    void SetVerticalAlignment(Vertical value);

    /// A factor on the font's own distance between lines.
    float LineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float factor);

    /// Wraps at spaces, and breaks a word that is longer than a line. Off, each line of the text
    /// is one line, and what leaves the rectangle is clipped.
    bool WordWrap() const { return wordWrap; }
    void SetWordWrap(bool value);

    /// Draws at the largest size from MinFontSize() to FontSize() at which the text fits the
    /// rectangle; at the minimum, what still does not fit is clipped.
    bool ShrinkToFit() const { return shrinkToFit; }
    void SetShrinkToFit(bool value);
    float MinFontSize() const { return minFontSize; }
    void SetMinFontSize(float units);

    /// Where inline pictures come from: `<sprite name=Star>` shows the asset "UI/Star" (or "UI/star").
    const std::string& SpriteFolder() const { return spriteFolder; }
    void SetSpriteFolder(std::string value);

    const std::optional<Gradient>& VerticalGradient() const { return gradient; }
    void SetVerticalGradient(std::optional<Gradient> value);

    /// How many characters are drawn, -1 for all. The text keeps the layout of the whole text, so
    /// that revealing it never moves a word.
    int MaxVisibleCharacters() const { return maxVisibleCharacters; }
    void SetMaxVisibleCharacters(int count);

    /// The characters the text shows: an inline picture counts as one, tags and line breaks as none.
    int CharacterCount() const;
    int LineCount() const;
    /// The size the text is drawn at: FontSize(), or less when shrunk to fit.
    float DrawnFontSize() const;
    /// Where the laid-out lines lie in the rectangle (0,0 its top left).
    Rect TextBounds() const;

    /// The rectangle's width and the height the wrapped text needs; without wrapping, the width
    /// of the longest line. Measured at FontSize(), as shrinking would fit any size.
    glm::vec2 PreferredSize() const override;

    void Draw(DrawContext& context) override;

private:
    struct Markup;
    struct Layout;

    const Markup& Parsed() const;
    Layout& Laid(glm::vec2 size, float pixelsPerUnit) const;
    Layout& Laid() const;
    void Relayout();
    void Reparse();
    glm::vec2 LineOrigin(const Layout& layout, std::size_t line, glm::vec2 size) const;
    void DrawLine(DrawContext& context, Layout& layout, std::size_t line, glm::vec2 origin, int visible,
                  glm::vec4 color);

    std::string text;
    std::string fontStem = "Inter-Regular";
    float fontSize = 40;
    Horizontal horizontal = Horizontal::Left;
    Vertical vertical = Vertical::Top;
    float lineSpacing = 1;
    bool wordWrap = true;
    bool shrinkToFit = false;
    float minFontSize = 16;
    std::string spriteFolder = "UI";
    std::optional<Gradient> gradient;
    int maxVisibleCharacters = -1;

    mutable std::unique_ptr<Markup> markup;
    mutable std::unique_ptr<Layout> layout;
};

} // namespace Engine
