/*
 * Draws a sprite, or an untextured rectangle when there is none: whole, in nine pieces or partly
 * filled. Draw folds the alpha of the groups above into the tint and picks the path by type. The
 * paths with straight edges end in Quad, which trims each piece to what the texture holds, while
 * the radial fill builds its own triangles. The component at the end drops the sprite of the image
 * on its object when disabled and loads it again by key when needed.
 */
#include "engine/ui/Image.h"

#include "engine/scene/Object.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace Engine {

void Image::SetSprite(std::shared_ptr<Sprite> value) {
    if (sprite == value) return;
    sprite = std::move(value);
    Changed();
}

void Image::SetSpriteKey(const std::string& key) { SetSprite(Assets::Current().LoadSpriteNow(key)); }

void Image::SetType(Type value) {
    type = value;
    Changed();
}

void Image::SetFillMethod(FillMethod value) {
    fillMethod = value;
    Changed();
}

void Image::SetFillAmount(float value) {
    // Clamped before the comparison, so going from 1 to 1.5 counts as no change.
    value = std::clamp(value, 0.0f, 1.0f);
    if (fillAmount == value) return;
    fillAmount = value;
    Changed();
}

void Image::SetPreserveAspect(bool value) {
    preserveAspect = value;
    Changed();
}

void Image::SetCover(bool value) {
    cover = value;
    Changed();
}

// The largest centred part of the picture with the rectangle's aspect. A 200x100 sprite in a
// 100x100 rectangle has aspect 2 against 1, so it keeps its full height and the 100 pixels of
// width that start at 50.
Rect Image::CoveredSource(glm::vec2 size) const {
    Rect source = sprite->source;
    // An empty rectangle or sprite has no aspect to divide by.
    if (size.x <= 0 || size.y <= 0 || source.height <= 0) return source;
    float rectAspect = size.x / size.y;
    float spriteAspect = source.width / source.height;
    if (spriteAspect > rectAspect) {
        float width = source.height * rectAspect;
        return {source.x + (source.width - width) / 2, source.y, width, source.height};
    }
    float height = source.width / rectAspect;
    return {source.x, source.y + (source.height - height) / 2, source.width, height};
}

void Image::SetBorderScale(float value) {
    borderScale = value;
    Changed();
}

void Image::SetNativeSize() {
    if (sprite) Transform().SetSize(sprite->Size());
}

// The counterpart of CoveredSource: it shrinks the drawn area instead of cropping the picture. A
// 200x100 sprite in a 100x100 rectangle is drawn 100x50, starting 25 down.
Rect Image::Fitted(glm::vec2 size) const {
    if (!preserveAspect || !sprite || sprite->source.height <= 0 || size.y <= 0)
        return {0, 0, size.x, size.y};
    float spriteAspect = sprite->source.width / sprite->source.height;
    float rectAspect = size.x / size.y;
    if (spriteAspect > rectAspect) {
        float height = size.x / spriteAspect;
        return {0, (size.y - height) / 2, size.x, height};
    }
    float width = size.y * spriteAspect;
    return {(size.x - width) / 2, 0, width, size.y};
}

void Image::Draw(DrawContext& context) {
    glm::vec4 tint = DrawnColor();
    tint.a *= context.alpha;
    if (tint.a <= 0 || context.size.x <= 0 || context.size.y <= 0) return;
    switch (type) {
    case Type::Simple:
        DrawSimple(context, tint);
        break;
    case Type::Sliced:
        DrawSliced(context, tint);
        break;
    case Type::Filled:
        DrawFilled(context, tint);
        break;
    }
}

