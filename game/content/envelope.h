#pragma once
// Attack-decay-sustain-release envelope of a note held for a given time. Times in seconds; the
// curves are quadratic, which sounds natural and costs no exp() per sample.
#include <algorithm>

namespace game::content {

struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 1.0f;  // level 0..1 while held after the decay
    float release = 0.05f;

    // Level at time t after the note started, for a note held `held` seconds; 0 before the start
    // and after the release. The attack always completes, so a held time of 0 gives a struck note
    // that peaks and dies away over the release.
    float Level(float t, float held) const;
    // Seconds until the release has ended.
    float Length(float held) const { return std::max(held, attack) + std::max(release, 0.0f); }

private:
    float HeldLevel(float t) const;
};

// Inline: evaluated once per sample of every voice.
inline float Adsr::HeldLevel(float t) const {
    if (t < attack) return t / attack;
    const float since = t - std::max(attack, 0.0f);
    if (since <= 0.0f) return 1.0f;
    const float s = std::clamp(sustain, 0.0f, 1.0f);
    if (decay <= 0.0f) return s;
    const float x = std::min(since / decay, 1.0f);
    return s + (1.0f - s) * (1.0f - x) * (1.0f - x);
}

inline float Adsr::Level(float t, float held) const {
    if (t < 0.0f) return 0.0f;
    held = std::max(held, attack);  // a note always reaches its peak
    if (t <= held) return HeldLevel(t);
    if (release <= 0.0f) return 0.0f;
    const float y = (t - held) / release;
    if (y >= 1.0f) return 0.0f;
    return HeldLevel(held) * (1.0f - y) * (1.0f - y);
}

}  // namespace game::content
