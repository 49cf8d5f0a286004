/*
 * Gives a tween one position to read and write; a RectTransform takes precedence, so worldSpace
 * matters only on objects without one.
 */
#include "engine/ui/position_tween.h"

#include "engine/ui/rect_transform.h"

namespace engine {

glm::vec3 PositionTween::value() const {
    if (auto* rt = GetComponent<RectTransform>()) return {rt->anchoredPosition, 0};
    return worldSpace ? transform()->position() : transform()->localPosition();
}

void PositionTween::SetValue(glm::vec3 p) {
    if (auto* rt = GetComponent<RectTransform>()) {
        // z is dropped here and reads back as 0.
        rt->anchoredPosition = {p.x, p.y};
        return;
    }
    if (worldSpace)
        transform()->SetPosition(p);
    else
        transform()->SetLocalPosition(p);
}

}  // namespace engine
