// The scenery behaviours, frame by frame against their formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Noise.h"
#include "engine/core/Random.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Scalar.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiText.h"
#include "game/scenery/AutoMoveAndRotate.h"
#include "game/scenery/Gradient.h"
#include "game/scenery/MaterialRandomChanger.h"
#include "game/scenery/MeterialcolorChange.h"
#include "game/scenery/ObjectRotate.h"
#include "game/scenery/SetRandomTextureToMaterial.h"
#include "game/scenery/SkyRotate.h"
#include "game/scenery/SmoothFollow.h"
#include "game/scenery/ThrowBall.h"
#include "game/scenery/Thrower.h"
#include "game/scenery/TrignometricMovement.h"
#include "game/scenery/TrignometricScale.h"
#include "game/scenery/blinkingText.h"
#include "game/scenery/lerping.h"
#include "game/scenery/pingPongRotate.h"
#include "game/scenery/smoothRandomNoise.h"

using namespace engine;
using namespace game;

namespace {

constexpr float kDt = 0.1f;  // ten frames a second

class Scenery : public testing::Test {
  protected:
    Scenery() {
        engine.addSystem(&input);
        engine.addSystem(&physics);
        // A fixed seed repeats the same random picks on each run; the tests that collect picks
        // into sets would otherwise depend on luck.
        engine::random().seed(7);
    }
    // Runs before the members are destroyed, so the components go while input, physics and engine
    // are still there.
    ~Scenery() override { engine.world().clearScene(); }
    World& world() { return engine.world(); }
    void frames(int n = 1) { engine.run(n, kDt); }
    const Time& time() { return world().time(); }
    Object* object(const char* name = "Thing") { return world().createObject(name); }
    // A trigger gate at x = 20 with a Thrower, and its ball of mass 100 at x = 40, weightless.
    RigidBody* throwerGateAndBall() {
        Object* gate = object("Gate");
        gate->transform().setPosition({20, 0, 0});
        auto* trigger = gate->addComponent<BoxCollider>();
        trigger->setIsTrigger(true);
        // The gate reaches from x = 19 to 21, well clear of the ball at 40. With gravity off as
        // well, a change in the ball's velocity comes from the Thrower.
        trigger->setSize({2, 2, 2});
        Object* ball = object("Ball");
        ball->transform().setPosition({40, 0, 0});
        auto* body = ball->addComponent<RigidBody>();
        body->setMass(100);
        body->setUseGravity(false);
        ball->addComponent<BoxCollider>();
        gate->addComponent<Thrower>()->BallRigidBody = body;
        return body;
    }

    // Must stay first: the two systems below are constructed from its world.
    Engine engine;
    InputSystem input{engine.world()};
    PhysicsWorld physics{engine.world()};
};

// Wraps an angle to within half a turn of zero, so that 350 and -10 compare as equal. Euler angles
// read back from a transform may come in either form.
float angle(float degrees) {
    return mathf::deltaAngle(0, degrees);
}

}  // namespace

