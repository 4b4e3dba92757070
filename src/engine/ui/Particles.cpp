/*
 * Simulates bursts of particles in the object's own rectangle and draws them as one batch of
 * quads. Play adds a burst to those still alive, Update ages, moves and removes them in unscaled
 * time, and Draw turns the survivors into triangles. An optional attractor pulls particles to its
 * centre and raises onParticleArrived for those that reach it. Changed is called when particles
 * are added, advanced or cleared, so an idle effect reports nothing.
 */
#include "engine/ui/Particles.h"

#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace Engine {

Particles::Particles() { SetRaycastTarget(false); }

// The shift leaves 24 bits of a 32-bit draw, which a float holds exactly, so unit stays below 1.
float Particles::Pick(glm::vec2 range) {
    // From the generator's bits, not a library distribution, so a seed plays alike everywhere.
    float unit = static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
    return range.x + (range.y - range.x) * unit;
}

void Particles::Play() {
    Require(burstCount >= 0, "{}: a burst cannot have {} particles", Path(), burstCount);
    glm::vec2 area = Transform().Size();
    bool attracted = static_cast<bool>(attractor);
    for (int i = 0; i < burstCount; ++i) {
        Particle particle;
        // Braces evaluate left to right, so x is drawn before y. The order of the Pick calls
        // decides what a seed plays; moving one changes the whole burst.
        particle.position = {Pick({0, area.x}), Pick({0, area.y})};
        float angle = glm::radians(direction + Pick({-spread / 2, spread / 2}));
        particle.velocity = glm::vec2(std::cos(angle), std::sin(angle)) * Pick(speed);
        particle.attracted = attracted;
        // An attracted particle lives exactly until its pull is complete, so the fades over its
        // life end at the target. It makes no draw for its lifetime.
        particle.life = attracted ? attractDelay + attractSeconds : Pick(lifetime);
        particle.size = Pick(size);
        particle.shown = particle.position;
        particles.push_back(particle);
    }
    if (burstCount > 0) Changed();
}

void Particles::Stop() {
    if (particles.empty()) return;
    particles.clear();
    Changed();
}

// A life of zero counts as already over, which avoids the division.
float Particles::Fraction(const Particle& particle) const {
    return particle.life > 0 ? std::clamp(particle.age / particle.life, 0.0f, 1.0f) : 1.0f;
}

void Particles::Update() {
    if (particles.empty()) return;
    auto delta = static_cast<float>(Time::UnscaledDelta());
    if (delta <= 0) return;
    // An attractor that has gone leaves its particles to fall and fade like the others.
    bool pulled = static_cast<bool>(attractor);
    // Taken anew on each update in this object's space, so particles follow an attractor that
    // moves.
    glm::vec2 target =
        pulled ? Transform().CanvasToLocal(attractor->Transform().CanvasCenter()) : glm::vec2{};
    int arrived = 0;
    // The stored position keeps to its straight path and only the shown one is bent towards the
    // target. With a delay of 0.2 and 0.5 seconds of pull, age 0.45 gives pull 0.5, a quarter of
    // the way.
    std::erase_if(particles, [&](Particle& particle) {
        particle.age += delta;
        particle.position += particle.velocity * delta;
        particle.shown = particle.position;
        if (particle.attracted && pulled && particle.age > attractDelay) {
            float pull = std::min(1.0f, (particle.age - attractDelay) / std::max(attractSeconds, 1e-4f));
            // Slow to leave its path, fast into the target, as if drawn by a magnet.
            particle.shown += (target - particle.position) * (pull * pull);
            if (pull >= 1) {
                ++arrived;
                return true;
            }
        }
        // While pulled, a particle outlives its life until pull reaches 1, so rounding cannot
        // remove it without counting its arrival.
        return particle.age >= particle.life && !(particle.attracted && pulled);
    });
    Changed();
    // Raised after the sweep: a listener may play or stop the effect.
    for (int i = 0; i < arrived; ++i)
        onParticleArrived();
}

void Particles::Draw(DrawContext& context) {
    if (particles.empty()) return;
    glm::vec4 color = DrawnColor();
    Rect uv{0, 0, 1, 1};
    if (sprite && sprite->texture) {
        glm::vec2 texture = sprite->texture->Size();
        uv = {sprite->source.x / texture.x, sprite->source.y / texture.y, sprite->source.width / texture.x,
              sprite->source.height / texture.y};
    }
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    vertices.reserve(particles.size() * 4);
    indices.reserve(particles.size() * 6);
    for (auto& particle : particles) {
        float life = Fraction(particle);
        float alpha =
            color.a * context.alpha * (alphaOverLife.x + (alphaOverLife.y - alphaOverLife.x) * life);
        // Half the side, as corners are offset from the centre: size 20 at scale 0.5 gives 5.
        float half = particle.size * (sizeOverLife.x + (sizeOverLife.y - sizeOverLife.x) * life) / 2;
        if (alpha <= 0 || half <= 0) continue;
        glm::vec4 tint{color.r, color.g, color.b, alpha};
        // Counted from the vertices, not the particles, because skipped particles add none.
        int first = static_cast<int>(vertices.size());
        glm::vec2 c = particle.shown;
        vertices.push_back({context.Map(c + glm::vec2(-half, -half)), tint, {uv.x, uv.y}});
        vertices.push_back({context.Map(c + glm::vec2(half, -half)), tint, {uv.x + uv.width, uv.y}});
        vertices.push_back(
            {context.Map(c + glm::vec2(half, half)), tint, {uv.x + uv.width, uv.y + uv.height}});
        vertices.push_back({context.Map(c + glm::vec2(-half, half)), tint, {uv.x, uv.y + uv.height}});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    if (!indices.empty())
        context.renderer.DrawTriangles(sprite ? sprite->texture.get() : nullptr, vertices, indices);
}

} // namespace Engine
