#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/BlurEffect.h"
#include "engine/render/Camera.h"
#include "game/core/VelkEvents.h"
#include "game/device/QualityManager.h"

using namespace engine;
using game::QualityManager;
using game::VelkEvents;

namespace {

class DeviceQuality : public testing::Test {
  protected:
    // A scene whose main camera carries a bloom (on) and a blur (off), both listed in the manager.
    void buildScene() {
        World& w = engine.world();
        Object* camObj = w.createObject("Main Camera");
        camObj->setTag("MainCamera");
        cam = camObj->addComponent<Camera>();
        cam->farClipPlane = 600;
        // Starting from the opposite of the flag means the HDR check can pass only if the frame
        // really writes the value.
        cam->allowHDR = !VelkEvents::isEffectsEnabled;
        bloom = camObj->addComponent<BloomEffect>();
        blur = camObj->addComponent<BlurEffect>();
        blur->setEnabled(false);
        Object* gone = w.createObject("RemovedEffect");
        auto* removed = gone->addComponent<BlurEffect>();
        auto* manager = w.createObject("QualityManager")->addComponent<QualityManager>();
        manager->Effects = {Handle<Behaviour>(bloom), Handle<Behaviour>(removed), Handle<Behaviour>(blur)};
        w.destroyImmediate(gone);  // a stale entry is skipped
    }
    Engine engine;
    // Filled by buildScene and pointing into the current scene, so after clearScene they must be
    // filled again before use.
    Camera* cam = nullptr;
    BloomEffect* bloom = nullptr;
    BlurEffect* blur = nullptr;
};

}  // namespace

TEST_F(DeviceQuality, EffectsHdrAndFarPlaneFollowTheDeviceFlag) {
    for (bool effects : {true, false}) {
        VelkEvents::isEffectsEnabled = effects;
        // Any value other than the expected 40 works here; it shows that the rate is set again in
        // both passes.
        Application::setTargetFrameRate(30);
        engine.world().clearScene();
        buildScene();
        engine.frame(1 / 60.);
        EXPECT_EQ(bloom->enabled(), effects);
        EXPECT_EQ(blur->enabled(), effects);
        EXPECT_EQ(cam->allowHDR, effects);
        EXPECT_EQ(cam->farClipPlane, effects ? 4000.0f : 600.0f) << "without effects the scene's plane stays";
        EXPECT_EQ(Application::targetFrameRate(), 40);
    }
}

// The automatic quality may drop the effects mid-scene; a scene listing no effects keeps its camera as
// authored, whose colours tone mapping would wash out.
TEST_F(DeviceQuality, AFlagChangedMidSceneIsFollowedAndAnEmptyListLeavesTheCamera) {
    VelkEvents::isEffectsEnabled = true;
    buildScene();
    engine.frame(1 / 60.);
    ASSERT_TRUE(bloom->enabled());
    VelkEvents::isEffectsEnabled = false;
    engine.frame(1 / 60.);
    EXPECT_FALSE(bloom->enabled());
    EXPECT_FALSE(cam->allowHDR);

    engine.world().clearScene();
    VelkEvents::isEffectsEnabled = true;
    Object* camObj = engine.world().createObject("Main Camera");
    camObj->setTag("MainCamera");
    cam = camObj->addComponent<Camera>();
    cam->farClipPlane = 400;
    engine.world().createObject("QualityManager")->addComponent<QualityManager>();
    engine.frame(1 / 60.);
    EXPECT_FALSE(cam->allowHDR);
    EXPECT_EQ(cam->farClipPlane, 400.0f);
    EXPECT_EQ(Application::targetFrameRate(), 40);
}
