#pragma once
// The look shared by both loading screens: the title, a progress bar, a spinner arc with the
// "[loading]" caption and a rocket-and-planet backdrop.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game::scenes {

// The loading screen's layout on `canvas`: the game's title at the top, the progress bar (ViewLoad)
// near the bottom and the spinner with its "[loading]" caption above it. Both loaders use it.
void MakeLoadingLayout(engine::Transform* canvas);
// Where the loading screens' rocket turns on a tall screen: above the caption row, which a
// right-to-left layout puts under it on the right.
inline constexpr glm::vec3 kLoadingRocketTall{1.4f, -2.2f, 0};
// A turning arc (SimpleRotator, real time) with the caption beside it, below `parent`.
engine::SceneObject* MakeSpinner(engine::Transform* parent, glm::vec2 anchor, glm::vec2 pos, float size);
// Camera, light, a planet and a slowly turning rocket (beside the middle on a wide screen, at
// `portraitRocket` on a tall one).
void MakeSpaceBackdrop(bool withRocket, glm::vec3 portraitRocket = {2.2f, -6.4f, 0});

}  // namespace game::scenes
