#pragma once
// Fades of stage fade groups (blackout, gauges, labels): each frame the alpha moves by the frame
// time times the rate and stops exactly on the bound, so "once it is 1" tests are exact.
//   if (fade::In(blackout, dt)) state += 1;     // true once the group is fully shown
//   fade::Out(indicatorFuelAlpha, dt);
// A missing group counts as arrived.
#include <algorithm>

#include "engine/ui/fade_group.h"

namespace game::fade {

inline bool In(engine::FadeGroup* g, float dt, float bound = 1, float rate = 1) {
    if (!g) return true;
    if (g->alpha < bound) g->alpha = std::min(bound, g->alpha + dt * rate);
    return g->alpha >= bound;
}

inline bool Out(engine::FadeGroup* g, float dt, float bound = 0, float rate = 1) {
    if (!g) return true;
    if (g->alpha > bound) g->alpha = std::max(bound, g->alpha - dt * rate);
    return g->alpha <= bound;
}

}  // namespace game::fade
