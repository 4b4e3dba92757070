/*
 * Plays bursts of particles on a Stage and checks how many live, when they reach an attractor and
 * whether they cause a redraw. MakeEmitter hangs an emitter on the canvas, the test sets its
 * fields and calls Play(), and the frames that follow move the burst on. TakeDirty() reads and
 * clears the redraw flag, so a discarded call makes the next one speak only for the frames in
 * between.
 */
#include "engine/ui/Particles.h"
#include "support/Stage.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Engine;
using Engine::Testing::Stage;

namespace {

Particles& MakeEmitter(Stage& stage, glm::vec2 position) {
    auto& object = stage.Canvas().AddChild("particles");
    object.Transform().SetAnchoredPosition(position);
    object.Transform().SetSizeDelta({200, 200});
    auto& particles = object.Add<Particles>();
    particles.SetColor(ColorFromHex("#E9B44C"));
    return particles;
}

} // namespace

TEST(Particles, EveryParticleArrivesAtTheAttractorAndRaisesOneEvent) {
    Stage stage;
    auto& particles = MakeEmitter(stage, {0, 600});
    auto& counter = stage.Canvas().AddChild("counter");
    counter.Transform().SetAnchoredPosition({-400, -800});
    particles.attractor = &counter;
    particles.burstCount = 15;
    // Delay and pull add up to 1.0 second, while a lifetime ends after 0.3 seconds at the latest,
    // so particles can arrive only if the pull keeps them alive.
    particles.attractDelay = 0.4f;
    particles.attractSeconds = 0.6f;
    particles.lifetime = {0.2f, 0.3f};
    int arrived = 0;
    particles.onParticleArrived.Connect([&] { ++arrived; });
    stage.Frame();
    EXPECT_EQ(stage.interface.HitTest(particles.Transform().CanvasCenter()), nullptr)
        << "it takes no touches";

    particles.Play();
    stage.Frames(30);
    EXPECT_EQ(arrived, 0) << "none before it is pulled";
    EXPECT_EQ(particles.ParticleCount(), 15) << "pulled particles outlive their lifetime";
    (void)stage.world.TakeDirty();
    stage.Frame();
    EXPECT_TRUE(stage.world.TakeDirty()) << "moving particles are drawn";

    stage.Frames(40);
    // An exact count, so a particle that raised its event twice would fail here as well as one
    // that got lost.
    EXPECT_EQ(arrived, 15);
    EXPECT_FALSE(particles.IsPlaying());
    (void)stage.world.TakeDirty();
    stage.Frames(3);
    EXPECT_FALSE(stage.world.TakeDirty()) << "an idle effect draws nothing";
}

TEST(Particles, TheSameSeedPlaysTheSameBurst) {
    Stage stage;
    std::vector<Particles*> emitters;
    for (std::uint32_t seed : {7u, 7u, 8u}) {
        auto& particles = MakeEmitter(stage, {0, 0});
        particles.lifetime = {0.5f, 1.5f};
        particles.burstCount = 30;
        particles.SetSeed(seed);
        particles.Play();
        emitters.push_back(&particles);
    }
    // Each particle's lifetime is drawn from the generator, so the count left alive frame by frame
    // traces the burst.
    std::vector<std::vector<int>> alive(3);
    for (int frame = 0; frame < 100; ++frame) {
        // One frame advances all three emitters, so equal positions in the lists belong to the
        // same moment.
        stage.Frame();
        for (std::size_t i = 0; i < 3; ++i)
            alive[i].push_back(emitters[i]->ParticleCount());
    }
    EXPECT_EQ(alive[0], alive[1]);
    EXPECT_NE(alive[0], alive[2]);
    EXPECT_EQ(alive[0].back(), 0);

    // No frame runs between the two calls, so Stop() itself has to end the playing state.
    emitters[0]->Play();
    emitters[0]->Stop();
    EXPECT_FALSE(emitters[0]->IsPlaying());
}
