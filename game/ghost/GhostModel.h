#pragma once
// The ghost's body: a copy of a rider's meshes only (no bodies, colliders, joints or behaviours), drawn
// see-through and tinted, with one opacity for the whole ghost. The meshes hang flat under one root and are
// placed from the recorded parts' poses each frame, so drawing a ghost mesh walks no tree of parents.
#include <string>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {
class MeshRenderer;
class Object;
class World;
}  // namespace engine

namespace game {

class GhostRun;

class GhostModel {
  public:
    static constexpr float kOpacity = 0.45f;

    // The meshes of `source` under a new root object named "Ghost", placed by the parts named in `tracks`
    // (GhostRig's paths; a path `source` lacks leaves its meshes where the template has them).
    GhostModel(engine::World& world, engine::Object& source, const std::vector<std::string>& tracks);

    // Places the ghost as in sample `s` of `run`, or between samples `s - 1` and `s` at `t` (0..1); a jump
    // between the two (a respawn) is not swept.
    void pose(const GhostRun& run, int s, float t);
    // Where the ghost bike is drawn this frame.
    const engine::Vec3& position() const { return world_.empty() ? origin_ : world_[0].position; }

    engine::Object* root() const { return root_; }
    // The ghost's copy of the mesh at `path` below the source ("Rider/Hips/Pelvis"), or null.
    engine::Object* part(const std::string& path) const;
    // 0 hides the ghost entirely (nothing is drawn), 1 is its full see-through look.
    void setFade(float fade);
    float fade() const { return fade_; }

  private:
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
        engine::Vec3 scale{1, 1, 1};
        bool shown = true;
    };
    struct Track {
        int parent = -1;  // the nearest recorded part above, -1 for the bike itself
        engine::Vec3 scale{1, 1, 1};
        Pose rest;  // the template's local pose, for a part the recording lacks
        bool bound = false;
    };
    struct Mesh {
        engine::Object* object;
        std::string path;
        int track;    // -1: not below any recorded part (stays where the template has it)
        Pose offset;  // in its part's frame; identity for a part's own mesh
    };
    static Pose compose(const Pose& a, const Pose& b);
    void copyRenderer(engine::Object& to, engine::MeshRenderer& src);

    engine::Object* root_ = nullptr;
    std::vector<Track> tracks_;
    std::vector<Pose> world_;
    std::vector<Mesh> meshes_;
    std::vector<engine::MeshRenderer*> renderers_;
    std::vector<float> baseAlpha_;
    engine::Vec3 origin_;
    float fade_ = 1;
};

}  // namespace game
