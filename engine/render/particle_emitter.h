#pragma once
// Emits simple particles that the renderer draws as additive camera-facing quads.
//   auto* flame = obj->AddComponent<ParticleEmitter>();
//   flame->startLifetime = 0.5f;  flame->rateOverTime = 60;  flame->startSpeed = 4;
//   flame->startColor = {1, 0.7f, 0.2f, 1};  flame->endColor = {1, 0.1f, 0, 0};
//   flame->shape = EmitterShape::Cone;  flame->shapeAngle = 15;
//   flame->startLifetime += 0.05f;       // at run time: applies to particles emitted from now on
//   if (flame->IsPlaying()) flame->Stop();  // stops emitting; live particles fade out
// Simulated once per frame in game time (time scale 0 freezes it), after the UI pass and before
// rendering, headless too, so tests can read particleCount(). Emits only while playing, enabled and in an
// active object; disabling the component or deactivating the object clears its particles, and enabling it
// again plays from the start when playOnAwake is set. Cones open around the object's Forward() (local -z);
// spheres emit outwards from the centre.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/texture.h"

namespace engine {

enum class EmitterShape { Cone, Sphere };
enum class SimulationSpace {
    Local,  // particles move with the emitter's object
    World,  // particles stay where they were emitted
};

struct Particle {
    glm::vec3 position{0};  // in the simulation space (see ParticleEmitter::simulationSpace)
    glm::vec3 velocity{0};
    glm::vec4 color{1};   // current colour, alpha included
    float size = 1;       // current diameter in world units
    float startSize = 1;  // diameter when emitted
    float age = 0;        // seconds lived
    float lifetime = 1;   // seconds it lives in total
};

// The look of an emitter in one call; a field left at zero keeps the emitter's own value.
//   flame->Setup({.startLifetime = 0.3f, .rateOverTime = 60, .startColor = {1, 0.8f, 0.4f, 1}, .world =
//   true});
struct ParticleEmitterDesc {
    float startLifetime = 0;
    float rateOverTime = 0;
    float startSpeed = 0;
    float startSize = 0;
    float endSizeScale = 0;
    glm::vec4 startColor{0};
    glm::vec4 endColor{0};
    EmitterShape shape = EmitterShape::Cone;
    float shapeAngle = 0;
    float shapeRadius = 0;
    bool world = false;  // SimulationSpace::World
    int maxParticles = 0;
    float duration = 0;  // above zero: one shot of this many seconds (looping off)
};

class ParticleEmitter : public Component {
public:
    ParticleEmitter();
    ~ParticleEmitter() override;

    // Seconds a new particle lives; 0 or less emits nothing (existing particles live on).
    float startLifetime = 1;
    float rateOverTime = 10;  // particles per second while playing
    float startSpeed = 5;     // world units per second
    float startSize = 1;      // diameter
    float endSizeScale = 1;   // size at the end of life relative to the start size (linear)
    glm::vec4 startColor{1};  // colour over life: linear from startColor to endColor
    glm::vec4 endColor{1};
    EmitterShape shape = EmitterShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 1;  // cone base radius / sphere radius
    SimulationSpace simulationSpace = SimulationSpace::Local;
    float gravityModifier = 0;  // times the world gravity (9.81 down)
    int maxParticles = 1000;
    bool looping = true;  // when false, emission stops `duration` seconds after Play
    float duration = 5;
    bool playOnAwake = true;  // Play when the component becomes enabled in an active object
    TexturePtr texture;       // optional sprite; the renderer uses a soft round dot without it

    void Setup(const ParticleEmitterDesc& desc);
    void Play();
    // Stops emitting; with clear, also removes the live particles.
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing_; }
    void Clear() { particles_.clear(); }
    // Emits n particles at once, playing or not (still only while active and enabled).
    void Emit(int n);

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // From the simulation space to world space (the identity in world space).
    glm::mat4 SimulationToWorld() const;
    // Advances by dt seconds (the frame hook calls it with Time::deltaTime()).
    void Simulate(float dt);

    static const std::vector<ParticleEmitter*>& all();
    // Off when nothing will ever draw them (a headless run): emitters then keep their play
    // timers but hold, move and spawn no particles.
    static void SetParticlesSimulated(bool on);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // Counts play time; false once it is not (or no longer) playing.
    bool AdvancePlayTime(float dt);
    static std::vector<ParticleEmitter*>& Registry();
    void SpawnOne();
    // Capacity for `adding` more particles and at least what steady emission keeps alive.
    void MakeRoom(size_t adding);
    float RandomUnit();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitAccumulator_ = 0;
    float playTime_ = 0;
    uint64_t rng_;
};

}  // namespace engine
