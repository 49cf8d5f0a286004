/*
 * Keeps a value inside its range and ties it to the pointer and the visuals. A press or drag
 * becomes a fraction along the track, then a value, which Set clamps, stores, shows through the
 * fill and handle anchors, and announces if it changed.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"

namespace engine {
namespace {
bool Reversed(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int Axis(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}
}  // namespace

void Slider::OnCreate() {
    Selectable::OnCreate();
    UpdateVisuals();
}

void Slider::SetRange(float min, float max) {
    if (min > max) std::swap(min, max);
    min_ = min;
    max_ = max;
    Set(value_, true);
    // Set returns early when the value is unchanged, yet its place may move: 1 sits at the end of
    // 0..1 but halfway along 0..2.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
    whole_ = on;
    Set(value_, true);
}

float Slider::Clamp(float v) const {
    // std::clamp would let NaN through, and NaN never equals the stored value.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (whole_) {
        v = std::round(v);
        // Rounding can leave the range: with a maximum of 2.5, the value 2.5 rounds to 3 and is
        // brought back to 2.
        if (v > max_) v = std::floor(max_);
        if (v < min_) v = std::ceil(min_);
        if (v > max_) v = min_;  // no whole number inside the range
    }
    return v;
}

void Slider::Set(float v, bool notify) {
    const float c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Raise(value_);
}

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = Axis(direction);
    const bool rev = Reversed(direction);
    if (RectTransform* fill = fillRect.Get()) {
        // At a quarter of the range, a reversed fill spans 0.75 to 1 and the handle sits at 0.75.
        fill->anchorMin[axis] = rev ? 1 - n : 0;
        fill->anchorMax[axis] = rev ? 1 : n;
    }
    if (RectTransform* handle = handleRect.Get()) {
        handle->anchorMin[axis] = handle->anchorMax[axis] = rev ? 1 - n : n;
    }
}

void Slider::SetFromPointer(glm::vec2 screenPos) {
    // The track is the rectangle the handle (or fill) moves in.
    RectTransform* track = nullptr;
    for (RectTransform* moving : {handleRect.Get(), fillRect.Get()}) {
        if (track || !moving) continue;
        if (Transform* p = moving->transform()->parent())
            track = p->gameObject()->GetComponent<RectTransform>();
    }
    if (!track) track = GetComponent<RectTransform>();
    if (!track || !track->laidOut()) return;
    float t = std::clamp(track->ScreenToNormalized(screenPos)[Axis(direction)], 0.0f, 1.0f);
    // This flip and the mirroring one cancel out: a right-to-left slider in a mirrored layout
    // turns 0.2 into 0.8 and back.
    if (Reversed(direction)) t = 1 - t;
    if (Axis(direction) == 0 && track->mirrored()) t = 1 - t;  // a right-to-left layout runs from the right
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
