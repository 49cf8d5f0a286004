/*
 * Blends the look, the fog and the Earth's place from day to space. OnEnable() and OnLateUpdate()
 * both pass Progress(), worked out from the controller's state and timer, to Apply(), which writes
 * the SectionLook and moves the Earth. Progress() keeps its result in progress_ and returns it
 * unchanged when there is no controller.
 */
#include "game/scenes/level/ascent_sky.h"

#include <algorithm>

#include "game/mission/game_controller.h"

namespace game {
namespace {

glm::vec3 Mix(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

float AscentSky::Progress() {
    const GameController* gc = GameController::instance.Get();
    if (!gc || gc->timeScene4 <= 0) return progress_;
    if (gc->state <= stage::kAscentFadeIn)
        progress_ = 0;
    else if (gc->state == stage::kAscent)
        progress_ = std::clamp(1 - gc->timer / gc->timeScene4, 0.0f, 1.0f);
    else if (gc->state != stage::kAscentLost)
        progress_ = 1;  // a lost ascent keeps the sky where it was
    return progress_;
}

void AscentSky::OnEnable() { Apply(Progress()); }

void AscentSky::OnLateUpdate() { Apply(Progress()); }

void AscentSky::Apply(float t) {
    // Most of the darkening happens in the second half, where the air thins out.
    const float s = t * t * (3 - 2 * t);
    if (SectionLook* l = look.Get()) {
        SectionLook::Look& out = l->look;
        out.skyTop = Mix(day.skyTop, space.skyTop, s);
        out.skyBottom = Mix(day.skyBottom, space.skyBottom, s);
        out.ambient = Mix(day.ambient, space.ambient, s);
        out.stars = t > 0.55f;
        out.fog = true;
        out.fogColor = Mix(day.fogColor, space.skyBottom, s);
        out.fogStart = day.fogStart + 600 * s;
        out.fogEnd = day.fogEnd + 3000 * s;
        l->Apply();
    }
    if (earth && rocket) {
        const glm::vec3 r = rocket->transform()->position();
        const float depth = startDepth + (endDepth - startDepth) * s;
        // The sphere's centre lies its radius plus depth below y = 0, so its top is at -14 first
        // and -75 last. The rocket's own height is left out.
        earth->transform()->SetPosition({r.x, -earthRadius - depth, r.z + earthRadius * 0.1f});
    }
}

}  // namespace game
