#pragma once
// Pieces every scene of the game starts from: the space look, a camera, a key light, and the
// audio services that survive scene loads (created by whichever scene comes first).
#include <glm/glm.hpp>
#include <string>

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

namespace game::scenes {

// Deep-blue sky gradient with stars and a cool ambient light.
void SetSpaceLook();
// The main camera at `pos` looking at `target`.
engine::Camera* MakeMainCamera(glm::vec3 pos, glm::vec3 target, float fov = 50);
// One directional light shining from `euler` (degrees).
engine::SceneObject* MakeSun(glm::vec3 euler, float intensity = 1.15f);
// The music and sound players, unless they already live.
void EnsureAudioServices();

}  // namespace game::scenes
