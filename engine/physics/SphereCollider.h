#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// Scaled by the largest of the object's scale factors.
class SphereCollider : public Collider {
  public:
    float radius() const { return radius_; }
    void setRadius(float r);

  protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& lossyScale) const override;
    float volume(const Vec3& lossyScale) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace engine
