/*
 * Applies vectorRotation to its own transform on each update, without scaling it by the frame
 * time.
 */
#include "game/flow/sample_rotation.h"

#include "engine/core/transform.h"

namespace game {

void SampleRotation::OnUpdate() { transform()->Rotate(vectorRotation); }

}  // namespace game
