/*
 * Runs emitters in a stepped scene and checks how many particles are alive, what they look like
 * and where they are. Each count follows from rate, lifetime and elapsed time, with some slack
 * because particles are born on frame boundaries. Emission, play state and particle storage are
 * tested apart: stopping leaves living particles to age, deactivating clears them at once, and
 * switching simulation off drops them while the play timer goes on.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_emitter.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {
ParticleEmitter* MakeEmitter(float rate, float lifetime) {
    auto* e = SceneObject::Create("fx")->AddComponent<ParticleEmitter>();
    e->rateOverTime = rate;
    e->startLifetime = lifetime;
    return e;
}
}  // namespace

TEST(ParticleEmitter, CountSettlesAtRateTimesLifetimeAndStopLetsThemDie) {
    struct Case {
        float rate, lifetime;
    };
    for (const Case c : {Case{10, 2}, Case{60, 0.5f}, Case{100, 1}}) {
        SCOPED_TRACE(testing::Message() << c.rate << "/s x " << c.lifetime << " s");
        Harness h;
        ParticleEmitter* e = MakeEmitter(c.rate, c.lifetime);
        EXPECT_TRUE(e->IsPlaying());
        h.StepSeconds(c.lifetime * 3);
        // Once the first particles start dying, births and deaths balance: 10 per second living 2
        // s gives 20 alive.
        const float expected = c.rate * c.lifetime;
        const float slack = c.rate * static_cast<float>(h.dt()) + 1;  // one frame's emission
        EXPECT_NEAR(e->particleCount(), expected, slack);
        e->Stop();
        EXPECT_FALSE(e->IsPlaying());
        h.StepSeconds(c.lifetime * 0.5);
        // Half a lifetime after the last birth the older half has died, so 10 of those 20 remain.
        EXPECT_NEAR(e->particleCount(), expected * 0.5f, slack);
        // The extra 0.05 s lets the youngest particles pass their full lifetime despite frame
        // rounding.
        h.StepSeconds(c.lifetime * 0.5 + 0.05);
        EXPECT_EQ(e->particleCount(), 0);
    }
}

TEST(ParticleEmitter, LifetimeChangesApplyToNewParticlesAndZeroEmitsNothing) {
    Harness h;
    ParticleEmitter* e = MakeEmitter(20, 0);
    h.StepSeconds(1);
    EXPECT_EQ(e->particleCount(), 0);
    e->startLifetime = 0.5f;
    h.StepSeconds(1);
    EXPECT_NEAR(e->particleCount(), 10, 1.5f);
    e->startLifetime = 2;
    h.StepSeconds(0.1);
    // A particle keeps the lifetime it was born with. New ones join at the back, so after 0.1 s
    // the front still holds 0.5 and the back holds 2.
    for (const Particle& p : e->particles()) EXPECT_TRUE(p.lifetime == 0.5f || p.lifetime == 2.0f);
    EXPECT_EQ(e->particles().back().lifetime, 2.0f);
    EXPECT_EQ(e->particles().front().lifetime, 0.5f);
}

TEST(ParticleEmitter, EmitsOnlyWhileActiveAndFreezesAtTimeScaleZero) {
    Harness h;
    ParticleEmitter* e = MakeEmitter(30, 5);
    h.StepSeconds(1);
    const int running = e->particleCount();
    EXPECT_GT(running, 20);

    Time::SetTimeScale(0);
    // Frames still run here, but scaled time stands still, so nothing is born and nothing ages.
    h.StepSeconds(1);
    EXPECT_EQ(e->particleCount(), running);
    Time::SetTimeScale(1);

    e->gameObject()->SetActive(false);
    EXPECT_EQ(e->particleCount(), 0);
    // A burst asked of an inactive emitter is dropped, not saved for later.
    e->Emit(5);
    h.StepSeconds(1);
    EXPECT_EQ(e->particleCount(), 0);

    e->gameObject()->SetActive(true);  // plays again on awake
    h.StepSeconds(1);
    // The count restarts from empty, and with a 5 s lifetime nobody dies in the first second, so
    // it matches the first run.
    EXPECT_NEAR(e->particleCount(), running, 2);
}

TEST(ParticleEmitter, EmitBurstRespectsMaxParticlesAndColourFollowsLife) {
    Harness h;
    ParticleEmitter* e = MakeEmitter(0, 1);
    e->maxParticles = 8;
    e->startColor = {1, 1, 1, 1};
    e->endColor = {1, 0, 0, 0};
    e->endSizeScale = 3;
    e->Emit(5);
    e->Emit(5);
    EXPECT_EQ(e->particleCount(), 8);
    h.StepSeconds(0.5);
    ASSERT_EQ(e->particleCount(), 8);
    const Particle& p = e->particles()[0];
    // With a lifetime of 1 s, age is also the fraction of life spent. At 0.5 the alpha is half
    // gone and the size is twice startSize, halfway to three times.
    EXPECT_NEAR(p.color.a, 1 - p.age, 1e-4f);
    EXPECT_NEAR(p.size, e->startSize * (1 + 2 * p.age), 1e-4f);
    e->rateOverTime = 1e9f;  // no stall, still capped
    h.Step();
    EXPECT_EQ(e->particleCount(), 8);
}

TEST(ParticleEmitter, WorldSpaceParticlesStayBehindAMovingEmitter) {
    Harness h;
    for (SimulationSpace space : {SimulationSpace::World, SimulationSpace::Local}) {
        ParticleEmitter* e = MakeEmitter(0, 10);
        e->simulationSpace = space;
        e->startSpeed = 0;
        e->shapeRadius = 0;
        e->Emit(1);
        // The move comes after the birth at the origin, so only a local-space particle is carried
        // along to x = 100.
        e->transform()->SetPosition({100, 0, 0});
        h.Step();
        const glm::vec3 world = e->SimulationToWorld() * glm::vec4(e->particles()[0].position, 1);
        EXPECT_NEAR(world.x, space == SimulationSpace::World ? 0 : 100, 1e-4f);
    }
}

TEST(ParticleEmitter, NonLoopingEmitterStopsAfterItsDuration) {
    Harness h;
    ParticleEmitter* e = MakeEmitter(10, 0.5f);
    e->looping = false;
    e->duration = 1;
    h.StepSeconds(1.1);
    EXPECT_FALSE(e->IsPlaying());
    // 0.6 s outlasts the 0.5 s lifetime of the last particle born before the stop.
    h.StepSeconds(0.6);
    EXPECT_EQ(e->particleCount(), 0);
    e->Play();
    h.StepSeconds(0.5);
    EXPECT_GT(e->particleCount(), 0);
}

// With nothing to draw them, emitters hold no particles but keep playing and stopping on time.
TEST(ParticleEmitter, UnsimulatedEmittersKeepTheirTimersAndHoldNothing) {
    Harness h;
    ParticleEmitter* e = MakeEmitter(50, 2);
    e->looping = false;
    e->duration = 1;
    h.StepSeconds(0.3);
    ASSERT_GT(e->particleCount(), 0);
    {
        // The switch is static and outlives the harness, so the destructor turns it back on when
        // the block ends and later tests simulate again.
        struct Unsimulated {
            Unsimulated() { ParticleEmitter::SetParticlesSimulated(false); }
            ~Unsimulated() { ParticleEmitter::SetParticlesSimulated(true); }
        } off;
        h.Step();
        e->Emit(10);
        EXPECT_EQ(e->particleCount(), 0);
        EXPECT_TRUE(e->IsPlaying());
        // With the 0.3 s before, this passes the 1 s duration, so the emitter stops although it
        // held no particles.
        h.StepSeconds(0.8);
        EXPECT_FALSE(e->IsPlaying());
    }
    e->Emit(3);
    EXPECT_EQ(e->particleCount(), 3);
}
