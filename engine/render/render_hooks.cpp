/*
 * Ties particle simulation and debug line expiry to the engine's frame phases. Ensure may be
 * called any number of times, since a nonzero hook id means that hook is already registered.
 */
#include "engine/render/render_hooks.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/debug_lines.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"

namespace engine {
namespace {
bool subscribed = false;
Engine::HookId particleHook = 0;
Engine::HookId expireHook = 0;

void SimulateParticles() {
    const float dt = Time::deltaTime();
    const auto& emitters = ParticleEmitter::all();
    for (size_t i = 0; i < emitters.size(); ++i) {
        ParticleEmitter* e = emitters[i];
        if (e->isActiveAndEnabled() && !e->IsPendingDestroy()) e->Simulate(dt);
    }
}
}  // namespace

void RenderHooks::Ensure() {
    if (!subscribed) {
        // This flag stays set after a reset, so the handler is subscribed just once, while the
        // zeroed ids let the hooks be added again.
        subscribed = true;
        // The reset drops every hook; forget ours so the next use registers them again.
        Engine::resetting().Subscribe([] {
            particleHook = expireHook = 0;
            DebugLines::Clear();
            RenderSettings::Reset();
        });
    }
    // Simulation runs at UiEnd so that the frame is drawn with particles already advanced.
    if (!particleHook) particleHook = Engine::AddHook(FramePhase::UiEnd, SimulateParticles);
    if (!expireHook) expireHook = Engine::AddHook(FramePhase::EndFrame, DebugLines::Expire);
}

}  // namespace engine
