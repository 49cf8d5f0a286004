/*
 * Sets the target's active flag to the opposite of this component's enabled state; an unset target
 * is skipped.
 */
#include "game/flow/object_hider.h"

namespace game {

void ObjectHider::OnEnable() {
    if (hiddenObject) hiddenObject->SetActive(false);
}

void ObjectHider::OnDisable() {
    if (hiddenObject) hiddenObject->SetActive(true);
}

}  // namespace game
