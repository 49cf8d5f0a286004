#pragma once
// A curve through keyframes with Hermite tangents, sampled by time. It may leave 0..1, so a
// tween eased by it can overshoot its end value and settle back.
//   AnimationCurve pop({{0, 0}, {0.7f, 1.15f}, {1, 1}});   // tangents from the neighbours
//   float v = pop.Evaluate(0.5f);
// Before the first key and after the last the curve holds the end keys' values. An empty
// curve is the identity (Evaluate(t) == t).
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys in any order; tangents are left as given.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // Points with smooth tangents computed from the neighbouring points.
    struct Point {
        float time, value;
    };
    AnimationCurve(std::initializer_list<Point> points);

    static AnimationCurve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
    static AnimationCurve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);

    float Evaluate(float t) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    void AddKey(Keyframe k);
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
