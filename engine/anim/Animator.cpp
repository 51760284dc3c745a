/*
 * Turns smoothed lean and crouch values and a foot-down clock into bone rotations, then bends
 * limbs and head towards goals. evaluate() runs the stages in a fixed order: advance the values,
 * restore and pose the bones, let listeners set goals, solve hands and feet, and turn the head
 * last. Because pose() starts from the stored rest pose, turns from one pass do not pile up in the
 * next. The stages share the rest_ table, which restoreBone() fills and both poseBone() and
 * applyLook() rely on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/anim/AnimatorIKListener.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/math/Scalar.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// Ease curve with zero slope at both ends, so a motion starts and stops without a jerk; 0.25 gives
// 0.156 and 0.5 gives 0.5. Input outside 0..1 is clamped, which footEnvelope() depends on.
float smooth01(float t) {
    t = mathf::clamp01(t);
    return t * t * (3 - 2 * t);
}

// Up quickly, hold, and back: the leg is on the ground for most of the foot-down.
float footEnvelope(float t) {
    // The first factor rises until t = 0.25, the second falls from 0.65 to 1, and between them
    // both are 1. At t = 0.125 the result is 0.5, and at 0.825 it is 0.5 again on the way back.
    return smooth01(t / 0.25f) * (1 - smooth01((t - 0.65f) / 0.35f));
}

// Positive pitches forward: a bone pointing up leans towards +z.
Quat pitch(float degrees) {
    return Quat::euler(degrees, 0, 0);
}

}  // namespace

// Looks up with find() because operator[] would insert the missing name and cannot be used on a
// const map.
float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? 0.0f : it->second;
}

// Clamped so that the blend in applyLimb() stays between the posed hand or foot and the goal.
void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    goalOf(goal).positionWeight = mathf::clamp01(weight);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    goalOf(goal).rotationWeight = mathf::clamp01(weight);
}

void Animator::setLookAtWeight(float weight) {
    lookWeight_ = mathf::clamp01(weight);
}

void Animator::onLateUpdate() {
    evaluate(time().deltaTime);
}

void Animator::evaluate(float dt) {
    // Exponential smoothing makes the result independent of frame rate: two half steps land where
    // one full step does. With smoothing 8 and dt 1/60, k is about 0.125. A negative dt counts as
    // 0 and leaves the values still.
    const float k = 1 - std::exp(-smoothing * std::max(dt, 0.0f));
    lean_ += (mathf::clamp(getFloat(kLean), -1.0f, 1.0f) - lean_) * k;
    crouch_ += (mathf::clamp(getFloat(kCrouch), -1.0f, 1.0f) - crouch_) * k;
    // Consuming the trigger makes one request start one foot-down. A trigger that arrives during a
    // foot-down restarts the clock at 0, where the envelope is 0 too.
    if (isTriggerSet(kFootDown)) {
        resetTrigger(kFootDown);
        footClock_ = 0;
    } else if (footClock_ >= 0) {
        footClock_ += dt;
        if (footClock_ >= footDownTime) footClock_ = -1;
    }

    pose();
    callListeners();
    // Limbs are solved after the listeners so that goals set in this pass take effect in it. The
    // last argument is the bend direction in the rider's frame: elbows back and down, knees
    // forward and slightly up.
    applyLimb(AvatarIKGoal::LeftHand, UpperArmL, LowerArmL, HandL, {0, -0.5f, -1});
    applyLimb(AvatarIKGoal::RightHand, UpperArmR, LowerArmR, HandR, {0, -0.5f, -1});
    applyLimb(AvatarIKGoal::LeftFoot, UpperLegL, LowerLegL, FootL, {0, 0.3f, 1});
    applyLimb(AvatarIKGoal::RightFoot, UpperLegR, LowerLegR, FootR, {0, 0.3f, 1});
    applyLook();
}

const Handle<Object>& Animator::boneRef(int b) const {
    // The function returns a reference, so the empty handle for an unknown index has to outlive
    // the call.
    static const Handle<Object> none;
    switch (b) {
        case Hips:
            return hips;
        case Spine:
            return spine;
        case Head:
            return head;
        case UpperArmL:
            return upperArmL;
        case LowerArmL:
            return lowerArmL;
        case HandL:
            return handL;
        case UpperArmR:
            return upperArmR;
        case LowerArmR:
            return lowerArmR;
        case HandR:
            return handR;
        case UpperLegL:
            return upperLegL;
        case LowerLegL:
            return lowerLegL;
        case FootL:
            return footL;
        case UpperLegR:
            return upperLegR;
        case LowerLegR:
            return lowerLegR;
        case FootR:
            return footR;
        default:
            return none;
    }
}

// Puts a bone back at its stored rest pose, or records that pose when the slot holds a different
// bone, so reassigning a handle starts afresh. Returns null for an empty handle.
Transform* Animator::restoreBone(int b) {
    Object* bone = boneRef(b).get();
    if (!bone) return nullptr;
    Transform& t = bone->transform();
    Rest& r = rest_[b];
    if (r.bone.get() != bone) {
        // First sight of this bone: its pose now is its rest pose.
        const Quat rider = transform().rotation();
        // World rotations are read here, so a parent should already be at rest. pose() restores in
        // enum order, which puts hips and spine ahead of head and limbs.
        const Quat parent = t.parent() ? t.parent()->rotation() : Quat::identity();
        r.bone = Handle<Object>(bone);
        r.localPosition = t.localPosition();
        r.localRotation = t.localRotation();
        r.riderInParent = (parent.inverse() * rider).normalized();
        r.faceLocal = t.rotation().inverse() * (rider * Vec3::forward());
        return &t;
    }
    t.setLocalPosition(r.localPosition);
    t.setLocalRotation(r.localRotation);
    return &t;
}

// Applies a turn given in the rider's axes, whatever way the bone's own axes point. Conjugating by
// f carries the turn into the parent's space, and multiplying on the left applies it on top of the
// rest rotation. Does nothing unless restoreBone() has recorded this very bone.
void Animator::poseBone(int b, const Quat& turnInRider, const Vec3& offsetInRider) {
    Object* bone = boneRef(b).get();
    if (!bone || rest_[b].bone.get() != bone) return;
    const Rest& r = rest_[b];
    const Quat& f = r.riderInParent;
    Transform& t = bone->transform();
    t.setLocalRotation((f * turnInRider * f.inverse() * r.localRotation).normalized());
    t.setLocalPosition(r.localPosition + f * offsetInRider);
}

void Animator::pose() {
    // All bones are restored before the first is turned, since a recording made halfway would take
    // in turns already applied to a parent.
    for (int b = 0; b < BoneCount; ++b) restoreBone(b);

    const float lean = lean_ * leanAngle;
    // Sitting up, a negative crouch, only tilts the spine back; hips, arms and legs use the value
    // floored at 0. At full lean and full crouch the spine pitches 25 + 10 = 35 degrees with the
    // defaults.
    const float crouch = std::max(crouch_, 0.0f);
    poseBone(Hips, Quat::identity(), {0, -crouch * crouchDepth, 0});
    poseBone(Spine, pitch(lean + crouch_ * crouchAngle));
    poseBone(Head, pitch(lean * 0.3f));
    for (int arm : {UpperArmL, UpperArmR}) poseBone(arm, pitch(crouch * elbowBend * 0.5f));
    for (int arm : {LowerArmL, LowerArmR}) poseBone(arm, pitch(-crouch * elbowBend));

    // Crouching folds the legs; the foot-down swings one leg out and down and straightens its knee.
    const float foot = footClock_ >= 0 ? footEnvelope(footClock_ / std::max(footDownTime, 1e-3f)) : 0.0f;
    for (bool left : {true, false}) {
        // Holds for exactly one of the two legs; the other gets w = 0 and keeps just its crouch
        // fold.
        const bool down = left == footDownLeft;
        const float w = down ? foot : 0.0f;
        const float outward = (left ? -1.0f : 1.0f) * w * footDownAngle;
        // Down first, then out: the roll is about the rider's forward axis, whatever way the thigh points.
        poseBone(left ? UpperLegL : UpperLegR,
                 Quat::euler(0, 0, outward) * pitch(-crouch * 15 + w * footDownAngle));
        // With the defaults, a full foot-down without crouch pitches the thigh by 35 degrees and
        // the knee by -24.5.
        poseBone(left ? LowerLegL : LowerLegR, pitch(crouch * 25 - w * footDownAngle * 0.7f));
    }
}

void Animator::callListeners() {
    // Handles are gathered first because a listener may add or remove components, which would
    // upset a loop over the live list. Each is resolved again just before its call, so one that is
    // gone or disabled by then is skipped.
    std::vector<Handle<Component>> listeners;
    for (auto& c : object()->components())
        if (dynamic_cast<AnimatorIKListener*>(c.get())) listeners.emplace_back(c.get());
    for (auto& h : listeners) {
        Component* c = h.get();
        if (c && c->isActiveAndEnabled()) dynamic_cast<AnimatorIKListener*>(c)->onAnimatorIK(*this, 0);
    }
}

// Position needs all three bones, rotation just the end one. The rotation comes second because
// solving the limb can turn the hand or foot along with its parent.
void Animator::applyLimb(AvatarIKGoal goal, int upper, int lower, int end, const Vec3& bendInRider) {
    const Goal& g = goalOf(goal);
    Object* a = boneRef(upper).get();
    Object* b = boneRef(lower).get();
    Object* c = boneRef(end).get();
    if (!c) return;
    if (g.positionWeight > 0 && a && b) {
        // The weight blends the target, not the joint angles: at 0.5 the limb reaches for the
        // point halfway between its posed place and the goal.
        const Vec3 target = Vec3::lerp(c->transform().position(), g.position, g.positionWeight);
        solveTwoBoneIK(a->transform(), b->transform(), c->transform(), target,
                       transform().rotation() * bendInRider);
    }
    if (g.rotationWeight > 0)
        c->transform().setRotation(Quat::slerp(c->transform().rotation(), g.rotation, g.rotationWeight));
}

void Animator::applyLook() {
    Object* h = head.get();
    // faceLocal is valid only for the head it was recorded from, so a head swapped in since pose()
    // waits for the next pass.
    if (!h || lookWeight_ <= 0 || rest_[Head].bone.get() != h) return;
    Transform& t = h->transform();
    const Vec3 to = lookPosition_ - t.position();
    if (to.length() < 1e-4f) return;
    const Quat now = t.rotation();
    const Quat full = Quat::fromToRotation(now * rest_[Head].faceLocal, to);
    // The limit applies before the weight. A target 90 degrees away with a limit of 70 and weight
    // 0.5 turns the head 35 degrees.
    const Quat limited = Quat::rotateTowards(Quat::identity(), full, maxLookAngle);
    t.setRotation((Quat::slerp(Quat::identity(), limited, lookWeight_) * now).normalized());
}

// Exposes bone handles and tuning values by name; smoothed values, goals and rest poses stay
// runtime state.
VELK_REFLECT(Animator, engine::Behaviour) {
    t.field("hips", &Animator::hips);
    t.field("spine", &Animator::spine);
    t.field("head", &Animator::head);
    t.field("upperArmL", &Animator::upperArmL);
    t.field("lowerArmL", &Animator::lowerArmL);
    t.field("handL", &Animator::handL);
    t.field("upperArmR", &Animator::upperArmR);
    t.field("lowerArmR", &Animator::lowerArmR);
    t.field("handR", &Animator::handR);
    t.field("upperLegL", &Animator::upperLegL);
    t.field("lowerLegL", &Animator::lowerLegL);
    t.field("footL", &Animator::footL);
    t.field("upperLegR", &Animator::upperLegR);
    t.field("lowerLegR", &Animator::lowerLegR);
    t.field("footR", &Animator::footR);
    t.field("leanAngle", &Animator::leanAngle);
    t.field("crouchDepth", &Animator::crouchDepth);
    t.field("crouchAngle", &Animator::crouchAngle);
    t.field("elbowBend", &Animator::elbowBend);
    t.field("smoothing", &Animator::smoothing);
    t.field("footDownTime", &Animator::footDownTime);
    t.field("footDownAngle", &Animator::footDownAngle);
    t.field("footDownLeft", &Animator::footDownLeft);
    t.field("maxLookAngle", &Animator::maxLookAngle);
}

}  // namespace engine
