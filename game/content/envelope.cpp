/*
 * Computes an envelope's level in two parts: HeldLevel covers attack, decay and sustain, and Level
 * adds the release, scaled from the level reached when the note was let go.
 */
#include "game/content/envelope.h"

#include <algorithm>

namespace game::content {

namespace {
float HeldLevel(const Adsr& e, float t) {
    if (t < e.attack) return t / e.attack;
    const float since = t - std::max(e.attack, 0.0f);
    if (since <= 0.0f) return 1.0f;
    const float s = std::clamp(e.sustain, 0.0f, 1.0f);
    if (e.decay <= 0.0f) return s;
    const float x = std::min(since / e.decay, 1.0f);
    // Halfway through the decay with sustain 0.5 the level is 0.5 + 0.5 * 0.25 = 0.625.
    return s + (1.0f - s) * (1.0f - x) * (1.0f - x);
}
}  // namespace

float Adsr::Level(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    held = std::max(held, attack);  // a note always reaches its peak
    if (t <= held) return HeldLevel(*this, t);
    if (release <= 0.0f) return 0.0f;
    const float y = (t - held) / release;
    if (y >= 1.0f) return 0.0f;
    // Starting from the held level avoids a jump at release; halfway through, a quarter of it is
    // left.
    return HeldLevel(*this, held) * (1.0f - y) * (1.0f - y);
}

float Adsr::Length(float held) const { return std::max(held, attack) + std::max(release, 0.0f); }

}  // namespace game::content
