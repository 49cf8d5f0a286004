/*
 * Fades a hint overlay in and out by itself, driven each frame by the stage number in
 * GameController. Enabling it restarts the fade and the screen timer from zero. An update passes
 * its gates in a fixed order: abnormal level menu, expiry, too early a stage. Only when none
 * applies does the hint fade in, count time and animate its icon.
 */
#include "game/mission/stage_hint.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/rect_transform.h"
#include "game/mission/fade.h"
#include "game/mission/game_controller.h"
#include "game/mission/level_menu.h"

namespace game {

void StageHint::OnCreate() {
    group_ = gameObject()->GetOrAddComponent<engine::FadeGroup>();
    group_->blocksRaycasts = false;
    group_->interactable = false;
}

void StageHint::OnEnable() {
    if (group_) group_->alpha = 0;
    time_ = 0;
}

bool StageHint::Expired() const {
    GameController* gc = GameController::instance.Get();
    if (!gc || gc->state == 0 || gc->state > untilState) return true;
    if (maxSeconds > 0 && time_ >= maxSeconds) return true;
    const engine::SceneObject* other = giveWayTo.Get();
    return other && other->activeInHierarchy();
}

void StageHint::OnUpdate() {
    if (!LevelMenuIsNormal()) {
        // Nothing to follow behind the pause, win or loss panel; back when play goes on.
        if (group_) group_->alpha = 0;
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (Expired()) {
        if (fade::Out(group_.Get(), dt, 0, fadeRate)) gameObject()->SetActive(false);
        return;
    }
    // Expired() returns true without a controller, so the instance is present here.
    if (GameController::instance->state < fromState) {
        if (group_) group_->alpha = 0;
        return;
    }
    fade::In(group_.Get(), dt, 1, fadeRate);
    // Counted only while shown, so pauses and the wait for `fromState` don't use up `maxSeconds`.
    time_ += dt;
    engine::RectTransform* icon = gestureIcon.Get();
    if (!icon) return;
    if (!homeKnown_) {
        // Taken once, before any offset is added; taken again after a swipe frame, it would let
        // the icon drift.
        iconHome_ = icon->anchoredPosition;
        homeKnown_ = true;
    }
    // One gesture a second: a tap is a quick dip, a hold a slow press, a swipe a slide.
    const float phase = std::fmod(time_, 1.2f) / 1.2f;
    const float wave = std::sin(phase * 6.2831853f);
    float scale = 1;
    glm::vec2 offset{0};
    switch (gesture) {
        // A quarter of the 1.2 s cycle: small for 0.3 s, full size for 0.9 s.
        case Gesture::Tap: scale = phase < 0.25f ? 0.82f : 1.0f; break;
        case Gesture::Hold: scale = 0.9f + 0.1f * wave; break;
        case Gesture::SwipeHorizontal: offset = {60 * wave, 0}; break;
        case Gesture::SwipeVertical: offset = {0, 60 * wave}; break;
        // The second sine runs twice as fast, so the icon traces a figure eight.
        case Gesture::SwipeAny: offset = {45 * wave, 45 * std::sin(phase * 12.566370f)}; break;
        case Gesture::None: break;
    }
    icon->anchoredPosition = iconHome_ + offset;
    icon->transform()->SetLocalScale({scale, scale, 1});
}

}  // namespace game
