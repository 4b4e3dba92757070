/*
 * Checks how Label breaks, shrinks, hides and draws its text, by asking for its layout and by
 * reading pixels back. Few expected sizes are written down, since they depend on fonts and output
 * scale: results are compared with a second label, with the rectangle or with the same label
 * before a change. TextBounds is in the label's own space, whereas Pixels wants canvas units, so
 * OnCanvas stands between them. Setters raise nothing about missing files; asking for the layout
 * does.
 */
#include "engine/ui/Label.h"

#include "engine/scene/Object.h"
#include "support/Stage.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Engine;
using Engine::Testing::Stage;
using testing::HasSubstr;

namespace {

// Anchors and pivot at zero make the rectangle's corner the label's position on the canvas, so a
// test can use the same Rect for layout and for Pixels.
Label& AddLabel(Stage& stage, const std::string& text, Rect rect = {40, 40, 400, 800}) {
    auto& object = stage.Canvas().AddChild("label");
    object.Transform().SetAnchors({0, 0}, {0, 0});
    object.Transform().SetPivot({0, 0});
    object.Transform().SetAnchoredPosition(rect.Min());
    object.Transform().SetSizeDelta(rect.Size());
    auto& label = object.Add<Label>();
    label.SetText(text);
    return label;
}

std::string Repeat(const std::string& word, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + word;
    return text;
}

/// Writes a picture of one colour into the stage's content.
void WritePicture(Stage& stage, const std::string& key, glm::ivec2 size, SDL_Color color) {
    auto path = stage.ContentRoot() / (key + ".png");
    std::filesystem::create_directories(path.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

/// Draws the stage and reads back the output pixels (RGBA) that cover a canvas rectangle.
std::vector<SDL_Color> Pixels(Stage& stage, Rect canvas) {
    stage.Draw();
    // Read after Draw, which maps the canvas to the output. The casts cut down to whole pixels, so
    // the area may miss a sliver at its edges.
    float scale = stage.renderer->PixelsPerUnit();
    SDL_Rect area{static_cast<int>(canvas.x * scale), static_cast<int>(canvas.y * scale),
                  static_cast<int>(canvas.width * scale), static_cast<int>(canvas.height * scale)};
    std::vector<SDL_Color> pixels(static_cast<std::size_t>(area.w * area.h));
    // Four bytes a pixel and no padding between rows, which is what the vector's layout asks for.
    SDL_RenderReadPixels(stage.renderer->Native(), &area, SDL_PIXELFORMAT_RGBA32, pixels.data(), area.w * 4);
    return pixels;
}

/// A rectangle of a label's own space (0,0 its top left) in canvas units.
Rect OnCanvas(const Label& label, Rect local) {
    // For a label at (40, 40) the canvas origin is (-40, -40) in its own space, and subtracting
    // that moves local (0, 0) to (40, 40). This holds while the label is neither scaled nor
    // turned.
    glm::vec2 origin = label.Transform().CanvasToLocal({0, 0});
    return {local.x - origin.x, local.y - origin.y, local.width, local.height};
}

/// The canvas units an output pixel covers, once a frame has mapped the canvas.
float UnitsPerPixel(Stage& stage) {
    stage.Draw();
    return 1 / stage.renderer->PixelsPerUnit();
}

/// What laying the label out raises, or nothing.
std::string LayoutError(const Label& label) {
    try {
        (void)label.LineCount();
    } catch (const Error& error) {
        return error.what();
    }
    return {};
}

// A plain function pointer is enough: lambdas without captures convert to it.
int Count(const std::vector<SDL_Color>& pixels, bool (*test)(SDL_Color)) {
    return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), test));
}

// Matches the default text colour over the empty stage; dim edge pixels of a glyph do not count.
bool Bright(SDL_Color c) { return c.r > 160 && c.g > 160 && c.b > 160; }

} // namespace

