#pragma once
#include "engine/physics/collider.h"

namespace engine {

// A sphere; a non-uniform scale uses its largest axis.
class SphereCollider : public Collider {
public:
    Shape shape() const override { return {.type = ShapeType::Sphere, .radius = radius_}; }
    float radius() const { return radius_; }
    void SetRadius(float r) {
        radius_ = r;
        ShapeChanged();
    }

private:
    float radius_ = 0.5f;
};

}  // namespace engine
