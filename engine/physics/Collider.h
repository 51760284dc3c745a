#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// A collision volume. It belongs to the nearest RigidBody on its object or an ancestor (several colliders
// make one compound body); without one it is static. A disabled collider, or one on an inactive object,
// is out of the world. A trigger reports overlaps and pushes nothing.
class Collider : public Component {
  public:
    Collider();
    ~Collider() override;

    // Offset of the volume's centre, in the object's local coordinates.
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool t);
    // Surface friction and bounciness, 0 and up; two touching surfaces multiply their values.
    float friction() const { return friction_; }
    void setFriction(float f);
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);

    // The body this collider is part of, or null while it is static or out of the world.
    RigidBody* attachedRigidbody() const { return owner_; }
    bool isInWorld() const { return placement_ != Placement::None; }
    // Creation order; the collider created first hears first when two colliders meet.
    std::uint32_t id() const { return id_; }

    void onEnable() override;
    void onDisable() override;

  protected:
    // The Bullet shape for this size under the given world scale, centred on the origin.
    virtual std::unique_ptr<btCollisionShape> createShape(const Vec3& lossyScale) const = 0;
    virtual float volume(const Vec3& lossyScale) const = 0;
    // A size field changed: the shape is rebuilt before the next step.
    void shapeChanged();

  private:
    friend class PhysicsWorld;
    friend class RigidBody;
    friend class ContactTracker;
    enum class Placement { None, Static, Child, BodyTrigger };

    void requeue();
    void place(PhysicsWorld& pw);   // after a change: where it belongs now, and get there
    void detach(PhysicsWorld& pw);  // out of the world or off its body
    void buildShape();
    Vec3 worldCenter() const;
    // Where the collider sits relative to its owner's object; false if that changed since the last call.
    bool refreshLocalPose();
    void pushStaticPose();  // a static or following collider takes its object's (or owner's) pose
    bool transformChanged() const;
    void markSynced();

    Vec3 center_;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;

    std::uint32_t id_;
    PhysicsWorld* physics_ = nullptr;
    bool wanted_ = false;
    bool queued_ = false;
    bool shapeDirty_ = true;
    Placement placement_ = Placement::None;
    RigidBody* owner_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> collisionObject_;  // static and following-trigger placements
    Vec3 builtScale_;
    Vec3 localPosition_;  // relative to the owner's object, in world units along its axes
    Quat localRotation_;
    unsigned syncedVersion_ = ~0u;
};

}  // namespace engine
