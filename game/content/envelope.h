#pragma once
// Attack-decay-sustain-release envelope of a note held for a given time. Times in seconds; the
// curves are quadratic, which sounds natural and costs no exp() per sample.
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
    float Length(float held) const;
};

}  // namespace game::content
