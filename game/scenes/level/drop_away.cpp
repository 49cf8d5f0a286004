/*
 * Polls the body until its gravity is on, then adds push to its velocity once and latches
 * released_.
 */
#include "game/scenes/level/drop_away.h"

#include "engine/physics/rigidbody.h"

namespace game {

void DropAway::OnUpdate() {
    if (released_) return;
    auto* body = GetComponent<engine::Rigidbody>();
    if (!body || !body->useGravity()) return;
    released_ = true;
    body->SetVelocity(body->velocity() + push);
    body->SetAngularVelocity(spin);
}

}  // namespace game
