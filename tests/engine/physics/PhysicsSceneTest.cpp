#include <cmath>

#include "engine/core/Asset.h"
#include "engine/math/Scalar.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scenes/SceneBuilder.h"
#include "engine/scenes/SceneParser.h"
#include "tests/engine/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::bodyOf;

namespace {

// Every physics component with its fields as a content file writes them: a post welded to the world
// with an arm hanging from it, a cart on one wheel, and a trigger zone.
const char* kRig = R"({
  "name": "Rig",
  "children": [
    {"name": "Post", "transform": {"position": [0, 3, 0]},
     "components": [
       {"type": "RigidBody", "mass": 3, "drag": 0.5, "angularDrag": 0.2, "useGravity": true,
        "centerOfMass": [0, 0.1, 0], "constraints": ["FreezePositionZ"]},
       {"type": "SphereCollider", "center": [0, 0.05, 0], "radius": 0.25, "friction": 0.3, "bounciness": 0.1},
       {"type": "FixedJoint"}],
     "children": [
       {"name": "Arm", "transform": {"position": [0.6, 0, 0]},
        "components": [
          {"type": "RigidBody", "mass": 1, "isKinematic": false, "detectCollisions": true},
          {"type": "CapsuleCollider", "radius": 0.1, "height": 0.8, "direction": "X"},
          {"type": "CharacterJoint", "connectedBody": {"ref": "Rig/Post", "component": "RigidBody"},
           "anchor": [-0.4, 0, 0], "axis": [1, 0, 0], "swingAxis": [0, 1, 0], "lowTwistLimit": -30,
           "highTwistLimit": 60, "swing1Limit": 25, "swing2Limit": 35, "enableCollision": false}]}]},
    {"name": "Cart", "transform": {"position": [5, 1, 0]},
     "components": [{"type": "RigidBody", "mass": 50, "constraints": ["FreezeRotation", "FreezePositionX", "FreezePositionZ"]},
                    {"type": "BoxCollider", "size": [0.5, 0.2, 0.5]}],
     "children": [
       {"name": "Wheel", "components": [
         {"type": "WheelCollider", "center": [0, -0.1, 0], "radius": 0.35, "suspensionDistance": 0.4,
          "suspensionSpring": {"spring": 15000, "damper": 1500, "targetPosition": 0.25}, "mass": 8,
          "wheelDampingRate": 0.5, "motorTorque": 0, "brakeTorque": 10, "steerAngle": 0,
          "forwardFriction": {"extremumSlip": 0.3, "extremumValue": 1.2, "asymptoteSlip": 0.9,
                              "asymptoteValue": 0.7, "stiffness": 1.5},
          "sidewaysFriction": {"stiffness": 2}}]}]},
    {"name": "Zone", "transform": {"position": [-5, 1, 0]},
     "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}]}
  ]
})";

class PhysicsScene : public physics_test::PhysicsFixture {
  protected:
    Object* load(const char* text) {
        SceneDesc desc = SceneParser::parseTemplate(text, "Rig.json");
        AssetLoadContext assets(".");
        SceneBuilder builder(desc, assets);
        builder.prepare();
        return builder.build(world()).front();
    }
};

}  // namespace

TEST_F(PhysicsScene, ContentFilesConfigureBodiesCollidersJointsAndWheels) {
    ground(0);
    Object* rig = load(kRig);
    Object* post = world().find("Rig/Post");
    Object* arm = world().find("Rig/Post/Arm");
    Object* cart = world().find("Rig/Cart");
    ASSERT_TRUE(rig && post && arm && cart);

    RigidBody* pb = bodyOf(post);
    EXPECT_EQ(pb->mass(), 3);
    EXPECT_EQ(pb->drag(), 0.5f);
    EXPECT_EQ(pb->angularDrag(), 0.2f);
    EXPECT_EQ(pb->centerOfMass(), Vec3(0, 0.1f, 0));
    EXPECT_EQ(pb->constraints(), RigidbodyConstraints::FreezePositionZ);
    auto* sphere = post->getComponent<SphereCollider>();
    EXPECT_EQ(sphere->radius(), 0.25f);
    EXPECT_EQ(sphere->friction(), 0.3f);
    EXPECT_EQ(sphere->bounciness(), 0.1f);
    auto* capsule = arm->getComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->direction(), CapsuleDirection::X);
    auto* joint = arm->getComponent<CharacterJoint>();
    EXPECT_EQ(joint->connectedBody.get(), pb);
    EXPECT_EQ(joint->anchor, Vec3(-0.4f, 0, 0));
    EXPECT_EQ(joint->lowTwistLimit, -30);
    EXPECT_EQ(joint->highTwistLimit, 60);
    EXPECT_EQ(joint->swing1Limit, 25);
    EXPECT_EQ(joint->swing2Limit, 35);
    auto* wheel = cart->transform().children().front()->object()->getComponent<WheelCollider>();
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->center, Vec3(0, -0.1f, 0));
    EXPECT_EQ(wheel->suspensionSpring.spring, 15000);
    EXPECT_EQ(wheel->suspensionSpring.targetPosition, 0.25f);
    EXPECT_EQ(wheel->wheelDampingRate, 0.5f);
    EXPECT_EQ(wheel->brakeTorque, 10);
    EXPECT_EQ(wheel->forwardFriction.asymptoteValue, 0.7f);
    EXPECT_EQ(wheel->forwardFriction.stiffness, 1.5f);
    EXPECT_EQ(wheel->sidewaysFriction.stiffness, 2);
    EXPECT_EQ(wheel->sidewaysFriction.extremumSlip, 0.2f);  // unset: the sideways curve's own default

    steps(100);
    // The weld holds the post; the arm hangs from its end against the post, drooping to the swing limit
    // about the third axis (z).
    EXPECT_TRUE(post->getComponent<FixedJoint>()->isBuilt());
    ASSERT_TRUE(joint->isBuilt());
    EXPECT_NEAR(post->transform().position().y, 3, 0.01);
    EXPECT_LT(Vec3::distance(arm->transform().transformPoint(joint->anchor), {0.2f, 3, 0}), 0.02f);
    Vec3 along = arm->transform().right();
    EXPECT_NEAR(std::atan2(-along.y, along.x) * mathf::Rad2Deg, 35, 3);
    // The shapes have the sizes the file gives: a ray down finds the top of each.
    RaycastHit hit;
    ASSERT_TRUE(physics->raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object(), post);
    EXPECT_NEAR(hit.point.y, 3 + 0.05f + 0.25f, 0.01);
    ASSERT_TRUE(physics->raycast({0.5f, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.object(), arm);
    // The cart rests on its wheel at the file's target position: a quarter of the travel down.
    EXPECT_TRUE(wheel->isGrounded());
    EXPECT_NEAR(cart->transform().position().y, 0.35f + 0.25f * 0.4f + 0.1f, 5e-3);
    // The zone is a trigger: a ray meets it only when asked for triggers.
    EXPECT_FALSE(physics->raycast({-5, 10, 0}, {0, -1, 0}, 9.5f, hit));
    ASSERT_TRUE(physics->raycast({-5, 10, 0}, {0, -1, 0}, 9.5f, hit, PhysicsLayer::All));
    EXPECT_NEAR(hit.point.y, 2, 1e-3);
}
