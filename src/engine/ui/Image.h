#pragma once

#include "engine/assets/Assets.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Interface.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

/// A picture, stretched, nine-sliced or partly filled, tinted by its colour. Without a sprite it
/// is a plain rectangle of its colour.
class Image : public Graphic, public LayoutSource {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Image() = default;
    explicit Image(std::shared_ptr<Sprite> sprite, Type type = Type::Simple)
        : sprite(std::move(sprite)), type(type) {}

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value);
    /// Shows the picture of an asset key, decoding it now if it is not in memory.
    void SetSpriteKey(const std::string& key);

    Type GetType() const { return type; }
    void SetType(Type value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    /// 0 to 1: how much of a filled image shows (from the left, the bottom, or clockwise from the top).
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);
    /// Fills the whole rectangle keeping the picture's shape, cutting off what overflows (a
    /// backdrop in a window of another shape).
    bool Cover() const { return cover; }
    void SetCover(bool value);
    /// How many canvas units a pixel of a nine-slice border covers.
    void SetBorderScale(float value);

    /// Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();

    void Draw(DrawContext& context) override;
    /// The sprite's size in pixels, which layouts take as units.
    glm::vec2 PreferredSize() const override { return sprite ? sprite->Size() : glm::vec2(0, 0); }

private:
    void DrawSimple(DrawContext& context, glm::vec4 tint);
    void DrawSliced(DrawContext& context, glm::vec4 tint);
    void DrawFilled(DrawContext& context, glm::vec4 tint);
    Rect Fitted(glm::vec2 size) const;
    /// The part of the sprite that a covering picture shows in a rectangle of this size.
    Rect CoveredSource(glm::vec2 size) const;

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    bool cover = false;
    float borderScale = 1;
};

/// Gives the Image on its object the picture `key` while the object shows, and takes it back
/// while it does not: for figures of many full-size layers of which few show at a time, whose
/// pictures all at once would take hundreds of megabytes. Shown in the frame it was made in, it
/// waits for the next update, so that a figure that is built and then dressed within one frame
/// decodes only what it wears, its image off until then; shown later, it takes its picture at once.
class PictureWhileActive final : public Component {
public:
    explicit PictureWhileActive(std::string key) : key(std::move(key)) {}

private:
    void Create() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Take();

    std::string key;
    std::int64_t madeInFrame = 0;
};

} // namespace Engine
