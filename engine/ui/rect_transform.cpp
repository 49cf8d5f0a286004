/*
 * Does the coordinate arithmetic behind a UI rectangle: composing and inverting affine maps,
 * turning edge offsets into pivot form, and testing screen points. The point queries take a screen
 * position back through toScreen_ and compare it with localRect_, so they depend on what an
 * earlier layout pass stored.
 */
#include "engine/ui/rect_transform.h"

#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/ui/ui_system.h"

namespace engine {

glm::vec2 UiAffine::Inverse(glm::vec2 p) const {
    const glm::vec2 d = p - origin;
    if (identity) return d;
    const float det = axisX.x * axisY.y - axisY.x * axisX.y;
    if (det == 0) return glm::vec2(1e30f);  // collapsed to a line: nothing is inside
    return {(d.x * axisY.y - d.y * axisY.x) / det, (axisX.x * d.y - axisX.y * d.x) / det};
}

UiAffine UiAffine::Then(const UiAffine& local) const {
    UiAffine out;
    out.origin = Apply(local.origin);
    // The default unit axes are already right for two pure offsets, so only the origins add up.
    if (identity && local.identity) return out;
    const auto linear = [this](glm::vec2 v) { return identity ? v : axisX * v.x + axisY * v.y; };
    out.axisX = linear(local.axisX);
    out.axisY = linear(local.axisY);
    out.identity = false;
    return out;
}

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    SceneObject* obj = SceneObject::Create(std::move(name), parent);
    return obj->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(SceneObject* obj) { return obj->GetOrAddComponent<RectTransform>(); }

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

void RectTransform::SetOffsets(glm::vec2 min, glm::vec2 max) {
    sizeDelta = max - min;
    // With min (10, 10), max (110, 60) and a centred pivot, the size is (100, 50) and the position
    // (60, 35).
    anchoredPosition = min + sizeDelta * pivot;
}

Canvas* RectTransform::canvas() const {
    // A different pass number means the latest pass did not place this object, so the stored
    // handle is out of date.
    return placedPass_ == UiSystem::LayoutPass() ? canvas_.Get() : nullptr;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 p) const {
    return laidOut_ && localRect_.Contains(toScreen_.Inverse(p));
}

glm::vec2 RectTransform::ScreenToNormalized(glm::vec2 p) const {
    const glm::vec2 local = toScreen_.Inverse(p);
    const glm::vec2 size = localRect_.size();
    return {size.x != 0 ? (local.x - localRect_.x) / size.x : 0.0f,
            size.y != 0 ? (local.y - localRect_.y) / size.y : 0.0f};
}

}  // namespace engine
