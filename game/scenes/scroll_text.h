#pragma once
// A text that scrolls inside its viewport when it is taller: a drag moves it up and down,
// clamped at both ends. The height is an estimate from the characters and the viewport width
// (the renderer lays the glyphs out), generous so that the last line is never out of reach.
//   auto* scroll = viewport->AddComponent<ScrollText>();  scroll->content = textRect;
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handler.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game::ui {

class ScrollText : public engine::Component, public engine::PointerHandler {
public:
    engine::Ref<engine::RectTransform> content;  // anchored at the top, full width
    engine::Ref<engine::Text> label;
    // A thin bar at the viewport's right edge, shown only while there is more to scroll to.
    engine::Ref<engine::RectTransform> bar;

    // Estimated height in canvas units of text at fontSize, wrapped at width.
    static float EstimateHeight(const std::string& text, int fontSize, float lineSpacing, float width);
    // How far the content can move: 0 when it fits.
    float ScrollRange() const;

    void OnDrag(const engine::PointerEvent& e) override;

protected:
    void OnUpdate() override;

private:
    void PlaceBar(float viewportHeight);
};

}  // namespace game::ui
