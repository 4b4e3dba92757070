#pragma once

#include "engine/scene/RectTransform.h"

#include <filesystem>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace Engine {

/// A picture on the graphics device. Freed when the last holder lets go.
class Texture {
public:
    Texture(SDL_Texture* texture, int width, int height) : texture(texture), width(width), height(height) {}
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width; }
    int Height() const { return height; }
    glm::vec2 Size() const { return {static_cast<float>(width), static_cast<float>(height)}; }
    SDL_Texture* Native() const { return texture; }

private:
    SDL_Texture* texture;
    int width, height;
};

struct Vertex {
    glm::vec2 position; ///< canvas units
    glm::vec4 color;    ///< 0..1, premultiplied by nothing
    glm::vec2 uv;       ///< 0..1 across the texture
};

/// Draws triangles in canvas units onto the window, scaled to fit it.
class Renderer {
public:
    explicit Renderer(SDL_Renderer* renderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Starts a frame: clears and maps the canvas onto the output's pixels.
    void Begin(glm::vec2 canvasSize, glm::vec4 clearColor);
    void End();

    /// `toWholePixels` puts each vertex on the nearest pixel corner: shapes drawn in pieces then meet
    /// edge to edge, where the software renderer would leave a line between them.
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       bool toWholePixels = false);
    /// A quad with corners given clockwise from the top left, and the texture's sub-rectangle.
    void DrawQuad(const Texture* texture, const glm::vec2 (&corners)[4], Rect uv, glm::vec4 color,
                  bool toWholePixels = false);

    /// Clips what follows to a canvas rectangle, intersected with the clip in force.
    void PushClip(Rect canvasRect);
    void PopClip();

    glm::vec2 OutputSize() const;
    /// Where a canvas of this size lands on the output: pixels a unit, and the offset of its corner.
    struct Mapping {
        float pixelsPerUnit = 1;
        glm::vec2 offset{0, 0};
    };
    Mapping MappingFor(glm::vec2 canvasSize) const;
    /// Canvas units per pixel of output, for crisp text.
    float PixelsPerUnit() const { return scale; }

    std::shared_ptr<Texture> CreateTexture(SDL_Surface* surface);
    /// Writes what was drawn last into a PNG file.
    void SavePng(const std::filesystem::path& path);

    SDL_Renderer* Native() const { return renderer; }

private:
    void ApplyClip();

    SDL_Renderer* renderer;
    float scale = 1;
    glm::vec2 offset{0, 0};
    std::vector<Rect> clips;
};

} // namespace Engine
