#pragma once
// The look shared by both loading screens: a spinner arc, a rocket-and-planet backdrop and the
// "[loading]" caption.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game::scenes {

// A turning arc (SimpleRotator, real time) with the caption beside it, below `parent`.
engine::SceneObject* MakeSpinner(engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos, float size);
// Camera, light, a planet and a slowly turning rocket (beside the middle on a wide screen, at
// `portraitRocket` on a tall one).
void MakeSpaceBackdrop(bool withRocket, glm::vec3 portraitRocket = {2.2f, -6.4f, 0});

}  // namespace game::scenes