TEST_F(Scenery, TrignometricMovementSwingsEachAxisOnItsSineOrCosineOfGameTime) {
    // One run of the mover. A true flag puts that axis on a sine, a false one on a cosine.
    struct Case {
        bool sin[3];
        Vec3 distance, frequency;
        bool sinRot[3];
        Vec3 angles, angleFrequency;
    };
    // A distance of 0 keeps an axis at its start whatever its frequency, as z in the first case. A
    // cosine begins at full swing: in the third case y is 4 + 1.5 * cos(0.07), about 5.496, at t =
    // 0.1.
    const Case cases[] = {
        {{true, true, true}, {1, 2, 0}, {1, 3, 5}, {true, true, true}, {0, 0, 0}, {0, 0, 0}},
        {{false, false, true}, {0.5f, 0, 3}, {2, 1, 0.5f}, {false, true, true}, {0, 0, 20}, {0, 0, 1.5f}},
        {{true, false, false}, {0, 1.5f, 0}, {0, 0.7f, 0}, {true, true, false}, {0, 0, 30}, {0, 0, 2}},
    };
    for (const Case& c : cases) {
        world().clearScene();
        Object* o = object();
        const Vec3 start{3, 4, -2};
        // Set before the component is added, because the swing is measured from this position.
        o->transform().setPosition(start);
        auto* m = o->addComponent<TrignometricMovement>();
        m->CheckForSin_X_Move = c.sin[0], m->CheckForSin_Y_Move = c.sin[1], m->CheckForSin_Z_Move = c.sin[2];
        m->MovementDistance = c.distance, m->MovementFrequency = c.frequency;
        m->CheckForSin_X_Rotate = c.sinRot[0], m->CheckForSin_Y_Rotate = c.sinRot[1];
        m->CheckForSin_Z_Rotate = c.sinRot[2];
        m->RoationAngle = c.angles, m->RotationFrequency = c.angleFrequency;
        for (int f = 0; f < 12; ++f) {
            frames();
            // Read after the frame, which gives the time the component has just used. Kept as a
            // double so that the expected value adds little rounding of its own.
            const double t = time().time;
            auto w = [](bool s, double x) { return static_cast<float>(s ? std::sin(x) : std::cos(x)); };
            const Vec3 p = o->transform().position();
            EXPECT_NEAR(p.x, c.distance.x * w(c.sin[0], t * c.frequency.x) + start.x, 1e-4f);
            EXPECT_NEAR(p.y, c.distance.y * w(c.sin[1], t * c.frequency.y) + start.y, 1e-4f);
            EXPECT_NEAR(p.z, c.distance.z * w(c.sin[2], t * c.frequency.z) + start.z, 1e-4f);
            // The cases turn about z alone, so this one Euler angle describes the whole rotation.
            EXPECT_NEAR(angle(o->transform().eulerAngles().z),
                        angle(c.angles.z * w(c.sinRot[2], t * c.angleFrequency.z)), 1e-2f);
        }
    }
}

TEST_F(Scenery, TrignometricScalePulsesTheLocalScaleOnASineOfLevelTime) {
    Object* o = object();
    // The resting scale that the pulse is added to, so it has to be in place before the component
    // starts.
    o->transform().setLocalScale({2, 1, 0.5f});
    auto* s = o->addComponent<TrignometricScale>();
    // Speed acts as the amplitude and Frequency as radians per second: x swings between 1.5 and
    // 2.5, while y has no amplitude and ignores its frequency of 9.
    s->Speed = {0.5f, 0, 0.25f};
    s->Frequency = {3, 9, 1};
    for (int f = 0; f < 10; ++f) {
        frames();
        const double t = time().timeSinceLevelLoad;
        const Vec3 sc = o->transform().localScale();
        EXPECT_NEAR(sc.x, 0.5f * std::sin(t * 3) + 2, 1e-5f);
        EXPECT_NEAR(sc.y, 1, 1e-6f) << "no amplitude, no change";
        EXPECT_NEAR(sc.z, 0.25f * std::sin(t * 1) + 0.5f, 1e-5f);
    }
}

TEST_F(Scenery, PingPongRotateReversesAtItsTimesWithTheAngleBackToZeroAndAnEasedSpeed) {
    Object* o = object();
    auto* p = o->addComponent<pingPongRotate>();
    // The first reversal comes after x seconds, the later ones every y seconds.
    p->InvokeTime = {2, 4};
    p->rotateSpeed = 10;
    p->catchUpSpeed = 1;
    // A model of the component kept alongside it: the speed aimed for, the eased speed and the
    // angle since the last reversal.
    float speed = 10, catchUp = 0, z = 0;
    std::vector<double> reversals;
    for (int f = 0; f < 150; ++f) {
        // A reversal flips the sign of rotateSpeed, so a changed value after the frame shows that
        // one has happened.
        const float before = p->rotateSpeed;
        frames();
        // The frame's swing comes first; a reversal due runs after the frame's hooks.
        catchUp = catchUp + (speed - catchUp) * std::min(1.0f, kDt);
        // The eased speed closes a tenth of its gap per frame. Aiming for 10 it is 1 after the
        // first frame and 1.9 after the second, so the angle goes to 0.1 and then 0.29.
        z += catchUp * kDt;
        ASSERT_NEAR(angle(o->transform().localEulerAngles().z), angle(z), 1e-3f) << "frame " << f;
        if (p->rotateSpeed != before) {
            reversals.push_back(time().time);
            speed = -speed;
            // The angle restarts but the eased speed does not. At the first reversal it is near
            // 8.8 and needs about six frames to pass zero, so the swing runs on in the old
            // direction before it turns.
            z = 0;
        }
    }
    // The first after 2 s, then every 4 s (a frame's rounding either way).
    ASSERT_GE(reversals.size(), 3u);
    // Expected at 2, 6 and 10 s, all well inside the 15 s that the loop runs.
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(reversals[i], 2 + 4.0 * i, kDt + 1e-6) << "reversal " << i;
}