// Lines hold as many words as fit, measured against the same words set on one unwrapped line.
TEST(Label, WrapsLatinAndCyrillicAtTheRectangleWidth) {
    struct Case {
        std::string font, word;
    };
    for (const Case& c :
         {Case{"Inter-Regular", "thunder"}, Case{"Vollkorn-Regular", "гроза"}, Case{"Inter-Bold", "Вечер"}}) {
        SCOPED_TRACE(c.font + " " + c.word);
        Stage stage;
        auto& wrapped = AddLabel(stage, Repeat(c.word, 23), {40, 40, 400, 1800});
        wrapped.SetFontStem(c.font);
        auto& ruler = AddLabel(stage, "");
        ruler.SetFontStem(c.font);
        ruler.SetWordWrap(false);
        int perLine = 0;
        // Ends with the largest number of words that still fits: the ruler then holds one word
        // more and is wider than 400.
        for (;; ++perLine) {
            ruler.SetText(Repeat(c.word, perLine + 1));
            if (ruler.TextBounds().width > 400) break;
        }
        ASSERT_GE(perLine, 2);
        EXPECT_EQ(ruler.LineCount(), 1);
        // Division rounded up: with 4 words a line, 23 words need (23 + 3) / 4 = 6 lines.
        EXPECT_EQ(wrapped.LineCount(), (23 + perLine - 1) / perLine);
        EXPECT_LE(wrapped.TextBounds().width, 400);
    }
}

TEST(Label, BreaksLongWordsKeepsLineBreaksAndDropsSpacesThatEndALine) {
    Stage stage;
    // One word of 42 letters without a space, so it has to be broken inside.
    auto& label = AddLabel(stage, "ДостопримечательностьДостопримечательность", {40, 40, 300, 1800});
    EXPECT_GE(label.LineCount(), 3);
    EXPECT_LE(label.TextBounds().width, 300);
    EXPECT_GT(label.TextBounds().width, 250) << "each broken line is filled";

    label.SetText("one\ntwo\n");
    // The final line break opens an empty third line, which counts.
    EXPECT_EQ(label.LineCount(), 3);
    label.SetText("one\r\n\ttwo");
    EXPECT_EQ(label.LineCount(), 2);
    // Six letters and one more: the three control characters between the words do not each count.
    EXPECT_EQ(label.CharacterCount(), 7);

    // Spaces that end a line do not push it away from the right edge.
    label.SetHorizontalAlignment(Label::Horizontal::Right);
    label.SetText("Ночь\nДень");
    Rect plain = label.TextBounds();
    label.SetText("Ночь     \nДень");
    EXPECT_EQ(label.TextBounds(), plain);
    EXPECT_FLOAT_EQ(plain.x + plain.width, 300);
}

TEST(Label, ShrinksToTheLargestSizeThatFitsButNotBelowTheMinimum) {
    Stage stage;
    const Rect rect{40, 40, 500, 200};
    auto& label = AddLabel(stage, "Short", rect);
    label.SetFontSize(60);
    label.SetMinFontSize(21);
    label.SetShrinkToFit(true);
    EXPECT_EQ(label.DrawnFontSize(), 60);

    label.SetText(Repeat("Долгая дорога домой", 4));
    float shrunk = label.DrawnFontSize();
    EXPECT_LT(shrunk, 60);
    EXPECT_GE(shrunk, 21);
    EXPECT_LE(label.TextBounds().height, rect.height);
    EXPECT_LE(label.TextBounds().width, rect.width);
    // One output pixel larger no longer fits.
    auto& larger = AddLabel(stage, label.Text(), rect);
    larger.SetFontSize(shrunk + UnitsPerPixel(stage));
    EXPECT_GT(larger.PreferredSize().y, rect.height);

    label.SetText(Repeat("Долгая дорога домой", 40));
    EXPECT_GE(label.DrawnFontSize(), 21);
    // The drawn size may stay slightly above the minimum: at 2 units a pixel, 21 up to just under
    // 25 passes.
    EXPECT_LT(label.DrawnFontSize(), 21 + 2 * UnitsPerPixel(stage));
    EXPECT_GT(label.TextBounds().height, rect.height) << "what does not fit at the minimum overflows";
}