namespace {

/// The texture coordinates of a part of the picture, which lies in its stored part.
Rect UvOf(const Sprite* sprite, Rect pixels) {
    // `pixels` is in coordinates of the whole picture, so the corner of the stored part is
    // subtracted before dividing by the texture's size.
    if (!sprite) return {0, 0, 1, 1};
    glm::vec2 size = sprite->texture->Size();
    Rect stored = sprite->Stored();
    return {(pixels.x - stored.x) / size.x, (pixels.y - stored.y) / size.y, pixels.width / size.x,
            pixels.height / size.y};
}

/// Shrinks a part of a picture stored without its margins, and the area it is drawn on with it, to
/// what the texture holds: the rest is transparent. False when nothing of it is stored.
bool ClipToStored(const Sprite& sprite, Rect& area, Rect& pixels) {
    // Without a stored rectangle there is nothing to trim; an empty part would divide by zero
    // below.
    if (sprite.stored.width <= 0 || pixels.width <= 0 || pixels.height <= 0) return true;
    const Rect& stored = sprite.stored;
    float left = std::max(pixels.x, stored.x),
          right = std::min(pixels.x + pixels.width, stored.x + stored.width);
    float top = std::max(pixels.y, stored.y),
          bottom = std::min(pixels.y + pixels.height, stored.y + stored.height);
    if (right <= left || bottom <= top) return false;
    // Taken before either rectangle changes. If 100 pixels are drawn 200 wide and only pixels 10
    // to 60 are stored, the scale is 2 and the area becomes 100 wide, starting 20 further right.
    glm::vec2 scale{area.width / pixels.width, area.height / pixels.height};
    area = {area.x + (left - pixels.x) * scale.x, area.y + (top - pixels.y) * scale.y,
            (right - left) * scale.x, (bottom - top) * scale.y};
    pixels = {left, top, right - left, bottom - top};
    return true;
}

void Quad(DrawContext& context, const Sprite* sprite, Rect area, Rect pixels, glm::vec4 tint,
          bool toWholePixels = false) {
    // Drops the empty pieces that a sliced sprite has where a border is 0 or the middle has no
    // room.
    if (area.width <= 0 || area.height <= 0) return;
    if (sprite && !ClipToStored(*sprite, area, pixels)) return;
    const glm::vec2 corners[4] = {context.Map(area.Min()), context.Map({area.x + area.width, area.y}),
                                  context.Map(area.Max()), context.Map({area.x, area.y + area.height})};
    context.renderer.DrawQuad(sprite ? sprite->texture.get() : nullptr, corners, UvOf(sprite, pixels), tint,
                              toWholePixels);
}

} // namespace

void Image::DrawSimple(DrawContext& context, glm::vec4 tint) {
    // Cover wins over the preserved aspect: it fills the whole rectangle and crops the source
    // instead.
    if (cover && sprite) {
        Quad(context, sprite.get(), {0, 0, context.size.x, context.size.y}, CoveredSource(context.size),
             tint);
        return;
    }
    Rect source = sprite ? sprite->source : Rect{0, 0, 1, 1};
    Quad(context, sprite.get(), Fitted(context.size), source, tint);
}

void Image::DrawSliced(DrawContext& context, glm::vec4 tint) {
    if (!sprite) return DrawSimple(context, tint);
    const Rect& src = sprite->source;
    glm::vec4 border = sprite->border; // left, top, right, bottom in pixels
    glm::vec2 size = context.size;
    // Borders shrink together when the rectangle is smaller than they are.
    float scale = borderScale;
    // Borders of 30 and 30 in a width of 40 get the scale 40 / 60, so each takes 20 and the middle
    // vanishes. The max keeps the divisor from reaching 0.
    if ((border.x + border.z) * scale > size.x) scale = size.x / std::max(1.0f, border.x + border.z);
    // Tested with the scale already reduced for the width. The smaller one serves both axes, so
    // corners keep their proportions.
    if ((border.y + border.w) * scale > size.y)
        scale = std::min(scale, size.y / std::max(1.0f, border.y + border.w));
    // Cut lines on the rectangle use scaled borders, those on the picture below use plain pixels:
    // corners keep their shape while the edges and the middle stretch.
    const float xs[4] = {0, border.x * scale, size.x - border.z * scale, size.x};
    const float ys[4] = {0, border.y * scale, size.y - border.w * scale, size.y};
    const float us[4] = {src.x, src.x + border.x, src.x + src.width - border.z, src.x + src.width};
    const float vs[4] = {src.y, src.y + border.y, src.y + src.height - border.w, src.y + src.height};
    // The nine pieces share their edges: on whole pixels they meet without a line between them.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            Quad(context, sprite.get(),
                 {xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]},
                 {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, tint, true);
}

