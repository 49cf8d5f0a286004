/*
 * Runs one routine, started in OnStart, that waits once and then walks asteroidParameter round by
 * round, throwing a randomly chosen template for each entry.
 */
#include "game/mission/spawn_asteroids.h"

#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/mission/asteroid_new.h"
#include "game/mission/game_controller.h"

namespace game {
namespace {

bool SeparationRuns() {
    const GameController* gc = GameController::instance.Get();
    return gc && (gc->state == stage::kSeparation || gc->state == stage::kAsteroidField);
}

}  // namespace

void SpawnAsteroids::OnStart() { StartRoutine(Spawn()); }

engine::Routine SpawnAsteroids::Spawn() {
    co_await engine::Seconds{DELAY_TIME};
    // A false condition ends the routine, even right after the first wait. An empty
    // asteroidParameter must end it too, since a round without entries would never reach a
    // co_await and would loop forever.
    while (SeparationRuns() && !asteroids.empty() && !asteroidParameter.empty()) {
        // The loop keeps its place in the vector across the waits, so asteroidParameter must not
        // be resized during a round.
        for (const AsteroidParameter& entry : asteroidParameter) {
            const std::string& path =
                asteroids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(asteroids.size())))];
            engine::SceneObject* rock = nullptr;
            {
                // Placed before it is enabled: it takes its fall line from where it appears.
                engine::BuildScope build;
                rock = engine::Resources::Instantiate(path);
                if (rock) {
                    rock->transform()->SetPosition(entry.SpawnPos);
                    rock->transform()->SetRotation(glm::quat(1, 0, 0, 0));
                }
            }
            if (rock)
                if (auto* a = rock->GetComponent<AsteroidNew>()) a->koef = entry.Koef;
            co_await engine::Seconds{delay};
        }
    }
}

}  // namespace game
