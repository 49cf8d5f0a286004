/*
 * Runs particle effects on the CPU, with each emitter owning its particles and its random stream.
 * Simulate ages and removes particles, moves the survivors, then advances the play timer and
 * spawns what the rate has built up. Emit spawns directly, without the timer or the accumulator.
 * Both reserve space through MakeRoom and create particles through SpawnOne, which enforces the
 * maxParticles limit. A flag shared by all emitters turns particles off while play timers keep
 * running.
 */
#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/render_hooks.h"

namespace engine {
namespace {
template <class T> void SetUnlessZero(T& field, const T& value) {
    if (value != T{}) field = value;
}
constexpr glm::vec3 kGravity{0, -9.81f, 0};
// Emitters draw from their own streams so that effects never shift the game's random sequence.
uint64_t nextSeed = 0x9E3779B97F4A7C15ull;
}  // namespace

std::vector<ParticleEmitter*>& ParticleEmitter::Registry() {
    static auto* emitters = new std::vector<ParticleEmitter*>();
    return *emitters;
}

const std::vector<ParticleEmitter*>& ParticleEmitter::all() { return Registry(); }

namespace {
bool particlesSimulated = true;
}  // namespace

void ParticleEmitter::SetParticlesSimulated(bool on) { particlesSimulated = on; }

ParticleEmitter::ParticleEmitter() : rng_(nextSeed) {
    // Steps the shared seed so that the next emitter starts elsewhere; creating emitters in the
    // same order repeats the same streams on each run.
    nextSeed = nextSeed * 6364136223846793005ull + 1442695040888963407ull;
    Registry().push_back(this);
    RenderHooks::Ensure();
}

ParticleEmitter::~ParticleEmitter() { std::erase(Registry(), this); }

void ParticleEmitter::OnEnable() {
    // Reserves the steady-state room up front, before the first spawn; clear() in OnDisable keeps
    // the capacity for the next enable.
    if (particlesSimulated) MakeRoom(0);
    if (playOnAwake) Play();
}

void ParticleEmitter::MakeRoom(size_t adding) {
    const size_t need = particles_.size() + adding;
    if (need <= particles_.capacity() && particles_.capacity() > 0) return;
    // At a steady rate about rate x lifetime particles live at once (two more for the carried
    // fraction and rounding): room for those in one step, not a doubling at each of the first spawns.
    const float steady = std::max(0.0f, rateOverTime) * std::max(0.0f, startLifetime) + 2;
    // Past that (bursts, a rate raised in play) the room doubles, as a vector's own growth would.
    const size_t most = static_cast<size_t>(std::max(0, maxParticles));
    // With the default rate of 10 and lifetime of 1, an empty emitter gets room for 12. A 13th
    // particle would then ask for max(13, 12, 24) = 24.
    const size_t room = std::max({need, static_cast<size_t>(std::ceil(steady)), particles_.capacity() * 2});
    particles_.reserve(std::min(most, room));
}

void ParticleEmitter::OnDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleEmitter::Setup(const ParticleEmitterDesc& d) {
    SetUnlessZero(startLifetime, d.startLifetime);
    SetUnlessZero(rateOverTime, d.rateOverTime);
    SetUnlessZero(startSpeed, d.startSpeed);
    SetUnlessZero(startSize, d.startSize);
    SetUnlessZero(endSizeScale, d.endSizeScale);
    SetUnlessZero(startColor, d.startColor);
    SetUnlessZero(endColor, d.endColor);
    // Cone is the enum's zero value, so passing it leaves a Sphere emitter as it is.
    SetUnlessZero(shape, d.shape);
    SetUnlessZero(shapeAngle, d.shapeAngle);
    SetUnlessZero(shapeRadius, d.shapeRadius);
    if (d.world) simulationSpace = SimulationSpace::World;
    SetUnlessZero(maxParticles, d.maxParticles);
    if (d.duration > 0) {
        looping = false;
        duration = d.duration;
    }
}

void ParticleEmitter::Play() {
    playing_ = true;
    // Play restarts the timer and the carried fraction but leaves live particles alone.
    playTime_ = 0;
    emitAccumulator_ = 0;
}

void ParticleEmitter::Stop(bool clear) {
    playing_ = false;
    emitAccumulator_ = 0;
    if (clear) particles_.clear();
}

void ParticleEmitter::Emit(int n) {
    if (!isActiveAndEnabled() || !particlesSimulated) return;
    MakeRoom(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) SpawnOne();
}

float ParticleEmitter::RandomUnit() {
    // xorshift64*: small, fast, good enough for visuals.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const uint64_t x = rng_ * 2685821657736338717ull;
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1) and never
    // rounds up to 1.
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

glm::mat4 ParticleEmitter::SimulationToWorld() const {
    if (simulationSpace == SimulationSpace::World) return glm::mat4(1);
    return transform()->localToWorldMatrix();
}

void ParticleEmitter::SpawnOne() {
    if (startLifetime <= 0 || static_cast<int>(particles_.size()) >= maxParticles) return;
    glm::vec3 pos, dir;
    if (shape == EmitterShape::Sphere) {
        // A uniform z with a uniform angle spreads directions evenly over the sphere; picking two
        // uniform angles would crowd the poles.
        const float z = RandomUnit() * 2 - 1;
        const float phi = RandomUnit() * glm::two_pi<float>();
        const float r = std::sqrt(std::max(0.0f, 1 - z * z));
        dir = {r * std::cos(phi), r * std::sin(phi), z};
        // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw
        // of 0.125 lands at half the radius, which encloses an eighth of the volume.
        pos = dir * (shapeRadius * std::cbrt(RandomUnit()));
    } else {
        // Farther from the axis on the base disc means more tilt, so the cone spreads evenly.
        const float f = std::sqrt(RandomUnit());
        const float phi = RandomUnit() * glm::two_pi<float>();
        const glm::vec3 radial{std::cos(phi), std::sin(phi), 0};
        // At the default 25 degrees, a draw of 0.25 gives f = 0.5: the particle starts halfway out
        // and tilts 12.5 degrees.
        const float tilt = glm::radians(std::clamp(shapeAngle, 0.0f, 90.0f)) * f;
        pos = radial * (shapeRadius * f);
        dir = std::cos(tilt) * glm::vec3(0, 0, -1) + std::sin(tilt) * radial;
    }
    Particle p;
    // World particles are converted once, here, so later moves of the object do not carry them
    // along. Local ones stay in object space and need SimulationToWorld when drawn.
    if (simulationSpace == SimulationSpace::World) {
        const Transform* t = transform();
        p.position = t->TransformPoint(pos);
        p.velocity = t->TransformDirection(dir) * startSpeed;
    } else {
        p.position = pos;
        p.velocity = dir * startSpeed;
    }
    p.lifetime = startLifetime;
    p.startSize = p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

bool ParticleEmitter::AdvancePlayTime(float dt) {
    if (!playing_) return false;
    playTime_ += dt;
    // The step that reaches the duration already returns false, so Simulate spawns nothing in it.
    if (!looping && playTime_ >= duration) playing_ = false;
    return playing_;
}

void ParticleEmitter::Simulate(float dt) {
    if (dt <= 0) return;
    if (!particlesSimulated) {
        // Clearing on each step also drops particles that were alive when simulation was switched
        // off.
        particles_.clear();
        AdvancePlayTime(dt);
        return;
    }
    glm::vec3 gravity = kGravity * gravityModifier;
    // Gravity points down in the world, so it is turned into the object's frame; otherwise a
    // tilted emitter would pull its particles sideways.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0)
        gravity = glm::inverse(transform()->rotation()) * gravity;

    // Removal comes first, so each survivor has an age below its lifetime and the division below
    // cannot be by zero. Spawning comes last, so new particles keep age 0 until the next step.
    std::erase_if(particles_, [dt](Particle& p) {
        p.age += dt;
        return p.age >= p.lifetime;
    });
    for (Particle& p : particles_) {
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        // Colours are read from the emitter now, so editing them also recolours live particles,
        // whereas lifetime and startSize were fixed at spawn.
        p.color = glm::mix(startColor, endColor, t);
        p.size = p.startSize * glm::mix(1.0f, endSizeScale, t);
    }

    if (!AdvancePlayTime(dt)) return;
    // Fractions carry over between steps: at rate 10 and dt 0.016 each step adds 0.16, so the
    // seventh reaches 1.12, spawns one and keeps 0.12.
    emitAccumulator_ += std::max(0.0f, rateOverTime) * dt;
    // More than the room left is never emitted, so a huge rate cannot stall the frame.
    const float room = static_cast<float>(std::max(0, maxParticles - particleCount()));
    const int n = static_cast<int>(std::min(emitAccumulator_, room));
    // When the particle limit holds n back, the debt is cut to at most 1, so no burst follows once
    // room appears.
    emitAccumulator_ = std::min(emitAccumulator_ - static_cast<float>(n), 1.0f);
    MakeRoom(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) SpawnOne();
}

}  // namespace engine
