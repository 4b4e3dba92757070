/*
 * Turns geometry in canvas units into SDL draw calls in output pixels. Begin fixes the scale and
 * offset for the frame, and the draw and clip calls up to End rely on them, so Begin has to come
 * first. Quads go through DrawTriangles, and clips form a stack whose top is the one in force. The
 * SDL renderer is borrowed from the caller, while each Texture owns its SDL texture.
 */
#include "engine/host/Renderer.h"

#include "engine/base/Error.h"

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Kept between calls so that drawing does not allocate each time; one per thread, so threads never
// share it.
thread_local std::vector<SDL_Vertex> scratch;

// Clamps before rounding, so 1.2 gives 255 instead of wrapping around; 0.5 gives 128.
Uint8 ToByte(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

} // namespace

Texture::~Texture() {
    if (texture) SDL_DestroyTexture(texture);
}

Renderer::Renderer(SDL_Renderer* renderer) : renderer(renderer) {
    Require(renderer != nullptr, "Renderer needs an SDL renderer");
    // Applies to geometry drawn without a texture; textured geometry blends by the texture's own
    // mode, set in CreateTexture.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() = default;

glm::vec2 Renderer::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Renderer::Mapping Renderer::MappingFor(glm::vec2 canvasSize) const {
    if (canvasSize.x <= 0 || canvasSize.y <= 0) return {};
    glm::vec2 output = OutputSize();
    // The smaller ratio makes the whole canvas fit, and the rest is split evenly on both sides. A
    // 1080x1920 canvas on a 600x960 output gives min(0.556, 0.5) = 0.5 pixels a unit and an offset
    // of (30, 0).
    float pixels = std::min(output.x / canvasSize.x, output.y / canvasSize.y);
    if (!(pixels > 0)) return {}; // a minimised window: measure as if at one pixel a unit
    return {pixels, (output - canvasSize * pixels) / 2.0f};
}

void Renderer::Begin(glm::vec2 canvasSize, glm::vec4 clearColor) {
    auto mapping = MappingFor(canvasSize);
    scale = mapping.pixelsPerUnit;
    offset = mapping.offset;
    // A clip left on the stack by the previous frame must not cut into this one.
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    // The clear colour's alpha is ignored: the background is opaque.
    SDL_SetRenderDrawColor(renderer, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), 255);
    SDL_RenderClear(renderer);
}

void Renderer::End() { SDL_RenderPresent(renderer); }

void Renderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             std::span<const int> indices, bool toWholePixels) {
    scratch.resize(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vertex& v = vertices[i];
        glm::vec2 position = v.position * scale + offset;
        if (toWholePixels) position = glm::round(position);
        scratch[i].position = {position.x, position.y};
        scratch[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        // A coordinate a rounding error past the edge makes the software renderer drop the triangle.
        scratch[i].tex_coord = {std::clamp(v.uv.x, 0.0f, 1.0f), std::clamp(v.uv.y, 0.0f, 1.0f)};
    }
    SDL_RenderGeometry(renderer, texture ? texture->Native() : nullptr, scratch.data(),
                       static_cast<int>(scratch.size()), indices.data(), static_cast<int>(indices.size()));
}

void Renderer::DrawQuad(const Texture* texture, const glm::vec2 (&corners)[4], Rect uv, glm::vec4 color,
                        bool toWholePixels) {
    const Vertex vertices[4] = {
        {corners[0], color, {uv.x, uv.y}},
        {corners[1], color, {uv.x + uv.width, uv.y}},
        {corners[2], color, {uv.x + uv.width, uv.y + uv.height}},
        {corners[3], color, {uv.x, uv.y + uv.height}},
    };
    // Both triangles share the diagonal from the top left to the bottom right corner.
    static constexpr int indices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, vertices, indices, toWholePixels);
}

void Renderer::PushClip(Rect canvasRect) {
    if (!clips.empty()) {
        const Rect& outer = clips.back();
        float x0 = std::max(outer.x, canvasRect.x), y0 = std::max(outer.y, canvasRect.y);
        float x1 = std::min(outer.x + outer.width, canvasRect.x + canvasRect.width);
        float y1 = std::min(outer.y + outer.height, canvasRect.y + canvasRect.height);
        // The intersection itself is stored, so PopClip restores the outer clip without
        // recomputing. {80, 50, 50, 100} inside {0, 0, 100, 100} becomes {80, 50, 20, 50};
        // rectangles that do not meet get a zero width or height rather than a negative one.
        canvasRect = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips.push_back(canvasRect);
    ApplyClip();
}

void Renderer::PopClip() {
    Require(!clips.empty(), "PopClip without a PushClip");
    clips.pop_back();
    ApplyClip();
}

// Converts with the scale and offset in force now, so a clip belongs to the frame whose Begin set
// them.
void Renderer::ApplyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const Rect& c = clips.back();
    SDL_Rect pixels{static_cast<int>(std::floor(c.x * scale + offset.x)),
                    static_cast<int>(std::floor(c.y * scale + offset.y)),
                    static_cast<int>(std::ceil(c.width * scale)),
                    static_cast<int>(std::ceil(c.height * scale))};
    if (pixels.w <= 0 || pixels.h <= 0) pixels = {0, 0, 1, 1}; // nothing visible; SDL reads 0x0 as "no clip"
    SDL_RenderSetClipRect(renderer, &pixels);
}

// The pixels are copied to the device, and the surface stays the caller's to free.
std::shared_ptr<Texture> Renderer::CreateTexture(SDL_Surface* surface) {
    Require(surface != nullptr, "CreateTexture needs a surface");
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) throw Error(fmt::format("Could not make a texture: {}", SDL_GetError()));
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return std::make_shared<Texture>(texture, surface->w, surface->h);
}

void Renderer::SavePng(const std::filesystem::path& path) {
    glm::vec2 size = OutputSize();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(size.x), static_cast<int>(size.y), 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        throw Error(fmt::format("Could not make a surface for {}: {}", path.string(), SDL_GetError()));
    // The surface has the format asked for here, so rows land in it unconverted; the pitch tells
    // SDL how far apart they are.
    SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch);
    // The result is checked only after the surface is freed, so a failed write does not leak it.
    int result = IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (result != 0) throw Error(fmt::format("Could not write {}: {}", path.string(), IMG_GetError()));
}

} // namespace Engine
