/*
 * Checks the controller that bends the world: two curvatures drift towards targets whose signs
 * flip on the game clock, go out as shader globals and roll the main camera. The fixture provides
 * the tagged camera, and make() sets the fields before the hooks run, because creation already
 * sends the targets and the distance. With canUpdate off, the globals keep those first values;
 * with it on, each frame drifts the curvatures and sends them instead.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/ShaderGlobals.h"
#include "game/controls/CurveController.h"

using namespace engine;
using game::CurveController;

namespace {

class ControlsCurve : public testing::Test {
  protected:
    void SetUp() override {
        World& w = engine.world();
        camObj = w.createObject("Main Camera");
        camObj->setTag("MainCamera");
        camObj->addComponent<Camera>();
        // Pitch and yaw are not zero, so a roll that disturbed them would be noticed.
        camObj->transform().setLocalEulerAngles({5, 34, 0});
    }
    CurveController* make(bool canUpdate) {
        World& w = engine.world();
        w.beginConstruction();
        Object* o = w.createObject("Curve");
        auto* c = o->addComponent<CurveController>();
        c->EndX = 0.003f;
        c->EndY = 0.004f;
        c->SpeedToChange = 0.5f;
        c->TimeToChange = 5;
        c->Distance = 40;
        c->canUpdate = canUpdate;
        w.endConstruction(o);
        return c;
    }
    // Runs 0.1 s frames until the game clock reaches `seconds`.
    void runTo(double seconds) {
        while (engine.world().time().time < seconds - 1e-6) engine.frame(0.1);
    }

    Engine engine;
    Object* camObj = nullptr;
};

}  // namespace

TEST_F(ControlsCurve, TheTargetsFlipSignOnTheirPeriods) {
    CurveController* c = make(true);
    EXPECT_EQ(CurveController::Static.get(), c);
    EXPECT_FLOAT_EQ(c->TargetX, 0.003f);
    EXPECT_FLOAT_EQ(c->TargetY, -0.004f) << "the drifts start in opposite directions";

    struct Step {
        double at;
        // The y target flips every 5 s (TimeToChange) and the x target every 20 s. From 20.1 to
        // 39.9, y flips at 25, 30 and 35 and so goes from minus to plus. Samples lie 0.1 s either
        // side of a flip.
        float x, y;
    } steps[] = {{4.9, 0.003f, -0.004f},   {5.1, 0.003f, 0.004f},   {9.9, 0.003f, 0.004f},
                 {10.1, 0.003f, -0.004f},  {15.1, 0.003f, 0.004f},  {19.9, 0.003f, 0.004f},
                 {20.1, -0.003f, -0.004f}, {39.9, -0.003f, 0.004f}, {40.1, 0.003f, -0.004f}};
    for (auto s : steps) {
        runTo(s.at);
        EXPECT_FLOAT_EQ(c->TargetX, s.x) << "at " << s.at;
        EXPECT_FLOAT_EQ(c->TargetY, s.y) << "at " << s.at;
    }
}

TEST_F(ControlsCurve, CreationSendsTheTargetsAndTheUpdatesSendTheDriftingCurvatures) {
    CurveController* c = make(false);
    EXPECT_GE(c->startX, -0.002f);
    EXPECT_LE(c->startX, 0.002f);
    EXPECT_FLOAT_EQ(c->curveX(), c->startX);
    EXPECT_FLOAT_EQ(ShaderGlobals::getFloat("_CurvatureX"), 0.003f);
    EXPECT_FLOAT_EQ(ShaderGlobals::getFloat("_CurvatureY"), -0.004f);
    EXPECT_FLOAT_EQ(ShaderGlobals::getFloat("_Dist"), 40);
    // The roll is 2000 degrees per unit of curvature, so 0.002 gives 4 degrees. deltaAngle makes a
    // negative roll that reads as 356 compare as -4.
    EXPECT_NEAR(mathf::deltaAngle(0, camObj->transform().localEulerAngles().z), c->startX * 2000, 1e-3);

    // Without updates the globals keep what creation wrote.
    engine.run(10, 0.1);
    EXPECT_FLOAT_EQ(ShaderGlobals::getFloat("_CurvatureX"), 0.003f);
    EXPECT_FLOAT_EQ(c->curveX(), c->startX);

    c->canUpdate = true;
    const float x0 = c->curveX(), y0 = c->curveY();
    engine.frame(0.1);  // drift by 0.5 x 0.1 of the way
    // Speed 0.5 times 0.1 s covers 5 % of the remaining distance; from 0 towards 0.003 that is
    // 0.00015.
    EXPECT_FLOAT_EQ(c->curveX(), x0 + (0.003f - x0) * 0.05f);
    EXPECT_FLOAT_EQ(c->curveY(), y0 + (-0.004f - y0) * 0.05f);
    EXPECT_FLOAT_EQ(ShaderGlobals::getFloat("_CurvatureX"), c->curveX());
    EXPECT_FLOAT_EQ(ShaderGlobals::getFloat("_CurvatureY"), c->curveY());
    // The roll follows the x curvature; pitch and yaw stay.
    engine.run(200, 0.1);
    const Vec3 e = camObj->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 5, 1e-2);
    EXPECT_NEAR(e.y, 34, 1e-2);
    // Compared with the current curvature and not the target, so the check does not depend on how
    // far the drift has come.
    EXPECT_NEAR(mathf::deltaAngle(0, e.z), c->curveX() * 2000, 0.2);
}
