/*
 * Reads a label's text into pieces, sets them in lines with SDL_ttf and draws the lines as
 * textured rectangles. The work is kept in two steps: Markup holds the parsed text and the sprites
 * its tags name, Layout the lines at one font size with the textures rendered for them. Setters
 * drop only what their value touches, and Parsed and Laid build it again when next asked. Lines
 * are measured in output pixels and divided by pixelsPerUnit to give canvas units. Ranges of
 * pieces leave out their end.
 */
#include "engine/ui/Label.h"

#include "engine/assets/Assets.h"
#include "engine/base/Error.h"
#include "engine/base/Utf8.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/common.hpp>

namespace Engine {
namespace {

// Glyphs and spaces own bytes in the plain text; sprites and breaks own none.
enum class PieceKind : std::uint8_t { Glyph, Space, Sprite, Break };

/// A character of the text (a code point or an inline picture), or a line break.
struct Piece {
    PieceKind kind = PieceKind::Glyph;
    int color = -1;                   // into Markup::colors; -1 is the label's own colour
    int sprite = -1;                  // into Markup::spriteNames
    std::uint32_t begin = 0, end = 0; // its bytes in Markup::plain
    int character = 0;                // how many characters come before it
};

/// What a line draws from one texture: text of one colour, or one picture.
struct Run {
    int begin = 0, end = 0; // pieces
    float x = 0, width = 0; // pixels from the start of the line
    std::shared_ptr<Texture> texture;
};

struct Line {
    int begin = 0, end = 0; // pieces, without the spaces it was wrapped at
    float width = 0;        // pixels
    std::vector<Run> runs;
};

// `length` covers the whole tag with its brackets. `value` is a view into the text being parsed,
// so it must be used before that text goes away.
struct Tag {
    enum class Kind { Sprite, Color, EndColor };
    Kind kind;
    std::size_t length;
    std::string_view value;
};

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Names become asset keys, so they stay plain: nothing that could climb out of the folder.
bool IsNameCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

/// The tag at the start of `text` (which starts with '<'), if it is one that labels read.
std::optional<Tag> ReadTag(std::string_view text) {
    // In "<color=#FF0000>x" the bracket is at 14, `inside` is the 13 characters between the
    // brackets, the hex part has 7 with its '#', and the length to skip is 15.
    auto close = text.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view inside = text.substr(1, close - 1);
    if (inside == "/color") return Tag{Tag::Kind::EndColor, close + 1, {}};
    if (inside.starts_with("color=")) {
        auto hex = inside.substr(6);
        if ((hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
            std::all_of(hex.begin() + 1, hex.end(), IsHexDigit))
            return Tag{Tag::Kind::Color, close + 1, hex};
        // A colour that does not parse is no tag at all, so its characters show as text.
        return std::nullopt;
    }
    if (inside.starts_with("sprite name=")) {
        auto name = inside.substr(12);
        // The quotes are optional, and dropped only as a pair; a single one is left in and then
        // fails the name check.
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
            name = name.substr(1, name.size() - 2);
        if (!name.empty() && std::all_of(name.begin(), name.end(), IsNameCharacter))
            return Tag{Tag::Kind::Sprite, close + 1, name};
    }
    return std::nullopt;
}

std::string LowerCase(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

using OutputMapping = Renderer::Mapping;

OutputMapping MappingOf(const Renderer* renderer, glm::vec2 canvasSize) {
    return renderer ? renderer->MappingFor(canvasSize) : OutputMapping{};
}

// Looks only at scale and rotation. The translation may be anything, since OnWholePixel evens it
// out.
bool IsPlainTranslation(const glm::mat3& m) {
    constexpr float near = 1e-5f;
    return std::abs(m[0][0] - 1) < near && std::abs(m[1][1] - 1) < near && std::abs(m[0][1]) < near &&
           std::abs(m[1][0]) < near;
}

// Moves a point of an unscaled label onto a whole output pixel, so glyphs are not blurred by
// filtering between pixels.
glm::vec2 OnWholePixel(const DrawContext& context, const OutputMapping& mapping, glm::vec2 local) {
    // With 2 pixels per unit, a point that lands on pixel 10.3 is moved by -0.3 / 2 = -0.15 units.
    // Adding a canvas distance to a local point is right only because the caller has checked that
    // the matrix does not scale or turn.
    glm::vec2 pixel = context.Map(local) * mapping.pixelsPerUnit + mapping.offset;
    return local + (glm::round(pixel) - pixel) / mapping.pixelsPerUnit;
}

/// Draws the part of a textured rectangle that lies within the label's own, shaded from `top` to
/// `bottom`.
void DrawClipped(DrawContext& context, const Texture* texture, Rect area, Rect uv, glm::vec4 top,
                 glm::vec4 bottom) {
    // The label's rectangle runs from 0, 0 to its size. A picture 40 wide at x = -10 in a label 20
    // wide is cut to 0..20, which is the part from 0.25 to 0.75 of its texture.
    float x0 = std::max(area.x, 0.0f), x1 = std::min(area.x + area.width, context.size.x);
    float y0 = std::max(area.y, 0.0f), y1 = std::min(area.y + area.height, context.size.y);
    if (x1 <= x0 || y1 <= y0) return;
    // Unclipped edges keep their exact texture coordinates: a coordinate a rounding error past the
    // texture makes some renderers drop the quad.
    auto fraction = [](float at, float start, float length) {
        return std::clamp((at - start) / length, 0.0f, 1.0f);
    };
    float left = x0 > area.x ? fraction(x0, area.x, area.width) : 0;
    float right = x1 < area.x + area.width ? fraction(x1, area.x, area.width) : 1;
    float upper = y0 > area.y ? fraction(y0, area.y, area.height) : 0;
    float lower = y1 < area.y + area.height ? fraction(y1, area.y, area.height) : 1;
    auto u = [&](float t) { return uv.x + t * uv.width; };
    auto v = [&](float t) { return uv.y + t * uv.height; };
    // Shades by the position within the uncut rectangle, so cutting a line does not squeeze its
    // gradient.
    auto shade = [&](float t) { return glm::mix(top, bottom, t); };
    const Vertex vertices[4] = {
        {context.Map({x0, y0}), shade(upper), {u(left), v(upper)}},
        {context.Map({x1, y0}), shade(upper), {u(right), v(upper)}},
        {context.Map({x1, y1}), shade(lower), {u(right), v(lower)}},
        {context.Map({x0, y1}), shade(lower), {u(left), v(lower)}},
    };
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    context.renderer.DrawTriangles(texture, vertices, indices);
}

/// White glyphs, so that colours are only vertex colours.
std::shared_ptr<Texture> RenderText(Renderer& renderer, const Font& font, std::string_view bytes) {
    // Empty or blank text has nothing to show and gets no texture; DrawLine skips the null.
    if (bytes.find_first_not_of(' ') == std::string_view::npos) return nullptr;
    // SDL_ttf reads up to a terminating zero, which a view into the middle of the plain text does
    // not have.
    std::string text(bytes);
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface(
        TTF_RenderUTF8_Blended(font.Native(), text.c_str(), SDL_Color{255, 255, 255, 255}), SDL_FreeSurface);
    if (!surface) throw Error(fmt::format("Could not render the text \"{}\": {}", text, TTF_GetError()));
    return renderer.CreateTexture(surface.get());
}

} // namespace

/// The text read once: characters without tags, and what the tags said about them.
struct Label::Markup {
    explicit Markup(std::string_view text);

    // Needs at least one piece, as it reads the piece before `end`. Sprites and breaks take no
    // bytes, so the bytes of neighbouring pieces always adjoin.
    std::string_view Bytes(int begin, int end) const {
        return std::string_view(plain).substr(pieces[begin].begin, pieces[end - 1].end - pieces[begin].begin);
    }
    /// Finds the pictures of the sprite tags, once.
    void Resolve(const std::string& folder);

    std::string plain; // the text without tags, as clean UTF-8
    std::vector<Piece> pieces;
    std::vector<glm::vec4> colors;
    std::vector<std::string> spriteNames;
    std::vector<std::shared_ptr<Sprite>> sprites; // by spriteNames, once resolved
    int characters = 0;
};

// "a<color=#FF0000>b</color>" followed by a newline gives the plain text "ab", three pieces (a in
// colour -1, b in colour 0, a break) and a character count of 2.
Label::Markup::Markup(std::string_view text) {
    // Closing a tag brings back the colour around it. A tag left open colours the text to its end.
    std::vector<int> open; // the colour tags in force, innermost last
    auto add = [&](PieceKind kind, char32_t codePoint, int sprite) {
        Piece piece{.kind = kind,
                    .color = open.empty() ? -1 : open.back(),
                    .sprite = sprite,
                    .begin = static_cast<std::uint32_t>(plain.size()),
                    .character = characters};
        if (kind == PieceKind::Glyph || kind == PieceKind::Space) AppendUtf8(plain, codePoint);
        piece.end = static_cast<std::uint32_t>(plain.size());
        // Breaks are not counted, so a text revealed character by character does not pause at line
        // ends.
        if (kind != PieceKind::Break) ++characters;
        pieces.push_back(piece);
    };
    auto apply = [&](const Tag& tag) {
        switch (tag.kind) {
        case Tag::Kind::Sprite:
            spriteNames.emplace_back(tag.value);
            add(PieceKind::Sprite, 0, static_cast<int>(spriteNames.size()) - 1);
            return true;
        case Tag::Kind::Color:
            colors.push_back(ColorFromHex(tag.value));
            open.push_back(static_cast<int>(colors.size()) - 1);
            return true;
        case Tag::Kind::EndColor:
            if (open.empty()) return false; // closes nothing: it is text
            open.pop_back();
            return true;
        }
        return false;
    };
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '<') {
            if (auto tag = ReadTag(text.substr(at)); tag && apply(*tag)) {
                at += tag->length;
                continue;
            }
        }
        // Moves `at` past the character it reads; the loop has no other step here. A '<' that
        // began no valid tag comes through as an ordinary glyph.
        char32_t codePoint = NextCodePoint(text, at);
        if (codePoint == '\n')
            add(PieceKind::Break, 0, -1);
        else if (codePoint == ' ' || codePoint == '\t')
            add(PieceKind::Space, ' ', -1);
        else if (codePoint >= 0x20 && (codePoint < 0x7F || codePoint >= 0xA0))
            add(PieceKind::Glyph, codePoint, -1);
        // Other control characters (a carriage return among them) show nothing.
    }
}

void Label::Markup::Resolve(const std::string& folder) {
    // The list is either empty or complete, so equal sizes mean that it is resolved or that there
    // is nothing to find.
    if (sprites.size() == spriteNames.size()) return;
    auto& assets = Assets::Current();
    // Gathered apart and stored only when complete: if a picture fails to load, the list stays as
    // it was and the next layout tries again.
    std::vector<std::shared_ptr<Sprite>> found;
    for (auto& name : spriteNames) {
        std::string prefix = folder.empty() ? "" : folder + "/";
        std::string key = prefix + name;
        // The name as written wins; the lower-case key is tried only when that one does not exist.
        if (!assets.Exists(key) && assets.Exists(prefix + LowerCase(name))) key = prefix + LowerCase(name);
        found.push_back(assets.LoadSpriteNow(key)); // raises, naming the file, when neither exists
    }
    sprites = std::move(found);
}

/// The text set in lines at one font size.
struct Label::Layout {
    std::vector<Run> Runs(const Markup& markup, int begin, int end) const;
    float Measure(const Markup& markup, int begin, int end) const;
    void Wrap(const Markup& markup, float maxWidth);
    void AddLine(const Markup& markup, int begin, int end);
    // The hundredth of a pixel absorbs rounding, so a text exactly as large as its room is not
    // shrunk.
    bool Fits(glm::vec2 room) const { return size.x <= room.x + 0.01f && size.y <= room.y + 0.01f; }

