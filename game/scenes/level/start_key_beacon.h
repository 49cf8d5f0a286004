#pragma once
// Marks the desk's start key while the machine waits for it (state 6): the key glows in a
// pulse and an arrow bobs above it, so a player does not press the symbol keys around it.
//   SceneObject::Create("StartKeyBeacon", startKey->transform())->AddComponent<StartKeyBeacon>();
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"

namespace engine {
class SceneObject;
}

namespace game {

class StartKeyBeacon : public engine::Component {
public:
    static constexpr int kWaitingState = 6;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::SceneObject> arrow_;
    engine::MaterialPtr keyPaint_, restPaint_;
    float time_ = 0;
};

}  // namespace game
