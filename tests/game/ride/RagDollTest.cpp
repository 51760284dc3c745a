// The ragdoll's pose copier and the freeze-and-release of its bodies, on the real physics.
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "game/ride/RagDollDataCopier.h"
#include "game/ride/RagDollEnabler.h"
#include "tests/game/ride/RideFixture.h"

using namespace engine;
using game::RagDollDataCopier;
using game::RagDollEnabler;
using ride_test::RideFixture;

namespace {

// Compares world poses. A quaternion and its negative describe the same rotation, so the dot
// product may come out as 1 or -1, and its absolute value is checked. That dot is the cosine of
// half the angle between the two, so 1e-5 still passes a difference of about half a degree.
void expectSamePose(const Transform& a, const Transform& b) {
    EXPECT_NEAR(Vec3::distance(a.position(), b.position()), 0, 1e-5);
    EXPECT_NEAR(std::fabs(Quat::dot(a.rotation(), b.rotation())), 1, 1e-5);
}

class RagDollCopy : public RideFixture {
  protected:
    // An animated rider (hips with a head) and a ragdoll (torso with a head) in unrelated poses; the copier
    // sits on its own object.
    void SetUp() override {
        World& w = world();
        Object* rider = w.createObject("Rider");
        rider->transform().setPosition({2, 0, 0});
        rider->transform().setEulerAngles({0, 90, 0});
        hips = &w.createObject("Hips", rider)->transform();
        hips->setLocalPosition({0, 0.8f, -0.1f});
        hips->setLocalEulerAngles({15, 0, 5});
        head = &w.createObject("Head", hips->object())->transform();
        head->setLocalPosition({0, 0.55f, 0.05f});
        head->setLocalEulerAngles({-20, 10, 0});
        Object* ragdoll = w.createObject("Ragdoll");
        ragdoll->transform().setPosition({-4, 3, 0});
        torso = &w.createObject("Torso", ragdoll)->transform();
        torso->setLocalEulerAngles({0, 0, 80});
        ragdollHead = &w.createObject("Head", torso->object())->transform();
        ragdollHead->setLocalPosition({0.5f, 0, 0});
        holder = w.createObject("Copier");
        // The copier's hooks wait for endConstruction, so they find bodyParts already filled.
        w.beginConstruction();
        copier = holder->addComponent<RagDollDataCopier>();
        // Parent before child: the torso is placed first, then the head that hangs from it.
        copier->bodyParts = {{hips, torso}, {head, ragdollHead}};
        w.endConstruction(holder);
    }
    Transform *hips = nullptr, *head = nullptr, *torso = nullptr, *ragdollHead = nullptr;
    Object* holder = nullptr;
    RagDollDataCopier* copier = nullptr;
};

}  // namespace

TEST_F(RagDollCopy, TheFirstFrameCopiesEveryBoneOntoItsPairInListOrder) {
    steps(1);
    expectSamePose(*torso, *hips);
    expectSamePose(*ragdollHead, *head);
}

TEST_F(RagDollCopy, ParentsGetNoSpecialCareSoAChildListedFirstIsMovedOffByItsParent) {
    steps(1);
    // Turns the rider's head along with the hips, so both ragdoll bones are now out of date.
    hips->setLocalEulerAngles({40, 0, 0});
    copier->bodyParts = {{head, ragdollHead}, {hips, torso}};
    // The head is placed first, then the torso turns by about 25 degrees under it. On an arm of
    // about 0.55 that swings the head away by roughly 0.24, far more than the 0.01 asked for.
    copier->SetToPose();
    expectSamePose(*torso, *hips);
    EXPECT_GT(Vec3::distance(ragdollHead->position(), head->position()), 0.01f)
        << "the head was placed, then its parent moved it";
}

TEST_F(RagDollCopy, ARespawnCopiesOnlyWhileTheCopiersObjectIsActive) {
    steps(1);
    // Moves the hips by about 0.36, so a torso left behind is clearly more than 0.1 away. No step
    // runs from here on: a copy seen below was made by the event itself.
    hips->setLocalPosition({0, 0.6f, 0.2f});
    holder->setActive(false);
    game::VelkEvents::OnPlayerRespawn.raise();
    EXPECT_GT(Vec3::distance(torso->position(), hips->position()), 0.1f) << "not heard while inactive";
    holder->setActive(true);
    game::VelkEvents::OnPlayerRespawn.raise();
    expectSamePose(*torso, *hips);
    expectSamePose(*ragdollHead, *head);
}

TEST_F(RagDollCopy, AnEmptyListDoesNothingAndAPairWithAMissingBoneIsSkipped) {
    steps(1);
    // Compared exactly, without a tolerance, because nothing may write to the torso at all.
    const Vec3 torsoAt = torso->position();
    hips->setLocalPosition({0, 0.6f, 0.2f});
    copier->bodyParts.clear();
    copier->SetToPose();
    EXPECT_EQ(torso->position(), torsoAt);

    log::Capture logs;
    // The hips have no partner here. The capture is opened before the copy so that it holds the
    // message about this pair.
    copier->bodyParts = {{hips, {}}, {head, ragdollHead}};
    copier->SetToPose();
    EXPECT_EQ(torso->position(), torsoAt);
    expectSamePose(*ragdollHead, *head);  // the other pairs are still copied
    EXPECT_TRUE(logs.contains("missing bone"));
}

TEST_F(RideFixture, TheRagdollEnablerHoldsItsBodiesStillForThreeSecondsThenLetsThemFallThroughEverything) {
    ground();
    World& w = world();
    w.beginConstruction();
    Object* ragdoll = w.createObject("Ragdoll");
    ragdoll->transform().setPosition({0, 2, 0});
    std::vector<RigidBody*> bodies;
    // Cubes of 0.3 set 0.5 apart, so the two bones do not overlap.
    for (float x : {0.0f, 0.5f}) {
        Object* bone = box("Bone", {x, 2, 0}, {0.3f, 0.3f, 0.3f}, ragdoll);
        bodies.push_back(bone->addComponent<RigidBody>());
        bodies.back()->setMass(5);
    }
    ragdoll->addComponent<RagDollEnabler>();
    w.endConstruction(ragdoll);
    for (RigidBody* b : bodies) {
        // Checked before a single step has run: the freeze is already in place when
        // endConstruction returns.
        EXPECT_FALSE(b->detectCollisions());
        EXPECT_EQ(b->constraints(), RigidbodyConstraints::FreezeAll);
    }

    // Frozen: neither gravity nor a push moves them, however long the push goes on.
    for (int i = 0; i < 149; ++i) {
        // 500 on a mass of 5 is an acceleration of 100, so a body that was not frozen would be
        // gone at once. The 149 steps end one short of three seconds.
        bodies[0]->addForce({0, 500, 0});
        steps(1);
    }
    EXPECT_EQ(bodies[0]->position(), (Vec3{0, 2, 0}));
    EXPECT_EQ(bodies[1]->position(), (Vec3{0.5f, 2, 0}));

    steps(2);  // three seconds: released
    for (RigidBody* b : bodies) {
        EXPECT_EQ(b->constraints(), RigidbodyConstraints::None);
        EXPECT_FALSE(b->detectCollisions()) << "they still touch nothing";
    }
    seconds(1);
    // A bone stopped by the ground would rest with its centre near 0.15.
    for (RigidBody* b : bodies) EXPECT_LT(b->position().y, -1) << "through the ground";
}
