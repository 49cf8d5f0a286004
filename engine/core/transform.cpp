/*
 * Derives world poses from local ones on demand and maintains the parent and child links. Local
 * setters only mark caches stale, down the subtree; the next read rebuilds them, asking the parent
 * first. World setters convert into the parent's space and go through the local setters. SetParent
 * ends by telling the owning object, which may then change scene and activation.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/scene_object.h"

namespace engine {

glm::mat4 Transform::localMatrix() const {
    // Acts on a point from right to left: scale, rotation, translation.
    glm::mat4 m = glm::translate(glm::mat4(1), localPosition_) * glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

void Transform::Moved(uint8_t stale) {
    // Stops only if every requested bit is stale: with stale_ 3 and a request for 7, the walk goes
    // on.
    if ((stale_ & stale) == stale) return;
    stale_ |= stale;
    for (Transform* c : children_) c->Moved(stale);
}

const glm::mat4& Transform::World() const {
    if (stale_ & kWorld) {
        world_ = parent_ ? parent_->World() * localMatrix() : localMatrix();
        stale_ &= ~kWorld;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    // Clears the inverse bit here but not in the ancestors. Moved still reaches this transform,
    // because World() leaves kWorld clear all the way up and callers mark both matrix bits
    // together; marking kWorldInverse alone would break that.
    if (stale_ & kWorldInverse) {
        worldInverse_ = glm::inverse(World());
        stale_ &= ~kWorldInverse;
    }
    return worldInverse_;
}

glm::vec3 Transform::position() const {
    return parent_ ? glm::vec3(parent_->World() * glm::vec4(localPosition_, 1)) : localPosition_;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocalMatrix() * glm::vec4(p, 1)) : p);
}

glm::quat Transform::rotation() const {
    if (stale_ & kWorldRotation) {
        worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
        stale_ &= ~kWorldRotation;
    }
    return worldRotation_;
}

void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

glm::vec3 Transform::lossyScale() const {
    // Multiplied per axis, ignoring rotation. Under a parent scaled (2,1,1), a child turned 90
    // degrees about z still reports (2,1,1), though the stretch lies along its own y.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    // In Self space the delta is turned but not scaled, so its length is in world units.
    SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(const glm::quat& r, Space space) {
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    const glm::vec3 dir = target - position();
    // A target at this position gives no direction to normalize, so the rotation stays.
    if (glm::length(dir) < 1e-6f) return;
    SetRotation(glm::quatLookAt(glm::normalize(dir), up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_->owner_->Touch();
    owner_->Touch();
    // Local values stay as they are; SetParent restores the world pose when asked to.
    parent_ = nullptr;
    Moved(kAllCached);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Parenting to itself or to a descendant would form a loop that root() and World() never
    // leave.
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before unlinking, while the old parent still counts.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    const bool wasActive = owner_->activeInHierarchy();
    DetachFromParent();
    parent_ = parent;
    // Needed for a former root too, as DetachFromParent returns early without marking anything.
    Moved(kAllCached);
    if (parent_) {
        parent_->children_.push_back(this);
        parent_->owner_->Touch();
    }
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        const glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1);
        // World scale 2 under a parent of 4 gives local 0.5. On an axis where the parent's scale
        // is 0, the world value is stored as it is.
        SetLocalScale(glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Last, because activation hooks may run here and should find links and pose settled.
    owner_->OnParentChanged(wasActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            // The first child with the name is taken for good: a later sibling of the same name is
            // not tried if the rest of the path fails.
            if (c->owner_->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path finds nothing, not this transform.
    return cur == this ? nullptr : const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const int was = GetSiblingIndex();
    sib.erase(sib.begin() + was);
    // The index applies after removal: in A B C, moving A to 1 gives B A C. Clamping turns an
    // oversized index into the last place.
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    if (index != was) parent_->owner_->Touch();
}

glm::quat Transform::EulerToQuat(const glm::vec3& deg) {
    const glm::vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    float y, x, z;
    glm::extractEulerAngleYXZ(glm::mat4_cast(q), y, x, z);
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0) d[i] += 360.0f;
        // A tiny negative angle plus 360 can round to 360 itself, so values this close to a full
        // turn become 0.
        if (d[i] >= 359.9999f) d[i] = 0;
    }
    return d;
}

}  // namespace engine
