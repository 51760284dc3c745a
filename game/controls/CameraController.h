#pragma once
// Keeps the camera beside the bike at a fixed offset, follows its height smoothly, widens the view as it
// climbs, turns with the throttle, and stops following below a height so the player watches a fall.
// The bike drives it: UpdateCam runs from the bike's frame step. Once the bike's controller is off (the run
// is over or finished) the camera runs it itself after the frame hooks, so it keeps the bike in view.
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/math/Vec.h"
#include "game/controls/followplayerState.h"
#include "game/core/Velk.h"

namespace game {

class InputController;

class CameraController : public Velk {
  public:
    engine::Vec3 offset;  // x and z apply at once, y through the smoothed height
    followplayerState followPlayer = followplayerState::Follow;
    engine::Handle<engine::Transform> target;  // set by the bike
    float followY = 0;
    float HeightToStop = -1.3f;
    float backRotation = -20;
    float FrontRotation = 34;
    float IdleRotation = 28;
    engine::Handle<InputController> inputControl;
    float rotAngle = 34;

    // Replaces the base steps: the camera hears no button releases.
    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onLateUpdate() override;

    void UpdateCam();
    void OnPlayerRespawn(const Sender& sender, const EventArgs& args);
    // Whether the camera updates itself in frames in which nothing else ran UpdateCam.
    void followOnItsOwn(bool on) { onItsOwn_ = on; }

  private:
    long long updatedInFrame_ = -1;
    bool onItsOwn_ = false;
};

}  // namespace game
