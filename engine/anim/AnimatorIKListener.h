#pragma once

namespace engine {

class Animator;

// A component on an animator's object that sets inverse-kinematics goals. The animator calls it once a
// frame, after posing the model from its parameters and before it applies the goals.
class AnimatorIKListener {
  public:
    virtual ~AnimatorIKListener() = default;
    virtual void onAnimatorIK(Animator& animator, int layer) = 0;
};

}  // namespace engine
