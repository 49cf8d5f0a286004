#pragma once
// The separation as a small show while the player's hands rest: the camera circles the rocket
// as its stages drop, a puff of gas and sparks bursts at each joint that lets go, the view
// jolts a little with it, and at the end the camera pulls back to where the follow camera of the
// asteroid field takes over.
//   camera->AddComponent<SeparationShow>()->puffs = emitter;   // on the separation camera
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class ParticleEmitter;
}

namespace game {

class SeparationShow : public engine::Component {
public:
    // Where the camera ends: the follow camera's pose behind the craft, so it takes over smoothly.
    glm::vec3 handOverPosition{0, 6, 15};
    glm::vec3 handOverAim{0, 6, 0};
    engine::Ref<engine::ParticleEmitter> puffs;
    engine::Ref<engine::ParticleEmitter> sparks;

    // The camera's place and aim `seconds` into the separation (before the field begins), with
    // no jolt.
    void PoseAt(float seconds, glm::vec3* position, glm::vec3* aim) const;

protected:
    void OnStart() override;
    void OnLateUpdate() override;

private:
    void Burst(const glm::vec3& at);

    glm::vec3 startPosition_{0};
    glm::vec3 startAim_{0};
    float started_ = -1;  // game time the separation began; -1 until then
    int seenStep_ = 0;
    float jolt_ = 0;
};

}  // namespace game
