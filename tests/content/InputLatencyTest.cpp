// How soon the bike answers the player: a throttle pressed before frame N, by key or by the on-screen
// control, drives the wheels in the first physics step of frame N + 2 or after, never later. The bound is
// N + 2 because the controls read a key (and the UI delivers a touch) after frame N's physics steps, and
// publish what they read one frame behind, at frame N + 1's update, after that frame's steps.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/PrefKeys.h"
#include "game/ride/PlayerStates.h"
#include "game/ride/bikeController.h"

namespace {

// After every physics step: the frame it ran in and the rear wheel's motor torque that step used.
class StepProbe : public engine::FrameSystem {
  public:
    struct Step {
        long long frame;
        float torque;
    };
    engine::WheelCollider* wheel = nullptr;
    std::vector<Step> steps;
    void stepPhysics(engine::World& w, float) override {
        if (wheel) steps.push_back({w.time().frameCount, wheel->motorTorque});
    }
};

enum class Control { Key, OnScreen };

class InputLatency : public testing::TestWithParam<Control> {
  protected:
    void SetUp() override {
        engine::prefs().setInt(game::PrefKeys::AlreadyShownCount, 2);  // no tutorial: the ride starts at once
        ASSERT_TRUE(systems->scenes().loadSceneNow("AirportLevel1")) << systems->scenes().lastError();
        engine.run(2, kFrame);
        engine::Object* player = engine.world().findWithTag("Player");
        ASSERT_TRUE(player);
        bike = player->getComponent<game::bikeController>();
        ASSERT_TRUE(bike && bike->wheelColliders.size() == 2);
        probe.wheel = bike->wheelColliders[1].get();
        engine.addSystem(&probe);
    }
    void TearDown() override {
        engine.removeSystem(&probe);
        systems.reset();
    }
    long long frameCount() { return engine.world().time().frameCount; }
    engine::Input& input() { return *engine.world().service<engine::Input>(); }
    // The throttle held down or let go, by the control under test.
    void throttle(bool down) {
        engine::Vec2 at;
        if (GetParam() == Control::OnScreen) {
            ASSERT_TRUE(systems->findClickTarget("Throttle", at));
        }
        if (GetParam() == Control::Key && down) input().pressKey(engine::Key::UpArrow);
        if (GetParam() == Control::Key && !down) input().releaseKey(engine::Key::UpArrow);
        // A finger, as on a touch screen: the pads show for one.
        if (GetParam() == Control::OnScreen && down) input().touchDown(0, at.x, at.y);
        if (GetParam() == Control::OnScreen && !down) input().touchUp(0, at.x, at.y);
    }

    static constexpr double kFrame = 1.0 / 60;
    engine::Engine engine;
    std::unique_ptr<velk::Systems> systems =
        velk::Systems::createHeadless(engine, VELKMOTO_SOURCE_DIR "/content");
    game::bikeController* bike = nullptr;
    StepProbe probe;
};

}  // namespace

// Pressed in each of the six frames of the step pattern (a 1/60 s frame runs no 1/50 s step one time in six).
TEST_P(InputLatency, AThrottlePressedInFrameNDrivesTheWheelsByTheFirstStepOfFrameNPlus2) {
    for (int phase = 0; phase < 6; ++phase) {
        SCOPED_TRACE("pressed in frame " + std::to_string(phase) + " of the pattern");
        engine.run(30, kFrame);  // released, the bike stands braked
        ASSERT_EQ(bike->playerState, game::PlayerStates::Alive);
        engine.run(phase, kFrame);
        ASSERT_EQ(probe.wheel->motorTorque, 0) << "the wheels were driven before the press";
        probe.steps.clear();
        throttle(true);
        const long long n = frameCount() + 1;  // the frame about to run
        engine.run(4, kFrame);
        throttle(false);

        std::optional<StepProbe::Step> firstDriven, firstDue;
        for (auto& s : probe.steps) {
            if (!firstDriven && s.torque > 0) firstDriven = s;
            if (!firstDue && s.frame >= n + 2) firstDue = s;
        }
        ASSERT_TRUE(firstDue);
        ASSERT_TRUE(firstDriven) << "the throttle never reached the wheels";
        EXPECT_LE(firstDriven->frame, firstDue->frame)
            << "pressed before frame " << n << ", first driven in frame " << firstDriven->frame;
        for (auto& s : probe.steps)
            if (s.frame >= firstDue->frame) {
                EXPECT_GT(s.torque, 0) << "the throttle let go in frame " << s.frame;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Controls, InputLatency, testing::Values(Control::Key, Control::OnScreen),
                         [](const testing::TestParamInfo<Control>& i) {
                             return i.param == Control::Key ? "Key" : "OnScreen";
                         });
