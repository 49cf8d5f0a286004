#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A capsule along a local axis (direction 0 x, 1 y, 2 z); height runs end to end, caps
// included, and is never shorter than the diameter.
class CapsuleCollider : public Collider {
public:
    Shape shape() const override {
        return {.type = ShapeType::Capsule, .radius = radius_, .height = height_, .direction = direction_};
    }
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }
    float height() const { return height_; }
    void SetHeight(float h) {
        height_ = h;
        ShapeChanged();
    }
    int direction() const { return direction_; }
    void SetDirection(int axis) {
        direction_ = axis < 0 || axis > 2 ? 1 : axis;
        ShapeChanged();
    }

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

}  // namespace engine
