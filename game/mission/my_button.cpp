/*
 * Each frame the key's local height moves one step, down while isMove is set and up while it is
 * below the rest height. A press during the rise sends the key down again from where it is.
 */
#include "game/mission/my_button.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/mission/level_menu.h"

namespace game {

void MyButton::OnStart() { isMove = false; }

void MyButton::OnUpdate() {
    if (!LevelMenuIsNormal()) return;
    if (firstFrame_) {
        firstFrame_ = false;
        myTransform = transform();
        startY = myTransform->position().y;
        moveVector = myTransform->localPosition();
    }
    const float dt = engine::Time::deltaTime();
    const float y = moveVector.y;
    const bool wasMoving = isMove;
    if (isMove) {
        // At 60 frames per second a step is about 0.0017 units, so the key may sink past kDepth by
        // less than that before isMove is cleared.
        if (y > startY - kDepth) {
            moveVector.y = y - kSpeed * dt;
            myTransform->SetLocalPosition(moveVector);
        } else {
            isMove = false;
            return;
        }
    }
    if (!wasMoving && y < startY) {
        moveVector.y = y + kSpeed * dt;
        myTransform->SetLocalPosition(moveVector);
    }
}

}  // namespace game