TEST(Label, AVisibleCharacterLimitHidesCharactersWithoutMovingTheRest) {
    Stage stage;
    const Rect rect{40, 40, 600, 400};
    auto& label = AddLabel(stage, Repeat("Lantern light", 4), rect);
    label.SetShrinkToFit(true);
    label.SetFontSize(80);
    int lines = label.LineCount();
    Rect bounds = label.TextBounds();
    float size = label.DrawnFontSize();
    ASSERT_GE(lines, 2);
    // The text starts at the top of its rectangle, so one line's share of the height covers the
    // first line.
    const Rect firstLine{rect.x, rect.y, rect.width, bounds.height / static_cast<float>(lines)};
    auto fullFirst = Pixels(stage, firstLine);
    int full = Count(Pixels(stage, rect), Bright);

    label.SetMaxVisibleCharacters(label.CharacterCount() - 3);
    // Layout is made from the whole text, hidden characters included, so lines do not jump while a
    // text is revealed.
    EXPECT_EQ(label.LineCount(), lines);
    EXPECT_EQ(label.TextBounds(), bounds);
    EXPECT_EQ(label.DrawnFontSize(), size);
    auto revealedFirst = Pixels(stage, firstLine);
    EXPECT_TRUE(std::equal(fullFirst.begin(), fullFirst.end(), revealedFirst.begin(),
                           [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }))
        << "the first line is drawn as before";
    int most = Count(Pixels(stage, rect), Bright);
    EXPECT_LT(most, full);

    label.SetMaxVisibleCharacters(5);
    int few = Count(Pixels(stage, rect), Bright);
    EXPECT_GT(few, 0);
    EXPECT_LT(few, most);
    // 0 hides everything, -1 lifts the limit, and anything lower is refused.
    label.SetMaxVisibleCharacters(0);
    EXPECT_EQ(Count(Pixels(stage, rect), Bright), 0);
    label.SetMaxVisibleCharacters(-1);
    EXPECT_EQ(Count(Pixels(stage, rect), Bright), full);
    EXPECT_THROW(label.SetMaxVisibleCharacters(-2), PreconditionError);
}

TEST(Label, ReadsItsTagsAndShowsAnythingElseAsText) {
    Stage stage;
    WritePicture(stage, "UI/star", {20, 20}, {255, 255, 0, 255});
    WritePicture(stage, "UI/Heart", {20, 20}, {255, 0, 0, 255});
    struct Case {
        std::string text;
        int characters;
    };
    // A picture counts as one character and a valid colour tag as none: +5, a space and the star
    // make 4. What is not a valid tag counts character by character: an empty sprite name shows
    // all 14, and a colour given as a word makes 11 + 1 + 8 = 20, closing tag included.
    for (const Case& c : {
             Case{"+5 <sprite name=Star>", 4},   // found in lower case
             Case{"<sprite name=Heart>", 1},     // found as given
             Case{"<sprite name=\"star\">!", 2}, // quoted
             Case{"<color=#FF8800>жёлтый</color> цвет", 11},
             Case{"<color=#FF880080>a<color=#000000>b</color>c</color>", 3}, Case{"<sprite name=>", 14},
             Case{"<sprite name=../star>", 21}, Case{"<sprite name=star", 17}, Case{"<color=#12>x", 12},
             Case{"<color=red>x</color>", 20}, Case{"a</color>", 9}, Case{"<b>bold</b>", 11},
             Case{"<<<>>>", 6},
             Case{"\xff\xd0\xe2\x82", 4}, // broken UTF-8: a box for each byte that starts nothing
             Case{"\xed\xa0\x80", 3},     // an encoded surrogate
         }) {
        SCOPED_TRACE(c.text);
        auto& label = AddLabel(stage, c.text);
        EXPECT_EQ(label.CharacterCount(), c.characters);
        EXPECT_NO_THROW(stage.Draw());
        label.Owner().Destroy();
        stage.Frame();
    }
}

TEST(Label, DrawsAnInlinePictureAsOneCharacterOfALine) {
    Stage stage;
    WritePicture(stage, "Icons/wide", {40, 20}, {255, 0, 0, 255});
    auto& label = AddLabel(stage, "<sprite name=wide>", {40, 40, 600, 200});
    label.SetSpriteFolder("Icons");
    label.SetWordWrap(false);
    Rect bounds = label.TextBounds();
    // The picture is 40 by 20, so a line of height h gives it a width of 2h.
    EXPECT_NEAR(bounds.width, 2 * bounds.height, 2.5f) << "as tall as a line, in its own proportions";
    // Light text has high green and blue too, so the letters do not pass as red.
    auto red = [](SDL_Color c) { return c.r > 200 && c.g < 60 && c.b < 60; };
    auto picture = Pixels(stage, OnCanvas(label, bounds));
    EXPECT_GT(Count(picture, red), 0.8 * static_cast<double>(picture.size()));

    label.SetText("Go <sprite name=wide> now");
    // Three for Go and its space, one for the picture, four for the rest; a limit of 3 therefore
    // ends just before the picture.
    EXPECT_EQ(label.CharacterCount(), 8);
    label.SetMaxVisibleCharacters(3);
    EXPECT_EQ(Count(Pixels(stage, OnCanvas(label, label.TextBounds())), red), 0);
    label.SetMaxVisibleCharacters(4);
    EXPECT_GT(Count(Pixels(stage, OnCanvas(label, label.TextBounds())), red), 0);

    label.SetText("<sprite name=Absent>");
    EXPECT_THAT(LayoutError(label), HasSubstr("Icons/Absent.png"));
}

