#pragma once
// The ghost's body: a copy of a rider tree that keeps only names, poses and meshes (no bodies, colliders,
// joints or behaviours), drawn see-through and tinted, with one opacity for the whole ghost.
#include <vector>

namespace engine {
class MeshRenderer;
class Object;
class World;
}  // namespace engine

namespace game {

class GhostModel {
  public:
    static constexpr float kOpacity = 0.45f;

    // The copy of `source` as a new root object named "Ghost".
    GhostModel(engine::World& world, engine::Object& source);

    engine::Object* root() const { return root_; }
    // 0 hides the ghost entirely (nothing is drawn), 1 is its full see-through look.
    void setFade(float fade);
    float fade() const { return fade_; }

  private:
    engine::Object* copy(engine::World& world, engine::Object& from, engine::Object* parent);

    engine::Object* root_ = nullptr;
    std::vector<engine::MeshRenderer*> renderers_;
    std::vector<float> baseAlpha_;
    float fade_ = 1;
};

}  // namespace game
