#pragma once
// Small builders shared by the UI tests: a 1280x720 canvas at scale 1 and boxes on it.
#include <glm/vec2.hpp>
#include <string>

#include "engine/ui/ui.h"
#include "tests/support/harness.h"

namespace ui_test {

inline engine::Canvas* MakeCanvas(int sortingOrder = 0) {
    auto* obj = engine::SceneObject::Create("Canvas");
    auto* c = obj->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

// A box centred at `center` (canvas units from the bottom-left corner) of `size`.
inline engine::RectTransform* MakeBox(engine::Transform* parent, const std::string& name, glm::vec2 center,
                                      glm::vec2 size) {
    auto* rt = engine::RectTransform::Create(name, parent);
    rt->SetAnchor({0, 0});
    rt->anchoredPosition = center;
    rt->sizeDelta = size;
    return rt;
}

}  // namespace ui_test
