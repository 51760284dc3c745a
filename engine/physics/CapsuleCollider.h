#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// The local axis a capsule lies along.
enum class CapsuleDirection { X, Y, Z };

// A cylinder with hemispherical ends along one local axis. Height is end to end, caps included.
class CapsuleCollider : public Collider {
  public:
    using Direction = CapsuleDirection;

    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    Direction direction() const { return direction_; }
    void setDirection(Direction d);

  protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& lossyScale) const override;
    float volume(const Vec3& lossyScale) const override;

  private:
    // Radius and cylinder length in world units under this scale.
    void scaledSize(const Vec3& lossyScale, float& radius, float& cylinder) const;
    float radius_ = 0.5f;
    float height_ = 2;
    Direction direction_ = Direction::Y;
};

}  // namespace engine
