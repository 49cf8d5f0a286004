#pragma once
// The ascent's sky: while the rocket climbs, the blue day sky darkens into space, stars come out,
// the fog thins and the Earth below falls away and shows its curve. It follows the stage timer,
// so the sky is black when the ascent ends whatever the course length.
//   auto* sky = section->AddComponent<AscentSky>();
//   sky->look = section->GetComponent<SectionLook>();  sky->earth = earthObj;  sky->rocket = rocket;
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/scenes/level/section_look.h"

namespace game {

class AscentSky : public engine::Component {
public:
    engine::Ref<SectionLook> look;  // applied with the blend each frame
    SectionLook::Look day = SectionLook::Daylight();
    SectionLook::Look space = SectionLook::Space();
    engine::Ref<engine::SceneObject> earth;  // a large sphere kept below and ahead of the rocket
    engine::Ref<engine::SceneObject> rocket;
    float earthRadius = 600;
    float startDepth = 14, endDepth = 75;  // the Earth's top below the rocket, start and end

    // 0 on the pad side of the ascent, 1 at its end.
    float Progress();

protected:
    void OnEnable() override;
    void OnLateUpdate() override;

private:
    void Apply(float t);
    float progress_ = 0;
};

}  // namespace game
