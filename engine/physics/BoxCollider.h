#pragma once
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    // Full edge lengths in the object's local coordinates.
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

  protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& lossyScale) const override;
    float volume(const Vec3& lossyScale) const override;

  private:
    Vec3 size_{1, 1, 1};
};

}  // namespace engine
