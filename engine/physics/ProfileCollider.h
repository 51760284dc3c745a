#pragma once
// A static ground made from a profile: the polyline `points` (x, y in the object's local plane, in order
// along x) swept across `width` in z, as a Bullet triangle mesh. Meant for grounds that do not move;
// a ProfileMesh with the same points draws it.
#include <vector>

#include "engine/math/Vec.h"
#include "engine/physics/Collider.h"

namespace engine {

class ProfileCollider : public Collider {
  public:
    std::vector<Vec2> points() const { return points_; }
    void setPoints(std::vector<Vec2> p);
    float width() const { return width_; }
    void setWidth(float w);

  protected:
    std::unique_ptr<btCollisionShape> createShape(const Vec3& lossyScale) const override;
    float volume(const Vec3& lossyScale) const override;

  private:
    std::vector<Vec2> points_;
    float width_ = 6;
};

}  // namespace engine