    glm::vec3 key{0, 0, 0}; // the width and height it was laid out in, and the pixels per unit
    float pixelsPerUnit = 1;
    int pixelSize = 0;
    bool shrunk = false;
    std::shared_ptr<Font> font;
    float lineHeight = 0, lineStep = 0; // pixels
    std::vector<Line> lines;
    glm::vec2 size{0, 0};    // pixels the lines cover
    glm::vec2 natural{0, 0}; // the same at the set font size
    // Replaced whenever the cut moves, so text being typed out keeps one cut texture instead of
    // one per character. The starting values match no run.
    struct {
        std::size_t line = SIZE_MAX, run = SIZE_MAX;
        int end = -1;
        std::shared_ptr<Texture> texture;
    } partial; // the one run shown only up to a character
};

// Cuts a range into runs at each sprite and colour change, laid end to end. The font must be
// loaded and the sprites resolved before, since their sizes are read here.
std::vector<Run> Label::Layout::Runs(const Markup& markup, int begin, int end) const {
    std::vector<Run> runs;
    float x = 0;
    for (int at = begin; at < end;) {
        const Piece& first = markup.pieces[at];
        int stop = at + 1;
        float width = 0;
        if (first.kind == PieceKind::Sprite) {
            const Sprite& sprite = *markup.sprites[first.sprite];
            // A picture is as high as the line and keeps its shape: 64 by 32 in a line of 30
            // pixels becomes 60 wide. One without height counts as square.
            float aspect = sprite.source.height > 0 ? sprite.source.width / sprite.source.height : 1;
            width = std::round(lineHeight * aspect);
        } else {
            while (stop < end && markup.pieces[stop].kind != PieceKind::Sprite &&
                   markup.pieces[stop].color == first.color)
                ++stop;
            std::string bytes(markup.Bytes(at, stop));
            int w = 0, h = 0;
            // A run is measured as a whole, since kerning can make it narrower or wider than its
            // letters added up.
            if (TTF_SizeUTF8(font->Native(), bytes.c_str(), &w, &h) != 0)
                throw Error(fmt::format("Could not measure the text \"{}\": {}", bytes, TTF_GetError()));
            width = static_cast<float>(w);
        }
        runs.push_back({at, stop, x, width, nullptr});
        x += width;
        at = stop;
    }
    return runs;
}

float Label::Layout::Measure(const Markup& markup, int begin, int end) const {
    auto runs = Runs(markup, begin, end);
    return runs.empty() ? 0 : runs.back().x + runs.back().width;
}

// Spaces at the end are dropped before measuring, so that centred and right-aligned lines are
// placed by their words. A range with nothing left still becomes a line, of width 0.
void Label::Layout::AddLine(const Markup& markup, int begin, int end) {
    while (end > begin && markup.pieces[end - 1].kind == PieceKind::Space)
        --end;
    Line line{begin, end, 0, Runs(markup, begin, end)};
    if (!line.runs.empty()) line.width = line.runs.back().x + line.runs.back().width;
    lines.push_back(std::move(line));
}

// Each pass of the outer loop takes the text up to the next break; the inner one puts as many
// words on a line as fit. At 10 pixels a character and a width of 55, "aa bb cc" fits up to "aa
// bb" (50), not with "cc" (80), so it becomes the lines "aa bb" and "cc".
void Label::Layout::Wrap(const Markup& markup, float maxWidth) {
    const auto& pieces = markup.pieces;
    const int count = static_cast<int>(pieces.size());
    auto isSpace = [&](int i) { return pieces[i].kind == PieceKind::Space; };
    for (int begin = 0;;) {
        int end = begin;
        while (end < count && pieces[end].kind != PieceKind::Break)
            ++end;
        int lineStart = begin, placed = begin; // placed: the end of the last word on the line
        bool added = false;
        // Without wrapping the width is infinite and this loop is skipped, which leaves one line
        // for each stretch between breaks.
        while (std::isfinite(maxWidth)) {
            int wordBegin = placed;
            while (wordBegin < end && isSpace(wordBegin))
                ++wordBegin;
            if (wordBegin == end) break;
            int wordEnd = wordBegin;
            while (wordEnd < end && !isSpace(wordEnd))
                ++wordEnd;
            if (Measure(markup, lineStart, wordEnd) <= maxWidth) {
                placed = wordEnd;
                continue;
            }
            added = true;
            if (placed > lineStart) {
                AddLine(markup, lineStart, placed);
                // The next line starts at the word itself, so the spaces between belong to neither
                // line. The same word is then measured again, alone.
                lineStart = placed = wordBegin;
                continue;
            }
            // A word longer than a line: as much of it as fits, one character at least.
            int cut = wordBegin + 1;
            // At 10 pixels a character and a width of 35, "abcdefgh" is cut into "abc", "def" and
            // "gh". Taking one character even where none fits moves the loop on, so it ends at any
            // width.
            while (cut < wordEnd && Measure(markup, lineStart, cut + 1) <= maxWidth)
                ++cut;
            AddLine(markup, lineStart, cut);
            lineStart = placed = cut;
            while (lineStart < end && isSpace(lineStart))
                lineStart = ++placed;
        }
        // A stretch without words still makes its line, so "a", two breaks and "b" give three
        // lines. `added` prevents an extra empty one when the cutting has used everything up.
        if (lineStart < end || !added) AddLine(markup, lineStart, end);
        // Only reaching the last piece ends the loop, so a text that ends in a break gets an empty
        // last line.
        if (end == count) break;
        begin = end + 1;
    }
    for (auto& line : lines)
        size.x = std::max(size.x, line.width);
    size.y = lines.empty() ? 0 : static_cast<float>(lines.size() - 1) * lineStep + lineHeight;
}

// Constructor and destructor are defined here, where Markup and Layout are complete types that can
// be deleted.
Label::Label() = default;
Label::~Label() = default;

namespace {
/// Stores a value; whether it was a new one.
template <typename T>
bool Assign(T& field, T value) {
    // Setting the value a label already has drops no cached work, so callers may set it every
    // frame.
    if (field == value) return false;
    field = std::move(value);
    return true;
}

void RequireSize(float units, const char* what) {
    // The finite check also turns away NaN and infinity, which would otherwise reach the pixel
    // size.
    Require(std::isfinite(units) && units > 0, "A label's {} must be above 0, not {}", what, units);
}
} // namespace

void Label::SetText(std::string value) {
    if (Assign(text, std::move(value))) Reparse();
}

void Label::SetFontStem(std::string value) {
    Require(!value.empty(), "A label's font stem is empty: name a file of fonts/, such as \"Inter-Regular\"");
    if (Assign(fontStem, std::move(value))) Relayout();
}

void Label::SetFontSize(float units) {
    RequireSize(units, "font size");
    if (Assign(fontSize, units)) Relayout();
}

void Label::SetHorizontalAlignment(Horizontal value) {
    // Alignment is read only when lines are placed, so the layout and its textures stay valid.
    if (Assign(horizontal, value)) Changed();
}

void Label::SetVerticalAlignment(Vertical value) {
    if (Assign(vertical, value)) Changed();
}

void Label::SetLineSpacing(float factor) {
    RequireSize(factor, "line spacing");
    if (Assign(lineSpacing, factor)) Relayout();
}

void Label::SetWordWrap(bool value) {
    if (Assign(wordWrap, value)) Relayout();
}

void Label::SetShrinkToFit(bool value) {
    if (Assign(shrinkToFit, value)) Relayout();
}

void Label::SetMinFontSize(float units) {
    RequireSize(units, "minimum font size");
    if (Assign(minFontSize, units)) Relayout();
}

void Label::SetSpriteFolder(std::string value) {
    if (!Assign(spriteFolder, std::move(value))) return;
    // The parsed names are still right; emptying the pictures makes Laid look them up again in the
    // new folder.
    if (markup) markup->sprites.clear();
    Relayout();
}

void Label::SetVerticalGradient(std::optional<Gradient> value) {
    if (Assign(gradient, value)) Changed();
}

void Label::SetMaxVisibleCharacters(int count) {
    Require(count >= -1, "A label shows -1 (all) or more characters, not {}", count);
    // The count only decides how far the lines are drawn; they are wrapped for the whole text, so
    // words do not jump while it appears.
    if (Assign(maxVisibleCharacters, count)) Changed();
}

void Label::Reparse() {
    // Lines refer to pieces by index, so the layout must go together with the markup it was made
    // from.
    markup.reset();
    Relayout();
}

void Label::Relayout() {
    layout.reset();
    Changed();
}

// Only parses. The sprites stay unresolved until a layout needs them, so counting characters loads
// no pictures.
const Label::Markup& Label::Parsed() const {
    if (!markup) markup = std::make_unique<Markup>(text);
    return *markup;
}

// For the size queries, which have no draw context. Draw passes its own size and scale, and both
// share one layout as long as these agree.
Label::Layout& Label::Laid() const {
    const Renderer* renderer = Assets::HasCurrent() ? Assets::Current().GetRenderer() : nullptr;
    return Laid(Transform().Size(), MappingOf(renderer, GetWorld().CanvasSize()).pixelsPerUnit);
}

Label::Layout& Label::Laid(glm::vec2 size, float pixelsPerUnit) const {
    // A dimension that cannot change the result is kept as 0: without wrapping or shrinking a
    // resize keeps the layout, and with wrapping alone only the width matters.
    glm::vec3 key{wordWrap || shrinkToFit ? size.x : 0, shrinkToFit ? size.y : 0, pixelsPerUnit};
    if (layout && layout->key == key) return *layout;
    // Pictures are needed before any measuring, because their shapes decide how wide their runs
    // are.
    if (!markup || markup->sprites.size() != markup->spriteNames.size()) {
        Parsed();
        markup->Resolve(spriteFolder);
    }
    glm::vec2 room = size * pixelsPerUnit;
    float maxWidth = wordWrap ? room.x : INFINITY;
    auto setAt = [&](int pixelSize) {
        auto laid = std::make_unique<Layout>();
        laid->key = key;
        laid->pixelsPerUnit = pixelsPerUnit;
        laid->pixelSize = pixelSize;
        // An empty text has no lines and loads no font, so `font` stays null.
        if (markup->pieces.empty()) return laid;
        laid->font = Assets::Current().LoadFont(fontStem, pixelSize);
        laid->lineHeight = static_cast<float>(laid->font->LineHeight());
        laid->lineStep = laid->lineHeight * lineSpacing;
        laid->Wrap(*markup, maxWidth);
        return laid;
    };
    int largest = std::max(1, static_cast<int>(std::lround(fontSize * pixelsPerUnit)));
    auto best = setAt(largest);
    // Remembered before shrinking, so that the preferred size speaks for the set font size and
    // does not follow the room it is given.
    glm::vec2 natural = best->size;
    // The smallest size rounds up, so that a shrunk text is never below the minimum.
    int smallest = std::max(1, static_cast<int>(std::ceil(minFontSize * pixelsPerUnit - 1e-3f)));
    if (shrinkToFit && !best->Fits(room) && smallest < largest) {
        best.reset();
        // Halves the range to find the largest size that fits, counting on smaller text fitting
        // wherever larger text does. From 10 to 39 it tries 24 first; if that fits it goes on with
        // 25 to 39, if not with 10 to 23.
        int low = smallest, high = largest - 1;
        while (low <= high) {
            int middle = (low + high) / 2;
            auto candidate = setAt(middle);
            if (candidate->Fits(room)) {
                best = std::move(candidate);
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        // Not even the minimum fits: it is used all the same, and DrawClipped cuts off what
        // overflows.
        if (!best) best = setAt(smallest);
        best->shrunk = true;
    }
    best->natural = natural;
    layout = std::move(best);
    return *layout;
}

int Label::CharacterCount() const { return Parsed().characters; }

int Label::LineCount() const { return static_cast<int>(Laid().lines.size()); }

float Label::DrawnFontSize() const {
    const Layout& laid = Laid();
    // An unshrunk label reports the size it was set to, not the rounded one: 15 units at 1.5
    // pixels per unit are drawn with 23 pixels, yet 15 is returned.
    return laid.shrunk ? static_cast<float>(laid.pixelSize) / laid.pixelsPerUnit : fontSize;
}

// Text larger than the label gets a negative origin: a block 140 high, centred in 100, starts at
// -20 and overflows evenly at both ends.
glm::vec2 Label::LineOrigin(const Layout& laid, std::size_t line, glm::vec2 size) const {
    float blockHeight = laid.size.y / laid.pixelsPerUnit;
    float top = vertical == Vertical::Top      ? 0
                : vertical == Vertical::Middle ? (size.y - blockHeight) / 2
                                               : size.y - blockHeight;
    float width = laid.lines[line].width / laid.pixelsPerUnit;
    float left = horizontal == Horizontal::Left     ? 0
                 : horizontal == Horizontal::Center ? (size.x - width) / 2
                                                    : size.x - width;
    return {left, top + static_cast<float>(line) * laid.lineStep / laid.pixelsPerUnit};
}

Rect Label::TextBounds() const {
    const Layout& laid = Laid();
    if (laid.lines.empty()) return {};
    glm::vec2 size = Transform().Size();
    // Starts inside out, so that the first line sets both corners. The box is not cut to the
    // label's rectangle.
    glm::vec2 min{INFINITY, INFINITY}, max{-INFINITY, -INFINITY};
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        glm::vec2 origin = LineOrigin(laid, i, size);
        min = glm::min(min, origin);
        max = glm::max(max, origin + glm::vec2(laid.lines[i].width, laid.lineHeight) / laid.pixelsPerUnit);
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

glm::vec2 Label::PreferredSize() const {
    const Layout& laid = Laid();
    glm::vec2 natural = laid.natural / laid.pixelsPerUnit;
    // Wrapped text takes the width it has and asks only for the height that results; unwrapped
    // text asks for its longest line.
    return {wordWrap ? Transform().Size().x : natural.x, natural.y};
}

void Label::Draw(DrawContext& context) {
    glm::vec4 color = DrawnColor();
    color.a *= context.alpha;
    // Checked before the layout, so a label that shows nothing loads no font and renders no text.
    if (text.empty() || maxVisibleCharacters == 0 || color.a <= 0 || context.size.x <= 0 ||
        context.size.y <= 0)
        return;
    OutputMapping mapping = MappingOf(&context.renderer, GetWorld().CanvasSize());
    Layout& laid = Laid(context.size, mapping.pixelsPerUnit);
    int visible = maxVisibleCharacters < 0 ? INT_MAX : maxVisibleCharacters;
    // Under a scale or turn, whole pixels would not sharpen the glyphs, so lines then stay where
    // they are.
    bool snap = IsPlainTranslation(context.toCanvas);
    for (std::size_t line = 0; line < laid.lines.size(); ++line) {
        glm::vec2 origin = LineOrigin(laid, line, context.size);
        DrawLine(context, laid, line, snap ? OnWholePixel(context, mapping, origin) : origin, visible, color);
    }
}

void Label::DrawLine(DrawContext& context, Layout& laid, std::size_t index, glm::vec2 origin, int visible,
                     glm::vec4 color) {
    // The preceding Laid call in Draw has parsed the text and resolved its pictures, so both can
    // be read directly.
    const Markup& parsed = *markup;
    Line& line = laid.lines[index];
    const float unitsPerPixel = 1 / laid.pixelsPerUnit;
    for (std::size_t r = 0; r < line.runs.size(); ++r) {
        Run& run = line.runs[r];
        const Piece& first = parsed.pieces[run.begin];
        // Character numbers only rise along a line, so everything after the first hidden one is
        // hidden too.
        if (first.character >= visible) return;
        Rect area{origin.x + run.x * unitsPerPixel, origin.y, run.width * unitsPerPixel,
                  laid.lineHeight * unitsPerPixel};
        if (first.kind == PieceKind::Sprite) {
            // Pictures keep their own colours and take only the label's alpha.
            const Sprite& sprite = *parsed.sprites[first.sprite];
            glm::vec2 textureSize = sprite.texture->Size();
            Rect uv{sprite.source.x / textureSize.x, sprite.source.y / textureSize.y,
                    sprite.source.width / textureSize.x, sprite.source.height / textureSize.y};
            glm::vec4 shade{1, 1, 1, color.a};
            DrawClipped(context, sprite.texture.get(), area, uv, shade, shade);
            continue;
        }
        const Texture* texture = nullptr;
        // Numbers count from 0, so the run shows in full when its last character is below the
        // limit. Its texture is rendered the first time this happens and then kept with the
        // layout.
        if (parsed.pieces[run.end - 1].character < visible) {
            if (!run.texture)
                run.texture = RenderText(context.renderer, *laid.font, parsed.Bytes(run.begin, run.end));
            texture = run.texture.get();
        } else {
            // Every piece of a text run is one character, so the count tells where to cut it.
            int end = run.begin + (visible - first.character);
            auto& partial = laid.partial;
            if (partial.line != index || partial.run != r || partial.end != end)
                partial = {index, r, end,
                           RenderText(context.renderer, *laid.font, parsed.Bytes(run.begin, end))};
            texture = partial.texture.get();
        }
        if (!texture) continue;
        // The texture's own size replaces the measured one, so that each of its pixels covers one
        // output pixel and the glyphs are not stretched.
        area.width = static_cast<float>(texture->Width()) * unitsPerPixel;
        area.height = static_cast<float>(texture->Height()) * unitsPerPixel;
        // A tag's colour multiplies the label's, alpha included, so it appears as written only on
        // a white, opaque label.
        glm::vec4 tone = first.color < 0 ? color : color * parsed.colors[first.color];
        DrawClipped(context, texture, area, {0, 0, 1, 1}, gradient ? tone * gradient->top : tone,
                    gradient ? tone * gradient->bottom : tone);
    }
}

} // namespace Engine
