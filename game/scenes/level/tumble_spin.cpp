#include "game/scenes/level/tumble_spin.h"

#include "engine/core/scene_object.h"
#include "engine/core/time.h"

namespace game {

void TumbleSpin::OnUpdate() { transform()->Rotate(degreesPerSecond * engine::Time::deltaTime()); }

}  // namespace game
