/*
 * Computes world placement by walking the parent links on each call, with nothing cached, so a
 * changed local value shows at once in all descendants. Affine does the matrix work; SetPosition
 * and SetParent go the other way, turning world values back into local ones through the parent.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace zumlo {

// The right operand applies first: (a * b).apply(p) equals a.apply(b.apply(p)).
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.m00 = m00 * o.m00 + m01 * o.m10;
    r.m01 = m00 * o.m01 + m01 * o.m11;
    r.m10 = m10 * o.m00 + m11 * o.m10;
    r.m11 = m10 * o.m01 + m11 * o.m11;
    r.tx = m00 * o.tx + m01 * o.ty + tx;
    r.ty = m10 * o.tx + m11 * o.ty + ty;
    r.sz = sz * o.sz;
    r.tz = sz * o.tz + tz;
    return r;
}

Affine Affine::inverse() const {
    Affine r;
    const float det = m00 * m11 - m01 * m10;
    // A map flattened by a zero scale cannot be undone; the caller gets the identity.
    if (det == 0 || sz == 0) return r;
    r.m00 = m11 / det;
    r.m01 = -m01 / det;
    r.m10 = -m10 / det;
    r.m11 = m00 / det;
    // The offset is undone after the scale: with m00 2 and tx 10, x 3 maps to 16, and back as 16 *
    // 0.5 - 5 = 3.
    r.tx = -(r.m00 * tx + r.m01 * ty);
    r.ty = -(r.m10 * tx + r.m11 * ty);
    r.sz = 1 / sz;
    r.tz = -tz / sz;
    return r;
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

Affine Transform::localMatrix() const {
    const float rad = localEulerAngles.z * 3.14159265358979f / 180.0f;
    const float c = std::cos(rad), s = std::sin(rad);
    Affine a;
    a.m00 = c * localScale.x;
    a.m01 = -s * localScale.y;
    a.m10 = s * localScale.x;
    a.m11 = c * localScale.y;
    a.tx = localPosition.x;
    a.ty = localPosition.y;
    a.sz = localScale.z;
    a.tz = localPosition.z;
    return a;
}

Affine Transform::worldMatrix() const {
    Affine m = localMatrix();
    // Each ancestor multiplies from the left, so the nearest parent acts before the more distant
    // ones.
    for (const Transform* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const { return parent_ ? parent_->worldMatrix().apply(localPosition) : localPosition; }

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent_ ? parent_->worldMatrix().inverse().apply(world) : world;
}

// Multiplies scales per axis and ignores rotation, so under a turned, unevenly scaled parent it
// only approximates the true size.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = {s.x * p->localScale.x, s.y * p->localScale.y, s.z * p->localScale.z};
    return s;
}

float Transform::worldAngleZ() const {
    float a = localEulerAngles.z;
    for (const Transform* p = parent_; p; p = p->parent_) a += p->localEulerAngles.z;
    return a;
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values must be read before the parent link changes, since all three are computed
    // through it.
    const Vec3 worldPos = position();
    const Vec3 worldScale = lossyScale();
    const float worldAngle = worldAngleZ();
    gameObject_->detachFromParent();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so the world scale is kept as the local one.
        // Otherwise world 6 under parent 2 gives local 3.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        localEulerAngles.z = worldAngle - (parent_ ? parent_->worldAngleZ() : 0.0f);
    }
    gameObject_->hierarchyChanged();
}

}  // namespace zumlo
