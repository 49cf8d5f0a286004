#pragma once
// A value in [minValue, maxValue] set by dragging along the widget. The fill rectangle's far
// anchor and the handle's anchors follow the value.
//   auto* s = obj->AddComponent<Slider>();
//   s->fillRect = fillObj->GetComponent<RectTransform>();
//   s->handleRect = knobObj->GetComponent<RectTransform>();
//   s->SetRange(0, 1);
//   s->onValueChanged += [](float v) { Music::SetVolume(v); };
//   s->SetValue(0.8f);                         // clamped; raises only when it changes
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Swapped when given the wrong way round; the value is clamped into the new range.
    void SetRange(float min, float max);
    bool wholeNumbers() const { return whole_; }
    void SetWholeNumbers(bool on);

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(min_ + (max_ - min_) * t); }

    // Places the fill and handle for the current value (done on every change and each layout).
    void UpdateVisuals();

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

protected:
    void OnCreate() override;
    void OnLayout() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void SetFromPointer(glm::vec2 screenPos);

    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

}  // namespace engine
