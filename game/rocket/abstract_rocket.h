#pragma once
// Base of every rocket model on the rocket-choice screen. The three section arrays hold the
// variants of the assembled rocket (entry i is variant i); special rockets leave them empty.
//   rocket->SetActive(false);             // hide the whole model
//   rocket->SetMaterial(paint);           // only special rockets take a colour
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"

namespace game {

class AbstractRocket : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> topDetail;
    std::vector<engine::Ref<engine::SceneObject>> centerDetail;
    std::vector<engine::Ref<engine::SceneObject>> bottomDetail;

    // Shows or hides the whole rocket model.
    virtual void SetActive(bool value) = 0;
    // Gives the rocket a colour material.
    virtual void SetMaterial(const engine::MaterialPtr& material) = 0;
};

}  // namespace game
