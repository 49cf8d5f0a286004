#pragma once
// Root of a screen-space UI. Its rectangle is the whole screen; everything below it is laid
// out, drawn and given pointer events by UiSystem. Canvases draw in sortingOrder (then in the
// order they were enabled); a canvas below another canvas is an ordinary container.
//   auto* root = SceneObject::Create("Canvas");
//   auto* canvas = root->AddComponent<Canvas>();
//   canvas->referenceResolution = {1280, 720};
//   canvas->matchWidthOrHeight = 1;          // follow the screen height
//   canvas->sortingOrder = 10;               // above canvases with lower orders
#include <glm/vec2.hpp>
#include <vector>

#include "engine/ui/ui_behaviour.h"

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize,    // one canvas unit = constantScaleFactor pixels
    ScaleWithScreenSize,  // the reference resolution scales to the screen
};

class Canvas : public UiBehaviour {
public:
    Canvas() : UiBehaviour(UiKind::Canvas) {}

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1280, 720};
    // 0 matches the width, 1 the height, between blends the two (logarithmically).
    float matchWidthOrHeight = 0.5f;
    float constantScaleFactor = 1;
    int sortingOrder = 0;

    // Pixels per canvas unit for the current Screen size.
    float scaleFactor() const;
    static float ScaleFor(glm::vec2 screen, glm::vec2 reference, float match);

    // Enabled canvases on active objects, in the order they were enabled.
    static const std::vector<Canvas*>& Active();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UiSystem;
    uint64_t enableSerial_ = 0;
};

}  // namespace engine
