#pragma once
#include "engine/physics/collider.h"

namespace engine {

// An axis-aligned box in the object's local space, `size` edge lengths around center().
class BoxCollider : public Collider {
public:
    Shape shape() const override { return {.type = ShapeType::Box, .size = size_}; }
    glm::vec3 size() const { return size_; }
    void SetSize(const glm::vec3& s) {
        size_ = s;
        ShapeChanged();
    }

private:
    glm::vec3 size_{1};
};

}  // namespace engine
