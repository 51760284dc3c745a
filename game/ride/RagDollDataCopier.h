#pragma once
// Copies the animated rider's pose onto the ragdoll's bones, on the first frame and at every respawn, so
// the ragdoll starts from the riding pose the next time it is shown.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "game/core/Velk.h"
#include "game/ride/JointData.h"

namespace game {

class RagDollDataCopier : public Velk {
  public:
    using JointData = game::JointData;

    std::vector<engine::Handle<engine::Transform>> bodyTransform;  // declared; nothing reads or fills it
    std::vector<JointData> bodyParts;  // in parent-before-child order every bone ends on its target

    void onEnable() override;
    void onDisable() override;
    void onStart() override;

    void OnPlayerRespawn(const Sender& sender, const EventArgs& args);
    void SetToPose();
    void GrabData() {}
};

}  // namespace game
