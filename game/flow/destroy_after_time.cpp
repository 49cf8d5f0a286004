/*
 * Hands the delay to engine::Destroy, so no timer is kept here.
 */
#include "game/flow/destroy_after_time.h"

#include "engine/core/scene_object.h"

namespace game {

void DestroyAfterTime::OnEnable() { engine::Destroy(gameObject(), timeBeforeDestroy); }

}  // namespace game
