#pragma once
// Pose of a scene object and its place in the hierarchy. Right-handed, y up, a camera looks
// along its local -z; Euler angles are degrees applied z, then x, then y (yaw last).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "engine/core/recycled_memory.h"

namespace engine {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject* owner) : owner_(owner) {}

    SceneObject* gameObject() const { return owner_; }

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Moved(kMatrices);
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        Moved(kAllCached);
    }
    glm::vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
    void SetLocalEulerAngles(const glm::vec3& deg) {
        localRotation_ = EulerToQuat(deg);
        Moved(kAllCached);
    }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Moved(kMatrices);
    }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 eulerAngles() const { return QuatToEuler(rotation()); }
    void SetEulerAngles(const glm::vec3& deg) { SetRotation(EulerToQuat(deg)); }
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const { return World(); }
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 Forward() const { return rotation() * glm::vec3(0, 0, -1); }
    glm::vec3 Right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDeg, Space space = Space::Self) {
        Rotate(EulerToQuat(eulerDeg), space);
    }
    // The same turn given as a quaternion (one made once for many frames).
    void Rotate(const glm::quat& turn, Space space = Space::Self);
    void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose (detaching from a parent keeps it too).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    using ChildList = std::vector<Transform*, Recycled<Transform*>>;  // objects come and go
    const ChildList& children() const { return children_; }
    // A direct child by name, or a path "a/b/c" below this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }

    static glm::quat EulerToQuat(const glm::vec3& deg);
    // Angles in [0, 360).
    static glm::vec3 QuatToEuler(const glm::quat& q);

private:
    friend class SceneObject;
    friend class World;
    void DetachFromParent();

    // The world pose is kept until this transform or one above it moves. A stale bit here means
    // the same bit is stale in every transform below (each is made from its parent's), so marking
    // stops where it finds them stale already.
    enum : uint8_t { kWorld = 1, kWorldInverse = 2, kWorldRotation = 4 };
    static constexpr uint8_t kMatrices = kWorld | kWorldInverse;
    static constexpr uint8_t kAllCached = kMatrices | kWorldRotation;
    void Moved(uint8_t stale);
    const glm::mat4& World() const;

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    ChildList children_;
    glm::vec3 localPosition_{0};
    glm::quat localRotation_{1, 0, 0, 0};
    glm::vec3 localScale_{1};
    mutable uint8_t stale_ = kAllCached;
    mutable glm::quat worldRotation_{1, 0, 0, 0};
    mutable glm::mat4 world_{1};
    mutable glm::mat4 worldInverse_{1};
};

}  // namespace engine