void Image::DrawFilled(DrawContext& context, glm::vec4 tint) {
    if (fillAmount <= 0) return;
    Rect area = Fitted(context.size);
    Rect source = sprite ? sprite->source : Rect{0, 0, 1, 1};
    if (fillMethod == FillMethod::Horizontal) {
        // Area and source are cut by the same share, so the picture is uncovered from the left and
        // not squeezed.
        Quad(context, sprite.get(), {area.x, area.y, area.width * fillAmount, area.height},
             {source.x, source.y, source.width * fillAmount, source.height}, tint);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        // Fills from the bottom up: at 0.25 of a height of 80, 20 are shown, starting 60 down,
        // with the lowest quarter of the source.
        float shown = area.height * fillAmount;
        float shownSource = source.height * fillAmount;
        Quad(context, sprite.get(), {area.x, area.y + area.height - shown, area.width, shown},
             {source.x, source.y + source.height - shownSource, source.width, shownSource}, tint);
        return;
    }
    // Radial: a fan from the centre, clockwise from the top, clipped to the rectangle.
    Rect uv = UvOf(sprite.get(), source);
    // Texture coordinates follow from where a point lies in the area, so the picture stays still
    // while the fan opens.
    auto vertexAt = [&](glm::vec2 local) {
        glm::vec2 t = (local - area.Min()) / area.Size();
        return Vertex{context.Map(local), tint, {uv.x + t.x * uv.width, uv.y + t.y * uv.height}};
    };
    auto edgePoint = [&](float angle) {
        // y grows downwards, so angle 0 points up and growing angles turn clockwise.
        glm::vec2 direction{std::sin(angle), -std::cos(angle)};
        glm::vec2 half = area.Size() / 2.0f;
        // The distance to whichever side the ray meets first. In an area of 100x50 that is 25
        // straight up and 50 to the right. The large number stands in for a side the ray runs
        // parallel to, where the division would blow up.
        float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e9f,
                               std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e9f);
        return area.Center() + direction * reach;
    };
    std::vector<Vertex> vertices{vertexAt(area.Center())};
    std::vector<int> indices;
    constexpr int steps = 64;
    // At 0.3 this is 19.2 rounded up to 20 steps. The last rim point is held at `end`, so the edge
    // moves smoothly and does not jump from step to step.
    int shown = std::max(1, static_cast<int>(std::ceil(steps * fillAmount)));
    float end = glm::two_pi<float>() * fillAmount;
    for (int i = 0; i <= shown; ++i)
        vertices.push_back(vertexAt(edgePoint(std::min(end, glm::two_pi<float>() * i / steps))));
    // Vertex 0 is the centre, and each triangle joins it to two neighbouring rim points: 21 rim
    // points make 20 triangles.
    for (int i = 1; i < static_cast<int>(vertices.size()) - 1; ++i)
        indices.insert(indices.end(), {0, i, i + 1});
    context.renderer.DrawTriangles(sprite ? sprite->texture.get() : nullptr, vertices, indices);
}

void PictureWhileActive::Create() { madeInFrame = Time::FrameCount(); }

void PictureWhileActive::OnEnable() {
    // In the frame of its creation the object does not load yet, so one that is switched off again
    // before its first update never loads its picture. Until then an image without a sprite is
    // disabled, or it would draw as a bare rectangle.
    if (Time::FrameCount() != madeInFrame) {
        Take();
    } else if (auto* image = Get<Image>(); image && !image->GetSprite()) {
        image->SetEnabled(false);
    }
}

void PictureWhileActive::OnDisable() {
    if (auto* image = Get<Image>()) {
        // Gives up this image's share in the sprite; the key remains for loading it again.
        image->SetSprite(nullptr);
        image->SetEnabled(false);
    }
}

void PictureWhileActive::Update() { Take(); }

void PictureWhileActive::Take() {
    auto* image = Get<Image>();
    // Runs on each update, so it must end early once a sprite is there. That also leaves alone a
    // sprite set by other code.
    if (!image || image->GetSprite()) return;
    image->SetSpriteKey(key);
    image->SetEnabled(true);
}

} // namespace Engine
