/*
 * Checks the camera that follows the bike: its yaw from the throttle, its field of view from the
 * target's height, its smoothed height and its stop state below a limit. The fixture builds an
 * input controller, a tagged main camera with the follower, and a bare transform as target. Each
 * step runs an engine frame, which sets the frame time, and then calls UpdateCam by hand, since
 * the follower does not move in the engine's frame by itself. The follow or stop state carries
 * over from one call to the next.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "game/controls/CameraController.h"
#include "game/controls/InputController.h"
#include "game/core/VelkEvents.h"

using namespace engine;
using game::CameraController;
using game::followplayerState;

namespace {

class ControlsCamera : public testing::Test {
  protected:
    void SetUp() override {
        World& w = engine.world();
        input = w.createObject("Input")->addComponent<game::InputController>();
        Object* camObj = w.createObject("Main Camera");
        camObj->setTag("MainCamera");
        cam = camObj->addComponent<Camera>();
        follow = camObj->addComponent<CameraController>();
        follow->offset = {0, 2, -10};
        target = &w.createObject("CamTarget")->transform();
        follow->target = target;
        engine.frame(1 / 60.);
    }
    // One rendered frame of `dt` seconds with the camera update the bike runs in it.
    void frame(double dt = 1 / 60.) {
        // The engine frame must come first, because UpdateCam scales its turning and smoothing by
        // the time of the frame just run.
        engine.frame(dt);
        follow->UpdateCam();
    }

    Engine engine;
    game::InputController* input = nullptr;
    Camera* cam = nullptr;
    CameraController* follow = nullptr;
    Transform* target = nullptr;
};

}  // namespace

TEST_F(ControlsCamera, TheYawFollowsTheThrottleBeyondATenth) {
    EXPECT_NEAR(follow->transform().localEulerAngles().y, 34, 1e-4);
    struct Case {
        // Beyond 0.1 the yaw is 34 forwards and -20 backwards. Exactly 0.1 either way still counts
        // as rest and gives 28.
        float throttle, yaw;
    } cases[] = {{0.1f, 28}, {0.11f, 34}, {-0.1f, 28}, {-0.11f, -20}, {1, 34}, {0, 28}};
    for (auto c : cases) {
        engine.frame(1 / 60.);
        // Set after the frame, because the input controller in the scene runs during it and could
        // overwrite the value.
        input->VerticalAxis = c.throttle;
        follow->UpdateCam();
        EXPECT_EQ(follow->rotAngle, c.yaw) << "throttle " << c.throttle;
    }
    // The camera turns towards the chosen yaw by five times the frame time.
    follow->transform().setLocalEulerAngles({0, 34, 0});
    engine.frame(0.1);
    input->VerticalAxis = -1;
    follow->UpdateCam();
    // 5 x 0.1 s is half the way, so the yaw goes from 34 to 7.
    EXPECT_NEAR(follow->transform().localEulerAngles().y, 34 + (-20 - 34) * 0.5f, 1e-3);
}

TEST_F(ControlsCamera, TheFieldOfViewWidensWithTheTargetHeight) {
    // The values fit one degree per unit of height, held between 55 and 70: 7.5 gives 62.5, while
    // -3 and 20 end at the limits.
    for (auto [height, fov] : {std::pair{-3.0f, 55.0f}, {7.5f, 62.5f}, {20.0f, 70.0f}, {0.0f, 55.0f}}) {
        target->setPosition({4, height, 0});
        frame();
        EXPECT_FLOAT_EQ(cam->fieldOfView, fov) << "height " << height;
    }
}

TEST_F(ControlsCamera, TheHeightIsExactBelowAHundredFramesASecondAndHalfwayAtTwoHundred) {
    for (int i = 0; i < 3; ++i) {
        target->setPosition({3.0f + i, 5.0f + 2 * i, 0});
        frame(1 / 60.);
        EXPECT_FLOAT_EQ(follow->transform().position().y, 7.0f + 2 * i);
    }
    EXPECT_EQ(follow->transform().position(), (Vec3{5, 11, -10})) << "x and z follow at once";

    target->setPosition({3, 15, 0});
    frame(1 / 200.);
    // The share covered is a hundred times the frame time, at most 1. At 1/200 s it is a half, so
    // 11 goes to 14 and then to 15.5 on the way to 17; at 1/60 s it is the whole way.
    EXPECT_FLOAT_EQ(follow->followY, 11 + (17 - 11) * 0.5f);
    frame(1 / 200.);
    EXPECT_FLOAT_EQ(follow->followY, 14 + (17 - 14) * 0.5f);
}

TEST_F(ControlsCamera, BelowTheStopHeightTheCameraFreezesUntilARespawn) {
    target->setPosition({0, -5, 0});
    // The limit is tested against the height the camera had before the move, so stopping comes one
    // frame after it drops.
    frame();  // the camera is still above the limit: it follows down to -3
    EXPECT_EQ(follow->followPlayer, followplayerState::Follow);
    EXPECT_FLOAT_EQ(follow->transform().position().y, -3);
    frame();  // now below: stops, but this frame still moves
    EXPECT_EQ(follow->followPlayer, followplayerState::Stop);

    const Vec3 frozen = follow->transform().position();
    const float fov = cam->fieldOfView;
    target->setPosition({30, 10, 0});
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(follow->transform().position(), frozen);
    EXPECT_EQ(cam->fieldOfView, fov);
    EXPECT_EQ(follow->followPlayer, followplayerState::Stop);

    game::VelkEvents::OnPlayerRespawn.raise();
    EXPECT_EQ(follow->followPlayer, followplayerState::Follow);
    // Still below the limit: this frame moves to the bike and stops, the next one follows again.
    frame();
    // Target height 10 plus offset 2. The state is Stop again because the test still saw the old
    // height of -3.
    EXPECT_EQ(follow->transform().position().y, 12);
    EXPECT_EQ(follow->followPlayer, followplayerState::Stop);
    frame();
    EXPECT_EQ(follow->followPlayer, followplayerState::Follow);
    frame();
    EXPECT_EQ(follow->transform().position(), (Vec3{30, 12, -10}));

    // A camera lifted above the limit while stopped switches back by itself, without moving that frame.
    follow->followPlayer = followplayerState::Stop;
    target->setPosition({40, 10, 0});
    frame();
    EXPECT_EQ(follow->followPlayer, followplayerState::Follow);
    // The target is at 40, but a frame that begins stopped only changes the state; the move waits
    // for the next one.
    EXPECT_EQ(follow->transform().position().x, 30);
}

TEST_F(ControlsCamera, WithoutATargetNothingMoves) {
    follow->target = nullptr;
    follow->transform().setPosition({1, 2, 3});
    frame();
    EXPECT_EQ(follow->transform().position(), (Vec3{1, 2, 3}));
}
