#pragma once
// Marks the chosen entry of a row of choice buttons, whoever made the choice: each frame it
// asks `current` for the chosen index, tints that entry's face and shows its marker.
//   auto* h = row->AddComponent<ChoiceHighlight>();
//   h->current = [b] { return b ? b->topRocketNumber() : -1; };
//   h->faces = {face0, face1, face2};
#include <functional>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {
class Image;
}

namespace game::ui {

class ChoiceHighlight : public engine::Component {
public:
    std::function<int()> current;
    std::vector<engine::Ref<engine::Image>> faces;
    std::vector<engine::Ref<engine::SceneObject>> markers;
    glm::vec4 normalColor{1, 1, 1, 1};
    glm::vec4 selectedColor{1, 1, 1, 1};

protected:
    void OnUpdate() override;
};

}  // namespace game::ui
