#pragma once
// The press animation of a 3D key on the control panel: a press sinks the key by 0.043 units at
// 0.1 units per second, then it rises back to its rest height at the same speed.
//   key->GetComponent<MyButton>()->isMove = true;   // the controller, on a ray hit
// The rest height is the key's world height on its first frame, compared with its local height,
// so keys sit in a parent whose world height is 0.
#include <glm/vec3.hpp>

#include "engine/core/component.h"

namespace game {

class MyButton : public engine::Component {
public:
    static constexpr float kDepth = 0.043f;
    static constexpr float kSpeed = 0.1f;

    engine::Transform* myTransform = nullptr;  // its own transform: lives as long as the component
    float startY = 0;
    glm::vec3 moveVector{0};
    bool isMove = false;

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    bool firstFrame_ = true;
};

}  // namespace game
