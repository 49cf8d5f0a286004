#pragma once
// Shows, on the first frame, the layout variant whose aspect ratio (width / height) is nearest
// the screen's; the earlier entry wins a tie.
//   v->Configs = {{landscapePanel, 16 / 9.f}, {portraitPanel, 9 / 16.f}};
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

struct AspectRatioConfig {
    engine::Ref<engine::SceneObject> panel;
    float aspectRatio = 1;
};

class AspectRatioVariations : public engine::Component {
public:
    std::vector<AspectRatioConfig> Configs;
    // Kept for the editor's layout preview; the game always applies the choice.
    bool applyInEditMode = false;

    // Index of the nearest entry for this ratio, -1 with no entries.
    int Nearest(float screenRatio) const;
    void Apply(float screenRatio);

protected:
    void OnStart() override;
};

}  // namespace game
