#pragma once
// Drives the curved-world look: feeds the global curvature and distance shader parameters, lets the two
// curvatures drift between signed targets that flip on a timer, and rolls the main camera with the x
// curvature.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace game {

class CurveController : public engine::Behaviour {
  public:
    static inline engine::Handle<CurveController> Static;  // the instance created last

    float startX = 0, startY = 0;  // replaced by random values at creation
    float EndX = 0, EndY = 0;      // magnitudes of the drift targets
    float SpeedToChange = 0;       // drift rate, per second
    float TimeToChange = 0;        // period of TargetY's flip; TargetX flips every four periods
    float TargetX = 0, TargetY = 0;
    float Distance = 0;  // sent as "_Dist"
    bool canUpdate = false;

    void onCreate() override;
    void onUpdate() override;
    void XCurve() { TargetX = -TargetX; }
    void YCurve() { TargetY = -TargetY; }

    float curveX() const { return CurveX; }
    float curveY() const { return CurveY; }

  private:
    float CurveX = 0, CurveY = 0;
    engine::Handle<engine::Transform> camTrans;
};

}  // namespace game
