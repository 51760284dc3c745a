/*
 * Checks the camera shake: a static amount of shake time starts it, each frame jitters the target
 * transform around a stored rest position and takes time off, and a frame that finds none left
 * puts the target back. Being static, that time is shared by all shakers and carries over between
 * tests, so each test sets it before running frames. The rest position is taken when the component
 * becomes active, so the target must be placed before that.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/controls/CameraShake.h"

using namespace engine;
using game::CameraShake;

namespace {

class ControlsShake : public testing::Test {
  protected:
    void SetUp() override {
        cam = engine.world().createObject("Camera");
        // Placed before the shaker is added, because adding it makes it active and fixes the rest
        // position.
        cam->transform().setLocalPosition(rest);
        shaker = cam->addComponent<CameraShake>();
    }
    void frame() { engine.frame(kDt); }
    Vec3 at() { return cam->transform().localPosition(); }

    static constexpr float kDt = 1.0f / 60;
    const Vec3 rest{1, 2, -10};
    Engine engine;
    Object* cam = nullptr;
    CameraShake* shaker = nullptr;
};

}  // namespace

TEST_F(ControlsShake, AShakeJittersWithinItsRadiusAndRunsDownByTheFrameTime) {
    struct Case {
        float decreaseFactor;
        float amount;
    };
    for (const Case& c : {Case{1, 0.7f}, Case{2, 0.7f}, Case{0.5f, 0.1f}}) {
        SCOPED_TRACE("decrease " + std::to_string(c.decreaseFactor) + ", radius " + std::to_string(c.amount));
        shaker->decreaseFactor = c.decreaseFactor;
        shaker->shakeAmount = c.amount;
        CameraShake::shake = 0.5f;
        bool moved = false;
        // Even at factor 2, ten frames use up only 0.33 of the 0.5, so the shake lasts through the
        // whole loop.
        for (int i = 1; i <= 10; ++i) {
            frame();
            EXPECT_LE(Vec3::distance(at(), rest), c.amount + 1e-5f);
            // A single jitter may happen to fall on the rest position, so one move in ten frames
            // is enough.
            moved = moved || at() != rest;
            EXPECT_NEAR(CameraShake::shake, 0.5f - i * kDt * c.decreaseFactor, 1e-5);
        }
        EXPECT_TRUE(moved);
        CameraShake::shake = 0;
        frame();
        EXPECT_EQ(at(), rest) << "back at rest once the shake is over";
    }
}

TEST_F(ControlsShake, AShakeThatRunsOutPutsTheCameraBackAtRest) {
    // Two and a half frames of shake: the third frame starts with half a frame left, still shakes
    // and ends below zero. The fourth finds nothing left and restores the rest.
    CameraShake::shake = 2.5f * kDt;
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_NE(at(), rest) << "the third frame still shook";
    EXPECT_LT(CameraShake::shake, 0);
    frame();
    EXPECT_EQ(at(), rest);
}

TEST_F(ControlsShake, AtAnyTimeScaleButOneNothingMovesOrRunsDown) {
    for (float scale : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        engine.world().time().timeScale = scale;
        CameraShake::shake = 1;
        // Away from rest on purpose, so that a restore would show up as well as a shake.
        cam->transform().setLocalPosition({5, 5, 5});
        for (int i = 0; i < 5; ++i) frame();
        EXPECT_EQ(CameraShake::shake, 1);
        EXPECT_EQ(at(), (Vec3{5, 5, 5})) << "not even put back at rest";
    }
}

TEST_F(ControlsShake, ItShakesItsTargetAroundTheRestTakenWhenItBecameActive) {
    Object* rig = engine.world().createObject("Rig");
    Object* lens = engine.world().createObject("Lens", rig);
    lens->transform().setLocalPosition({0, 1, 0});
    auto* other = rig->addComponent<CameraShake>();
    other->camTransform = &lens->transform();
    // The rest is read when the behaviour becomes active, so a moved camera shakes about its new place.
    rig->setActive(false);
    lens->transform().setLocalPosition({0, 3, 0});
    // The target was assigned after the component had already become active, so this second
    // activation is what reads the rest from the lens, at height 3 and not 1.
    rig->setActive(true);
    rig->transform().setLocalPosition({4, 0, 0});
    CameraShake::shake = 0.2f;
    frame();
    EXPECT_LE(Vec3::distance(lens->transform().localPosition(), {0, 3, 0}), other->shakeAmount + 1e-5f);
    EXPECT_EQ(rig->transform().localPosition(), (Vec3{4, 0, 0})) << "only the target moves";
    CameraShake::shake = 0;
    frame();
    EXPECT_EQ(lens->transform().localPosition(), (Vec3{0, 3, 0}));
}