TEST(Label, PreferredSizeGrowsWithTheText) {
    Stage stage;
    auto& label = AddLabel(stage, "Ночь", {40, 40, 400, 100});
    glm::vec2 one = label.PreferredSize();
    label.SetText(Repeat("Ночь", 12));
    glm::vec2 many = label.PreferredSize();
    // While wrapping, the preferred width is the rectangle's own, however short the text.
    EXPECT_EQ(one.x, 400);
    EXPECT_EQ(many.x, 400);
    EXPECT_GT(many.y, 2 * one.y);
    EXPECT_EQ(many.y, label.TextBounds().height);

    // Without wrapping the twelve words stand on one line: wider than 400 and as tall as a single
    // word.
    label.SetWordWrap(false);
    EXPECT_GT(label.PreferredSize().x, 400);
    EXPECT_EQ(label.PreferredSize().y, one.y);
    label.SetText("");
    EXPECT_EQ(label.PreferredSize(), glm::vec2(0, 0));
}

TEST(Label, AnEmptyTextNeedsNoFontAndAMissingFontNamesItsFile) {
    Stage stage;
    auto& label = AddLabel(stage, "");
    label.SetFontStem("Garamond-Missing");
    EXPECT_EQ(label.LineCount(), 0);
    EXPECT_NO_THROW(stage.Draw());
    // The font is needed from here on: the empty text was laid out without looking for the file.
    label.SetText("Hello");
    EXPECT_THAT(LayoutError(label), HasSubstr("fonts/Garamond-Missing"));
}

TEST(Label, AGradientShadesEachLineFromTopToBottom) {
    Stage stage;
    const Rect rect{40, 40, 600, 120};
    auto& label = AddLabel(stage, "HHHHHH", rect);
    label.SetFontSize(100);
    label.SetVerticalGradient(Label::Gradient{{1, 0, 0, 1}, {0, 0, 1, 1}});
    Rect bounds = label.TextBounds();
    auto top = Pixels(stage, OnCanvas(label, {bounds.x, bounds.y, bounds.width, bounds.height / 2}));
    auto bottom = Pixels(
        stage, OnCanvas(label, {bounds.x, bounds.y + bounds.height / 2, bounds.width, bounds.height / 2}));
    // One channel must be more than twice the other, so the purple in the middle of the letters
    // counts for neither side.
    auto reddish = [](SDL_Color c) { return c.r > 120 && c.r > 2 * c.b; };
    auto bluish = [](SDL_Color c) { return c.b > 120 && c.b > 2 * c.r; };
    // With none of the wrong colour, max keeps the bound at 10 instead of 0.
    EXPECT_GT(Count(top, reddish), 10 * std::max(1, Count(top, bluish)));
    EXPECT_GT(Count(bottom, bluish), 10 * std::max(1, Count(bottom, reddish)));
}

// Lines land on fractional canvas positions at most output scales; each must still be drawn.
TEST(Label, DrawsEveryLineAtAnyOutputScale) {
    // Three sizes share one shape and 600 by 1000 is wider for its height, so several scales are
    // covered.
    for (glm::ivec2 window :
         {glm::ivec2{540, 960}, glm::ivec2{720, 1280}, glm::ivec2{600, 1000}, glm::ivec2{1080, 1920}}) {
        SCOPED_TRACE(fmt::format("{}x{}", window.x, window.y));
        Stage stage(window);
        const Rect rect{40, 40, 1000, 600};
        auto& label =
            AddLabel(stage, "The stairs end in water. Tom looks at you and waits for an answer.", rect);
        label.SetFontStem("Vollkorn-Regular");
        label.SetFontSize(48);
        label.SetLineSpacing(1.1f);
        // The loop below cuts the bounds into two halves, one for each line.
        ASSERT_EQ(label.LineCount(), 2);
        Rect bounds = OnCanvas(label, label.TextBounds());
        for (int line = 0; line < 2; ++line)
            EXPECT_GT(Count(Pixels(stage, {bounds.x, bounds.y + bounds.height / 2 * static_cast<float>(line),
                                           bounds.width, bounds.height / 2}),
                            Bright),
                      100)
                << "line " << line;
    }
}
