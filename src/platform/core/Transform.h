#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace zumlo {

class GameObject;

// 2D affine map for the UI plane, with depth (z) scaled and offset on its own.
struct Affine {
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0, sz = 1, tz = 0;
    Vec3 apply(const Vec3& p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty, sz * p.z + tz}; }
    Affine operator*(const Affine& o) const;
    Affine inverse() const;
};

// Place of an object in its parent. Only the z angle turns anything on screen.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}

    Vec3 localPosition{};
    Vec3 localScale{1, 1, 1};
    Vec3 localEulerAngles{};

    GameObject* gameObject() const { return gameObject_; }
    Transform* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;

    // Moves this object under `newParent` (nullptr: the scene root). With worldPositionStays the object
    // keeps its place, turn and size on screen; otherwise its local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);

    Affine localMatrix() const;
    Affine worldMatrix() const;
    Vec3 position() const;  // world
    void SetPosition(const Vec3& world);
    Vec3 lossyScale() const;
    float worldAngleZ() const;
    Vec3 forward() const { return {0, 0, 1}; }
    Vec3 TransformPoint(const Vec3& local) const { return worldMatrix().apply(local); }
    Vec3 InverseTransformPoint(const Vec3& world) const { return worldMatrix().inverse().apply(world); }
    bool IsChildOf(const Transform* other) const;

private:
    friend class Scene;
    friend class GameObject;
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace zumlo
