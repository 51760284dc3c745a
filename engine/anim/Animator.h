#pragma once
// The rider's animator: named float parameters and triggers drive a procedural pose of the rider's bones,
// then an inverse-kinematics pass places hands, feet and the head on goals that behaviours set.
#include <array>
#include <map>
#include <set>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

class Animator : public Behaviour {
  public:
    // The parameters the rider's pose reads.
    static constexpr const char* kLean = "posex";    // -1 (back) .. 1 (forward)
    static constexpr const char* kCrouch = "posey";  // -1 (sit up) .. 1 (crouch)
    static constexpr const char* kFootDown = "FootDown";

    // Parameters exist once set; an unknown one reads as 0.
    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name) const;
    // A trigger stays set until the pose that reacts to it consumes it, or until it is reset.
    void setTrigger(const std::string& name) { triggers_.insert(name); }
    void resetTrigger(const std::string& name) { triggers_.erase(name); }
    bool isTriggerSet(const std::string& name) const { return triggers_.count(name) != 0; }

    // Goals keep their values from frame to frame; a weight of 0 leaves that limb as posed.
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    void setIKPosition(AvatarIKGoal goal, const Vec3& position) { goalOf(goal).position = position; }
    void setIKRotation(AvatarIKGoal goal, const Quat& rotation) { goalOf(goal).rotation = rotation; }
    float getIKPositionWeight(AvatarIKGoal goal) const { return goalOf(goal).positionWeight; }
    float getIKRotationWeight(AvatarIKGoal goal) const { return goalOf(goal).rotationWeight; }
    Vec3 getIKPosition(AvatarIKGoal goal) const { return goalOf(goal).position; }
    Quat getIKRotation(AvatarIKGoal goal) const { return goalOf(goal).rotation; }
    void setLookAtWeight(float weight);
    void setLookAtPosition(const Vec3& position) { lookPosition_ = position; }
    float getLookAtWeight() const { return lookWeight_; }
    Vec3 getLookAtPosition() const { return lookPosition_; }

    // After the frame hooks, so the values the bike set this frame are the ones shown.
    void onLateUpdate() override;
    // One pass: smooth the parameters by `dt` seconds, pose the bones, call the IK listeners, apply goals.
    void evaluate(float dt);

    // The rider's bones; any may be empty. The animator's own object is the rider's frame: +z forward, +y up.
    Handle<Object> hips, spine, head;
    Handle<Object> upperArmL, lowerArmL, handL, upperArmR, lowerArmR, handR;
    Handle<Object> upperLegL, lowerLegL, footL, upperLegR, lowerLegR, footR;

    float leanAngle = 25;       // spine pitch at full lean, degrees
    float crouchDepth = 0.12f;  // how far the hips drop at full throttle, world units
    float crouchAngle = 10;     // extra spine pitch at full throttle, degrees
    float elbowBend = 30;       // forearm bend at full throttle, degrees
    float smoothing = 8;        // how fast the pose follows the parameters, per second
    float footDownTime = 1;     // length of the foot-down, seconds
    float footDownAngle = 35;   // how far the leg swings out and down, degrees
    bool footDownLeft = true;   // which leg goes to the ground
    float maxLookAngle = 70;    // the head turns at most this far from its posed direction

  private:
    struct Goal {
        Vec3 position;
        Quat rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
    };
    // The pose a bone had when the animator first saw it, and the rider's frame seen from its parent.
    struct Rest {
        Handle<Object> bone;
        Vec3 localPosition;
        Quat localRotation;
        Quat riderInParent;
        Vec3 faceLocal;  // the rider's forward in the bone's own frame (used for the head)
    };
    enum Bone {
        Hips,
        Spine,
        Head,
        UpperArmL,
        LowerArmL,
        HandL,
        UpperArmR,
        LowerArmR,
        HandR,
        UpperLegL,
        LowerLegL,
        FootL,
        UpperLegR,
        LowerLegR,
        FootR,
        BoneCount
    };

    Goal& goalOf(AvatarIKGoal g) { return goals_[static_cast<int>(g)]; }
    const Goal& goalOf(AvatarIKGoal g) const { return goals_[static_cast<int>(g)]; }
    const Handle<Object>& boneRef(int b) const;
    Transform* restoreBone(int b);
    void poseBone(int b, const Quat& turnInRider, const Vec3& offsetInRider = {});
    void pose();
    void callListeners();
    void applyLimb(AvatarIKGoal goal, int upper, int lower, int end, const Vec3& bendInRider);
    void applyLook();

    std::map<std::string, float> floats_;
    std::set<std::string> triggers_;
    std::array<Goal, 4> goals_{};
    float lookWeight_ = 0;
    Vec3 lookPosition_;
    std::array<Rest, BoneCount> rest_{};
    float lean_ = 0, crouch_ = 0;
    float footClock_ = -1;  // seconds into the foot-down, negative when none runs
};

}  // namespace engine
