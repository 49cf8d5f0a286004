/*
 * Moves a tap label across the screen in two phases and fades it in the second. OnStart fixes both
 * targets and starts the routine that flips `stateMove` after one second and hides the object
 * after another. OnUpdate eases toward the target of the current phase. Each move goes through
 * SetScreenPosition, which keeps the pixel position and converts it for the parent rectangle.
 */
#include "game/mission/tap_indicator_fuel.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/mission/motion.h"

namespace game {

std::string TapIndicatorFuel::LabelText(float v) {
    // Whole numbers, halves away from zero; a value that rounds to zero shows "+0".
    long n = std::isfinite(v) ? std::lround(v) : 0;
    return std::string(PLUS) + std::to_string(n);
}

void TapIndicatorFuel::SetValue(float v) {
    value = v;
    if (textIndicator) textIndicator->SetText(LabelText(value));
}

void TapIndicatorFuel::SetScreenPosition(glm::vec3 p) {
    position_ = p;
    ApplyPosition();
}

void TapIndicatorFuel::Init() {
    // Measured from the position held at this moment, so the spawner sets the position before
    // OnStart runs; a later SetScreenPosition doesn't move this target.
    vectorUp = position_ + glm::vec3(0, deltaUp, 0);
    // Off toward the fuel gauge's side, which a right-to-left layout puts on the right.
    const bool mirrored = engine::UiSystem::layoutDirection() == engine::LayoutDirection::RightToLeft;
    vectorLeft = glm::vec3(mirrored ? static_cast<float>(engine::Screen::width()) : 0,
                           engine::Screen::height() * 0.5f, 0);
    textIndicator = gameObject()->GetComponentInChildren<engine::Text>(true);
    if (textIndicator) {
        textIndicator->SetText(LabelText(value));
        // The fade starts from the label's own colour and alpha.
        deltaTextColor = textIndicator->color;
    }
}

void TapIndicatorFuel::OnStart() {
    Init();
    StartRoutine(Phases());
}

engine::Routine TapIndicatorFuel::Phases() {
    co_await engine::Seconds{1};
    stateMove = StateMove::moveLeft;
    co_await engine::Seconds{1};
    StopAllRoutines();
    gameObject()->SetActive(false);
}

void TapIndicatorFuel::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    const glm::vec3 target = stateMove == StateMove::moveUp ? vectorUp : vectorLeft;
    SetScreenPosition(motion::EaseToward(position_, target, dt));
    if (stateMove == StateMove::moveLeft) {
        // Each frame removes 2 * dt of the remaining alpha: at dt 0.1, 1 becomes 0.8, then 0.64.
        // The clamp keeps a frame longer than half a second from pushing it below zero.
        deltaTextColor.a += (0 - deltaTextColor.a) * std::clamp(2 * dt, 0.0f, 1.0f);
        if (textIndicator) textIndicator->color = deltaTextColor;
    }
}

// Screen pixels to the anchored position below the parent rectangle (canvas units).
void TapIndicatorFuel::ApplyPosition() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return;
    float scale = 1;
    glm::vec2 origin{0};
    if (engine::Transform* parent = transform()->parent()) {
        if (auto* canvas = parent->gameObject()->GetComponentInParent<engine::Canvas>())
            scale = canvas->scaleFactor();
        if (auto* pr = parent->gameObject()->GetComponent<engine::RectTransform>(); pr && pr->laidOut())
            origin = pr->screenRect().min();
    }
    // Keeps the division below defined.
    if (scale <= 0) scale = 1;
    rect->SetAnchor({0, 0});
    // Pixel (300, 200) in a parent whose corner is at (100, 0), at scale 2, becomes (100, 100).
    rect->anchoredPosition = (glm::vec2(position_) - origin) / scale;
}

}  // namespace game
