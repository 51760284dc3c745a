/*
 * Checks which camera counts as the main one as cameras are tagged, switched off and destroyed,
 * and how listeners alter a camera while a frame is rendered. The lookup is static and takes no
 * world, so its answers have to follow the lifetime of the engine and its objects. For rendering,
 * a camera is bound into frame parameters, the null renderer runs the frame, and its statistics
 * show which camera values culling and drawing each used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraListener.h"
#include "engine/render/NullRenderer.h"

using namespace engine;

namespace {

// Zooms in before culling and moves the camera up before drawing, recording the order of the calls.
class CameraZoomer : public Behaviour, public CameraListener {
  public:
    // Runs before culling, so the new field of view already applies to the cull camera.
    void onPreCull(Camera& c) override {
        calls.push_back("cull");
        c.fieldOfView = 40;
    }
    // Runs after culling, so the move reaches the drawing stage alone.
    void onPreRender(Camera& c) override {
        calls.push_back("render");
        c.transform().setPosition({0, 5, 0});
    }
    std::vector<std::string> calls;
};

VELK_REGISTER_AT_START(CameraZoomer)
VELK_REFLECT(CameraZoomer, engine::Behaviour) {}

}  // namespace

TEST(CameraComponent, MainIsTheTaggedCameraElseTheFirstEnabledOne) {
    Engine engine;
    World& w = engine.world();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* side = w.createObject("Side")->addComponent<Camera>();
    Camera* extra = w.createObject("Extra")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), side);  // no tagged camera: the first one enabled

    Object* mainObj = w.createObject("Main");
    mainObj->setTag("MainCamera");
    Camera* mainCam = mainObj->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), mainCam);

    // The tag gives no priority to a disabled camera, so the choice falls back to the first
    // enabled one.
    mainCam->setEnabled(false);
    EXPECT_EQ(Camera::main(), side);
    mainCam->setEnabled(true);
    mainObj->setActive(false);
    side->setEnabled(false);
    EXPECT_EQ(Camera::main(), extra);  // neither an inactive object's nor a disabled camera counts
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{extra});
    mainObj->setActive(true);
    EXPECT_EQ(Camera::main(), mainCam);

    w.destroyImmediate(mainObj);
    EXPECT_EQ(Camera::main(), extra);
}

TEST(CameraComponent, CamerasOfADeadWorldAreGone) {
    {
        // The inner scope destroys the engine, and the static lookup must not keep a pointer into
        // its world.
        Engine engine;
        engine.world().createObject("Cam")->addComponent<Camera>();
        ASSERT_NE(Camera::main(), nullptr);
    }
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraComponent, ListenersChangeTheCameraEachStageUses) {
    Engine engine;
    World& w = engine.world();
    Object* o = w.createObject("Cam");
    o->transform().setPosition({1, 2, -10});
    Camera* cam = o->addComponent<Camera>();
    cam->fieldOfView = 55;
    cam->allowHDR = true;
    auto* zoomer = o->addComponent<CameraZoomer>();
    auto* off = o->addComponent<CameraZoomer>();
    // Two listeners that must stay silent: this one is disabled on the camera's own object, and
    // the next is enabled but sits on another object.
    off->setEnabled(false);
    auto* other = w.createObject("Other")->addComponent<CameraZoomer>();

    render::FrameParams frame;
    cam->bindFrame(frame);
    EXPECT_EQ(frame.camera.fieldOfView, 55);
    EXPECT_EQ(frame.camera.position, (Vec3{1, 2, -10}));
    EXPECT_TRUE(frame.camera.hdr);

    render::NullRenderer renderer;
    renderer.render(frame, {}, {});
    EXPECT_EQ(zoomer->calls, (std::vector<std::string>{"cull", "render"}));
    EXPECT_TRUE(off->calls.empty());
    EXPECT_TRUE(other->calls.empty());
    const auto& stats = renderer.lastFrameStats();
    EXPECT_EQ(stats.cullCamera.fieldOfView, 40);
    EXPECT_EQ(stats.cullCamera.position, (Vec3{1, 2, -10}));  // culling ran before the move
    EXPECT_EQ(stats.drawCamera.position, (Vec3{0, 5, 0}));
    EXPECT_TRUE(stats.drawCamera.hdr);

    // A frame that outlives its camera draws from where it was bound.
    w.destroyImmediate(o);
    renderer.render(frame, {}, {});
    // The value is the 55 that was bound, not the listener's 40, so the earlier render left the
    // bound parameters unchanged.
    EXPECT_EQ(renderer.lastFrameStats().drawCamera.fieldOfView, 55);
}

TEST(CameraComponent, FieldsAreReflected) {
    const TypeInfo* t = Registry::instance().find("Camera");
    ASSERT_NE(t, nullptr);
    Camera cam;
    for (const char* f : {"fieldOfView", "nearClipPlane", "farClipPlane", "allowHDR", "clearColor", "depth"})
        EXPECT_NE(t->field(f), nullptr) << f;
    // The setter returns an error text, and an empty one means that the value was accepted.
    EXPECT_EQ(t->field("fieldOfView")->set(&cam, Value(70.0f)), "");
    EXPECT_EQ(cam.fieldOfView, 70);
}
