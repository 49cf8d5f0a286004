#include "engine/ui/position_tween.h"

#include "engine/ui/rect_transform.h"

namespace engine {

PositionTween* PositionTween::Begin(SceneObject* obj, float duration, glm::vec3 pos) {
    return BeginToward<PositionTween>(obj, duration, pos);
}

glm::vec3 PositionTween::value() const {
    if (auto* rt = GetComponent<RectTransform>()) return {rt->anchoredPosition, 0};
    return worldSpace ? transform()->position() : transform()->localPosition();
}

void PositionTween::SetValue(glm::vec3 p) {
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->anchoredPosition = {p.x, p.y};
        return;
    }
    if (worldSpace) transform()->SetPosition(p);
    else transform()->SetLocalPosition(p);
}

void PositionTween::OnTweenUpdate(float factor, bool) { SetValue(from + (to - from) * factor); }

}  // namespace engine
