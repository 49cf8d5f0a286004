/*
 * Builds and samples a keyframe curve. The constructors sort the keys by time and AddKey inserts
 * in order, because the binary search in Evaluate relies on that order.
 */
#include "engine/ui/animation_curve.h"

#include <algorithm>

namespace engine {
namespace {
bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
}

AnimationCurve::AnimationCurve(std::initializer_list<Point> points) {
    for (const Point& p : points) keys_.push_back({p.time, p.value, 0, 0});
    std::stable_sort(keys_.begin(), keys_.end(), ByTime);
    const size_t n = keys_.size();
    for (size_t i = 0; i < n && n > 1; ++i) {
        // An end key stands in for its own missing neighbour. For (0, 0), (0.7, 1.15), (1, 1) the
        // middle slope is (1 - 0) / (1 - 0) = 1 and the last is -0.15 / 0.3 = -0.5.
        const Keyframe& a = keys_[i == 0 ? 0 : i - 1];
        const Keyframe& b = keys_[i + 1 == n ? i : i + 1];
        const float dt = b.time - a.time;
        const float slope = dt > 0 ? (b.value - a.value) / dt : 0;
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve(std::vector<Keyframe>{{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve(std::vector<Keyframe>{{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe k) {
    // Goes after keys of equal time; the neighbours' tangents stay as they were.
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), k, ByTime), k);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // For an ordinary number, t is now strictly between the end keys, so both hi and hi - 1 exist.
    const auto hi = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float x, const Keyframe& k) { return x < k.time; });
    const Keyframe& k1 = *hi;
    const Keyframe& k0 = *(hi - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // Tangents are value per unit of time, hence the dt factors below. The default EaseInOut at t
    // = 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.156.
    const float s = (t - k0.time) / dt, s2 = s * s, s3 = s2 * s;
    // Cubic Hermite between the two keys.
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * dt * k0.outTangent +
           (-2 * s3 + 3 * s2) * k1.value + (s3 - s2) * dt * k1.inTangent;
}

}  // namespace engine
