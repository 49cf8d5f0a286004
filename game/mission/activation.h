#pragma once
// Switching stage objects on and off through their handles; an empty handle (an object already
// gone, or one a section did not build) is passed over.
//   SetActive(gc.blackoutObject, false);
//   ActivateAt(gc.hoops, gc.tempState);
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

inline void SetActive(const engine::Ref<engine::SceneObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

inline void ActivateAll(const std::vector<engine::Ref<engine::SceneObject>>& objects) {
    for (const auto& o : objects) SetActive(o, true);
}

inline void ActivateAt(const std::vector<engine::Ref<engine::SceneObject>>& objects, int index) {
    if (index >= 0 && index < static_cast<int>(objects.size()))
        SetActive(objects[static_cast<size_t>(index)], true);
}

}  // namespace game
