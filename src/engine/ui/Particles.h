#pragma once

#include "engine/assets/Assets.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace Engine {

/// Bursts of small sprites flung out of its rectangle, drawn as one graphic that takes no touches:
/// sparkles, confetti, Stars flying to a counter. Ranges are (least, most), picked afresh for each
/// particle from a seeded generator, so that the same seed plays the same burst. With an attractor,
/// every particle is drawn to the attractor's centre once `attractDelay` has passed, arrives
/// `attractSeconds` later and raises onParticleArrived; such particles live until they arrive.
/// Motion runs on unscaled time. When no particle is alive it draws nothing.
class Particles final : public Graphic {
public:
    Particles();

    /// Drawn for each particle, tinted by the colour; plain squares without one.
    std::shared_ptr<Sprite> sprite;
    int burstCount = 12;
    /// Units a second.
    glm::vec2 speed{300, 600};
    /// Degrees: 0 to the right, -90 up.
    float direction = -90;
    /// Degrees around the direction over which particles fan out.
    float spread = 360;
    /// Seconds that a particle without an attractor lives.
    glm::vec2 lifetime{0.8f, 1.2f};
    /// Units, at birth.
    glm::vec2 size{40, 60};
    /// The size's factor at birth and at the end of life.
    glm::vec2 sizeOverLife{1, 1};
    /// The alpha's factor at birth and at the end of life.
    glm::vec2 alphaOverLife{1, 0};

    Ref<Object> attractor;
    float attractDelay = 0.4f;
    float attractSeconds = 0.6f;
    Event<> onParticleArrived;

    /// Emits a burst of `burstCount` particles.
    void Play();
    /// Removes every particle; none of them arrives.
    void Stop();
    bool IsPlaying() const { return !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    /// Restarts the generator: the bursts that follow repeat those that followed the same seed.
    void SetSeed(std::uint32_t seed) { random.seed(seed); }

    void Draw(DrawContext& context) override;

private:
    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age = 0;
        float life;
        float size;
        bool attracted;
        glm::vec2 shown; // where it is drawn: on its path, or on its way to the attractor
    };

    float Pick(glm::vec2 range);
    float Fraction(const Particle& particle) const;
    void Update() override;

    std::vector<Particle> particles;
    std::mt19937 random{1};
};

} // namespace Engine
