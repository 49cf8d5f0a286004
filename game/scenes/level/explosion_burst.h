#pragma once
// A fireball that plays whenever its object is shown: a burst of sparks, a flash that swells and
// fades over `duration` game seconds, and optionally the exploded model hidden at once.
//   auto* boom = props::MakeExplosion("Explosion", shuttle->transform(), 3);
//   boom->hide = shuttleModel;   // gone in the flash
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class MeshRenderer;
class ParticleEmitter;
}  // namespace engine

namespace game {

class ExplosionBurst : public engine::Component {
public:
    engine::Ref<engine::MeshRenderer> flash;
    engine::Ref<engine::ParticleEmitter> sparks;
    engine::Ref<engine::SceneObject> hide;
    float size = 3;  // the flash's largest radius
    float duration = 1.2f;
    int sparkCount = 80;

    // The fireball below `parent`, inactive until shown.
    static ExplosionBurst* Make(const char* name, engine::Transform* parent, float size);

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    float age_ = 0;
    bool burst_ = false;
};

}  // namespace game