TEST_F(Scenery, ObjectRotateAndAutoMoveTurnAndMoveAtTheirRatesAndOnlyTheRealTimeOneGoesOnWhilePaused) {
    Object* r = object("Rotor");
    r->addComponent<ObjectRotate>()->speedVector = {0, 0, 30};
    Object* a = object("Mover");
    auto* am = a->addComponent<AutoMoveAndRotate>();
    am->moveUnitsPerSecond = {{2, 0, 0}, Space::World};
    am->rotateDegreesPerSecond = {{0, 0, 10}, Space::Self};
    Object* b = object("RealTimeMover");
    auto* bm = b->addComponent<AutoMoveAndRotate>();
    bm->moveUnitsPerSecond = {{0, 1, 0}, Space::World};
    bm->ignoreTimescale = true;
    // Ten frames make one second, so the distances and angles below equal the rates per second.
    frames(10);
    EXPECT_NEAR(angle(r->transform().eulerAngles().z), 30, 1e-3f);
    EXPECT_NEAR(a->transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(angle(a->transform().eulerAngles().z), 10, 1e-3f);
    // A baseline, so that the check below measures the paused second alone.
    const float realStart = b->transform().position().y;
    // Stops game time while the frames keep their real length of 0.1 s, and the mover that ignores
    // the time scale still gets a full second.
    world().time().timeScale = 0;
    frames(10);
    EXPECT_NEAR(a->transform().position().x, 2, 1e-4f) << "game time stopped";
    EXPECT_NEAR(b->transform().position().y - realStart, 1, 1e-3f) << "real time goes on";
    EXPECT_NEAR(angle(r->transform().eulerAngles().z), 30, 1e-3f);
}

TEST_F(Scenery, SkyRotateSetsTheRotationThenAdvancesItAndJumpsToZeroPast360) {
    auto sky = std::make_shared<MaterialAsset>();
    auto* s = object("Sky")->addComponent<SkyRotate>();
    s->skyMaterial = sky;
    s->Speed = 50;
    std::vector<float> seen;
    for (int f = 0; f < 75; ++f) {
        frames();
        // The fallback of -1 cannot be mistaken for a rotation the sky would show.
        seen.push_back(sky->material().getFloat("_Rotation", -1));
    }
    // 50 degrees a second is 5 a frame. Frame 0 shows 0 because the value is written before it is
    // advanced, and frame 72 shows 360.
    for (int i = 0; i <= 72; ++i) EXPECT_NEAR(seen[i], 5.0f * i, 1e-3f) << "frame " << i;
    // The step to 365 gives exactly 0. Wrapping by the remainder would give 5 here and put the sky
    // one frame ahead.
    EXPECT_EQ(seen[73], 0) << "360 is used once, then the sky starts again at 0";
    EXPECT_NEAR(seen[74], 5, 1e-4f);
}

TEST_F(Scenery, SmoothRandomNoiseBobsAroundTheStartHeightTimesTheFactor) {
    Object* o = object();
    o->transform().setLocalPosition({4, 1, 2});
    auto* n = o->addComponent<smoothRandomNoise>();
    n->posMultipler = 2;
    n->PerlinMultipler = 1.5f;
    for (int f = 0; f < 30; ++f) {
        frames();
        const float t = static_cast<float>(time().timeSinceLevelLoad);
        // Noise from 0 to 1 is stretched to -1 to 1 and then quartered. A noise of 0.75 gives v =
        // 0.125 and a height of (1 + 0.125) * 2 = 2.25; the limits are 1.5 and 2.5. The factor
        // scales the start height too, not just the bobbing.
        const float v = (2 * perlinNoise(0, t * 1.5f) - 1) * 0.25f;
        const Vec3 p = o->transform().localPosition();
        EXPECT_NEAR(p.y, (1 + v) * 2, 1e-5f);
        EXPECT_NEAR(p.y, 2, 0.5f + 1e-5f) << "around 2, not 1";
        EXPECT_FLOAT_EQ(p.x, 4);
        EXPECT_FLOAT_EQ(p.z, 2);
        EXPECT_FLOAT_EQ(n->perlinVal, v);
    }
}

TEST_F(Scenery, LerpingTiltsTowardsElevenDegreesWithTheHorizontalInput) {
    Object* o = object();
    auto* l = o->addComponent<lerping>();
    // Held down for the whole loop.
    input.input().pressKey(Key::D);
    float tilt = 0;
    for (int f = 0; f < 20; ++f) {
        frames();
        // At ten frames a second 10 * kDt is 1, so the tilt reaches its target within the frame.
        // With frames of 0.05 s it would close half the gap.
        tilt = tilt + (l->horizontal * 11 - tilt) * 10 * kDt;
        EXPECT_NEAR(angle(o->transform().localEulerAngles().x), tilt, 1e-3f) << "frame " << f;
    }
    // Shows that the key really drove the input; with an input of 0 the comparisons in the loop
    // would pass without a tilt.
    EXPECT_GT(l->horizontal, 0.5f);
    EXPECT_NEAR(tilt, 11 * l->horizontal, 1e-3f);
}

TEST_F(Scenery, BlinkingTextStartsAtAMultipleOf25AndShowsTheTextsWhileTheSineIsPositive) {
    std::set<float> phases;
    // Enough fresh starts to meet all four phases: with equal odds the chance of missing one is
    // about 1 in 25000.
    for (int run = 0; run < 40; ++run) {
        world().clearScene();
        Object* o = object();
        auto* text = object("Label")->addComponent<UiText>();
        auto* b = o->addComponent<blinkingText>();
        b->targettext = {text};
        frames();
        // The first frame has already advanced the counter by 0.3, which is taken off again to get
        // the starting value.
        const float phase = b->timeCounter - kDt * 3;
        phases.insert(std::round(phase));
        EXPECT_NEAR(std::fmod(phase, 25), 0, 1e-3f);
        // From each of the four starting values the sine is negative at first and turns positive
        // before the counter has grown by 1. The eight checks span growth from 0.3 to 2.4, so
        // every run sees the text both hidden and shown.
        for (int f = 0; f < 8; ++f) {
            EXPECT_EQ(text->enabled(), std::sin(b->timeCounter) > 0);
            frames();
        }
    }
    EXPECT_EQ(phases, (std::set<float>{100, 125, 150, 175}));
}

TEST_F(Scenery, RandomMaterialColourAndTexturePicksFollowTheirRanges) {
    auto mat = [](const char* name) {
        auto m = std::make_shared<MaterialAsset>();
        m->assetName = name;
        return m;
    };
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    struct Case {
        std::vector<Color> colours;
        std::set<int> picks;  // indices a material may get
    };
    // The last colour is left out of the draw unless it is the only one: three colours give index
    // 0 or 1, two give 0, and a single one gives itself.
    const Case cases[] = {{{red, green, blue}, {0, 1}}, {{red, green}, {0}}, {{red}, {0}}};
    for (const Case& c : cases) {
        world().clearScene();
        std::vector<std::shared_ptr<MaterialAsset>> mats;
        // With 30 materials, both allowed colours of the first case turn up in practice.
        for (int i = 0; i < 30; ++i) mats.push_back(mat("M"));
        auto* ch = object()->addComponent<MeterialcolorChange>();
        ch->materials = mats;
        ch->Colors = c.colours;
        frames();
        std::set<int> got;
        for (auto& m : mats) {
            const Color* tint = m->material().findColor("_TintColor");
            ASSERT_TRUE(tint);
            // Finds which colour was given by comparing red, green and blue; alpha is not
            // compared.
            for (size_t k = 0; k < c.colours.size(); ++k)
                if (tint->r == c.colours[k].r && tint->g == c.colours[k].g && tint->b == c.colours[k].b)
                    got.insert(static_cast<int>(k));
        }
        EXPECT_EQ(got, c.picks) << c.colours.size() << " colours";
    }

    // A whole-array pick for the renderer's material, and a texture pick that never takes the last.
    std::set<std::string> materials;
    std::set<const render::Texture*> textures;
    std::vector<std::shared_ptr<TextureAsset>> tex;
    for (int i = 0; i < 3; ++i)
        tex.push_back(std::make_shared<TextureAsset>(render::Texture::solid({0.1f * i, 0, 0, 1})));
    const std::vector<std::shared_ptr<MaterialAsset>> three = {mat("A"), mat("B"), mat("C")};
    for (int run = 0; run < 60; ++run) {
        world().clearScene();
        Object* o = object();
        auto* mr = o->addComponent<MeshRenderer>();
        o->addComponent<MaterialRandomChanger>()->materials = three;
        frames();
        materials.insert(mr->sharedMaterial()->assetName);
        Object* t = object("Textured");
        auto* tr = t->addComponent<MeshRenderer>();
        // Switched off before the component is added, so that its start-up waits until Tex is
        // filled. Switching it on again makes the pick at once, and the texture is read below
        // without a frame in between.
        t->setActive(false);
        auto* st = t->addComponent<SetRandomTextureToMaterial>();
        st->Tex = tex;
        t->setActive(true);
        const render::TexturePtr* got = tr->material().findTexture("_mask3");
        ASSERT_TRUE(got);
        textures.insert(got->get());
    }
    EXPECT_EQ(materials, (std::set<std::string>{"A", "B", "C"}));
    // Compared by address, so these must be the very textures from the list and not equal copies.
    EXPECT_EQ(textures, (std::set<const render::Texture*>{tex[0]->texture().get(), tex[1]->texture().get()}));
}

TEST_F(Scenery, SmoothFollowWithNoDampingKeepsItsYawAndHeightAndAimsAtTheTarget) {
    Object* target = object("Target");
    target->transform().setPosition({10, 2, 5});
    target->transform().setEulerAngles({0, 90, 0});
    Object* cam = object("ShowcaseCamera");
    cam->transform().setPosition({0, 7, 0});
    auto* f = cam->addComponent<SmoothFollow>();
    f->target = &target->transform();
    frames(3);
    const Vec3 p = cam->transform().position();
    EXPECT_NEAR(p.y, 7, 1e-4f) << "height kept";
    // Measured on the ground plane. The camera is also 5 higher than the target, so the straight
    // line between them is about 11.2.
    EXPECT_NEAR(std::hypot(p.x - 10, p.z - 5), 10, 1e-3f) << "at its distance";
    const Vec3 aim = (target->transform().position() - p).normalized();
    EXPECT_NEAR(Vec3::dot(cam->transform().forward(), aim), 1, 1e-4f);

    // 100 * 0.1 is 10, which the clamp cuts to 1, so one frame closes the whole gap. The target at
    // (10, 2, 5) faces +x, and ten units behind it is x = 0, z = 5.
    f->rotationDamping = f->heightDamping = 100;  // clamped to 1: at once
    frames();
    EXPECT_NEAR(cam->transform().position().y, 7, 1e-4f) << "height follows the target's plus height";
    EXPECT_NEAR(cam->transform().position().x, 0, 1e-3f) << "behind the target along its forward (+x)";
    EXPECT_NEAR(cam->transform().position().z, 5, 1e-3f);
}

// Uses no engine or fixture, since the recolouring is a calculation on the values passed in.
TEST(SceneryGradient, RecoloursFromBottomToTopByHeight) {
    Gradient g;
    g.topColor = {1, 1, 1, 1};
    g.bottomColor = {0, 0, 0, 0.5f};
    // The heights run from 0 to 2, and each is taken as a share of that range. 0.5 is a quarter of
    // the way up: red is 0.25 and alpha 0.5 + 0.25 * 0.5 = 0.625. The values need not be sorted,
    // as the top one here is second.
    const auto c = g.recolour({0.5f, 2, 0, 1.5f});
    ASSERT_EQ(c.size(), 4u);
    EXPECT_FLOAT_EQ(c[0].r, 0.25f);
    EXPECT_FLOAT_EQ(c[0].a, 0.625f);
    EXPECT_FLOAT_EQ(c[1].g, 1);
    EXPECT_FLOAT_EQ(c[2].b, 0);
    EXPECT_FLOAT_EQ(c[3].r, 0.75f);
    // No heights means no lowest or highest to measure from, and the result is simply empty.
    EXPECT_TRUE(g.recolour({}).empty());
    // A grey that must vanish: the gradient replaces the colours and does not tint them.
    std::vector<Color> quad(4, Color{0.3f, 0.3f, 0.3f, 1});
    g.modifyVertexColors(quad);
    EXPECT_FLOAT_EQ(quad[0].r, 0) << "bottom-left";
    EXPECT_FLOAT_EQ(quad[1].r, 1) << "top-left";
    EXPECT_FLOAT_EQ(quad[2].r, 1) << "top-right";
    EXPECT_FLOAT_EQ(quad[3].r, 0) << "bottom-right";
}

TEST_F(Scenery, ThrowBallHoldsTheBallUntilThrownAndThrowerKnocksItWhenThePlayerEnters) {
    Object* ball = object("Ball");
    ball->transform().setPosition({0, 5, 0});
    auto* body = ball->addComponent<RigidBody>();
    body->setMass(10);
    ball->addComponent<BoxCollider>();
    Object* thrower = object("Thrower");
    auto* tb = thrower->addComponent<ThrowBall>();
    tb->Ball = body;
    tb->Force = 500;
    frames(3);
    // While it is kinematic, gravity does not move the ball.
    EXPECT_TRUE(body->isKinematic());
    input.input().pressKey(Key::T);
    frames(1);
    input.input().releaseKey(Key::T);
    EXPECT_FALSE(body->isKinematic());
    frames(3);
    EXPECT_LT(body->velocity().z, -0.5f) << "thrown backwards along the thrower's forward (+z)";
    // 49 frames after the throw, 4.9 s have passed and the thrower still exists; the three frames
    // after that go beyond 5 s.
    frames(46);
    EXPECT_FALSE(thrower->isDestroyed());
    frames(3);
    bool left = false;
    // Looked up by name in the world, because the thrower pointer may no longer be valid once the
    // object is gone.
    for (auto& o : world().objects()) left = left || (!o->isDestroyed() && o->name() == "Thrower");
    EXPECT_FALSE(left) << "gone 5 s later";

    // The trigger: a player gives the ball an impulse of 1500 along -z, anyone else nothing.
    RigidBody* b2 = throwerGateAndBall();
    Object* passer = object("Passer");
    // Built like the rider below except for the tag, so a difference in the ball's motion is down
    // to the tag.
    passer->setTag("Untagged");
    passer->transform().setPosition({20, 0, 0});
    passer->addComponent<RigidBody>()->setUseGravity(false);
    passer->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    frames(2);
    EXPECT_NEAR(b2->velocity().z, 0, 1e-4f);
    Object* rider = object("Rider");
    rider->setTag("Player");
    rider->transform().setPosition({20, 0, 0});
    rider->addComponent<RigidBody>()->setUseGravity(false);
    rider->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
    frames(2);
    EXPECT_NEAR(b2->velocity().z, -15, 1e-3f) << "1500 on a body of 100";
}

// Shaped as the bike is: a body on the tagged root, its colliders on untagged children.
TEST_F(Scenery, ThrowerKnocksTheBallOncePerEntryOfTheBikeAndNeverForAnotherBody) {
    RigidBody* ballBody = throwerGateAndBall();

    // Makes a body whose tag sits on the root while the colliders sit on its children. A collider
    // entering the gate is itself untagged, so the player has to be recognised through the body it
    // belongs to.
    auto body = [&](const char* name, const char* tag, Vec3 at) {
        Object* root = object(name);
        root->setTag(tag);
        root->transform().setPosition(at);
        auto* rb = root->addComponent<RigidBody>();
        rb->setUseGravity(false);
        // At 0.4 wide the parts cover -0.5 to -0.1 and 0.1 to 0.5 around the root: apart from each
        // other and both within the gate.
        for (float dx : {-0.3f, 0.3f}) {  // a frame and a nose, both inside the gate at once
            Object* part = object("Part");
            part->transform().setParent(&root->transform());
            // Set after parenting, so that it is an offset from the root.
            part->transform().setLocalPosition({dx, 0, 0});
            part->addComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
        }
        return rb;
    };
    body("Boulder", "Untagged", {20, 0, 0});
    frames(2);
    EXPECT_NEAR(ballBody->velocity().z, 0, 1e-4f) << "another body is no player";

    RigidBody* bike = body("Bike", "Player", {20, 0, 0});
    frames(2);
    // A knock for each collider would give -30 here.
    EXPECT_NEAR(ballBody->velocity().z, -15, 1e-3f) << "1500 on a body of 100, once for both colliders";
    // Clear of both the gate and the ball. The two frames spent there let the bike count as having
    // left, so that its return is a new entry.
    bike->setPosition({60, 10, 0});
    frames(2);
    bike->setPosition({20, 0, 0});
    frames(2);
    // The second knock adds to the first, as nothing has slowed the ball in between: -15 - 15 =
    // -30.
    EXPECT_NEAR(ballBody->velocity().z, -30, 1e-3f) << "riding in again knocks it again";
}
