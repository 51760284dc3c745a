/*
 * Declares the scene hierarchy node: local pose fields are the stored truth, and world position,
 * rotation and scale are derived from them through the parent chain at each read. The Euler and
 * direction helpers are thin layers over the quaternion getters and setters, so changes made
 * through them also end in touch() and raise the version. World reads cost more the deeper the
 * node sits, so keep a result that is needed repeatedly.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

// Position, rotation and scale relative to the parent, and the ordered children. Every object has one.
class Transform : public Component {
  public:
    Transform* parent() const { return parent_; }
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // Gives null for an index outside 0 to childCount() - 1.
    Transform* child(int index) const;
    Transform* find(const std::string& name) const;  // direct child by name (or "a/b" path)
    const std::vector<Transform*>& children() const { return children_; }
    // A root reports 0, and setSiblingIndex() does nothing on it.
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // Also true for the transform itself, not just for its ancestors.
    bool isChildOf(const Transform* ancestor) const;
    Transform* root();

    const Vec3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vec3& p);
    const Quat& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quat& q);
    const Vec3& localScale() const { return localScale_; }
    void setLocalScale(const Vec3& s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(const Vec3& e) { setRotation(Quat::euler(e)); }
    // Multiplies the scales axis by axis up the chain and ignores rotation, so skew from a rotated
    // child under an uneven scale is not represented.
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    // Directions only turn; scale and position leave them unchanged, unlike transformPoint().
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return rotation().inverse() * world; }
    // The delta is along world axes, whatever the rotation.
    void translate(const Vec3& delta) { setPosition(position() + delta); }
    // The new turn is multiplied on the right, so it is about the transform's own axes.
    void rotate(const Vec3& eulerDeg) { setLocalRotation(localRotation_ * Quat::euler(eulerDeg)); }
    void lookAt(const Vec3& target, const Vec3& up = Vec3::up());

    // Bumped on every change of this transform; systems (physics) compare it to spot teleports.
    unsigned version() const { return version_; }

  private:
    friend class Object;
    friend class World;
    void touch();
    Transform* parent_ = nullptr;
    // Plain links in sibling order; this class never deletes them.
    std::vector<Transform*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    // Starts at one, since zero would collapse the object and its children to a point.
    Vec3 localScale_{1, 1, 1};
    unsigned version_ = 0;
};

}  // namespace engine
