/*
 * Works out a canvas's pixels per unit and keeps the enabled canvases listed in enabling order.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> list;
    return list;
}
uint64_t serialCounter = 0;
}  // namespace

float Canvas::ScaleFor(glm::vec2 screen, glm::vec2 reference, float match) {
    // The logarithms below need positive ratios, so an empty size scales by 1.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float m = std::clamp(match, 0.0f, 1.0f);
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Blending logarithms lets doubling and halving cancel: twice the width and half the height at
    // match 0.5 give 1, not the plain average 1.25.
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1;
    return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                    referenceResolution, matchWidthOrHeight);
}

const std::vector<Canvas*>& Canvas::Active() { return Registry(); }

void Canvas::OnEnable() {
    // Enabling again takes a higher serial, matching the move to the list's end.
    enableSerial_ = ++serialCounter;
    Registry().push_back(this);
    UiSystem::EnsureRegistered();
}

void Canvas::OnDisable() { std::erase(Registry(), this); }

}  // namespace engine
