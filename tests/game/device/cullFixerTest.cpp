#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/device/cullFixer.h"

using namespace engine;
using game::cullFixer;

namespace {

// Headless, the render system's null renderer still runs the camera's notifications and records the
// camera that culling and drawing used.
class DeviceCullFixer : public testing::Test {
  protected:
    void SetUp() override {
        engine.addSystem(&rs);
        Object* o = engine.world().createObject("Main Camera");
        o->setTag("MainCamera");
        cam = o->addComponent<Camera>();
        cam->fieldOfView = 60;
        fixer = o->addComponent<cullFixer>();
    }
    void TearDown() override { engine.removeSystem(&rs); }
    const render::FrameStats& stats() const { return rs.lastRenderer().lastFrameStats(); }

    Engine engine;
    RenderSystem rs{engine.world(), nullptr, std::string(VELKMOTO_SOURCE_DIR) + "/content"};
    Camera* cam = nullptr;
    cullFixer* fixer = nullptr;
};

}  // namespace

TEST_F(DeviceCullFixer, CullsAtNearlyAFullCircleAndDrawsWithTheFieldOfViewOfTheFirstFrame) {
    engine.frame(1 / 60.);
    EXPECT_EQ(fixer->originalValue, 60);
    EXPECT_EQ(stats().cullCamera.fieldOfView, 179);
    EXPECT_EQ(stats().drawCamera.fieldOfView, 60);

    // A later change by other code lasts only until the next drawing.
    cam->fieldOfView = 75;
    engine.frame(1 / 60.);
    EXPECT_EQ(stats().cullCamera.fieldOfView, 179);
    EXPECT_EQ(stats().drawCamera.fieldOfView, 60);
    EXPECT_EQ(cam->fieldOfView, 60);

    fixer->setEnabled(false);
    cam->fieldOfView = 75;
    engine.frame(1 / 60.);
    EXPECT_EQ(stats().cullCamera.fieldOfView, 75) << "a disabled fixer leaves the camera alone";
    EXPECT_EQ(stats().drawCamera.fieldOfView, 75);
}
