// A coin is picked up once, by the player's bike only (its colliders sit on untagged children of the tagged
// body), pops the HUD's counter and plays its sound, and the dump counts it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "game/pickups/CoinPickup.h"
#include "tests/game/uikit/UiKitFixture.h"

using namespace engine;
using namespace game;

namespace {

class CoinPickups : public testing::Test {
  protected:
    // The ear writes the events it hears into heard, as text in the order they were raised, so a
    // test can compare sound and counter in one list.
    CoinPickups() {
        engine.addSystem(&physics);
        ear = world().createObject("Ear")->addComponent<uikit_test::HubEar>();
        ear->heard = &heard;
    }
    // Clears the scene while physics and heard still exist. Members are destroyed only after this
    // body, and the colliders and the ear would otherwise outlive what they use.
    ~CoinPickups() override { world().clearScene(); }
    World& world() { return engine.world(); }

    CoinPickup* coin(float x) {
        Object* o = world().createObject("Coin");
        o->transform().setPosition({x, 0, 0});
        auto* c = o->addComponent<BoxCollider>();
        // A trigger reports the overlap without stopping the rider, so one flight can reach
        // several coins.
        c->setIsTrigger(true);
        c->setSize({1, 1.4f, 3});
        return o->addComponent<CoinPickup>();
    }
    // A body flying along +x through the coins, its collider on a child as on the bike.
    Object* rider(const std::string& tag, float speed) {
        // The tag and the body sit on the root and the collider on an untagged child, so a coin
        // that looked only at the collider's own object would never see the player.
        Object* o = world().createObject("Rider");
        o->setTag(tag);
        o->transform().setPosition({-3, 0, 0});
        auto* body = o->addComponent<RigidBody>();
        // Without gravity the rider stays at y 0, the height of the coins.
        body->setUseGravity(false);
        Object* frame = world().createObject("Frame");
        frame->transform().setParent(&o->transform(), false);
        frame->addComponent<BoxCollider>()->setSize({1.2f, 0.5f, 0.4f});
        frame->transform().setLocalPosition({0, 0, 0});
        // At speed 10, sixty frames of 1/60 s carry it from x -3 to about 7, past coins at 0 and
        // 4.
        body->setVelocity({speed, 0, 0});
        return o;
    }
    // Needs at least one coin in the world, since fillDump adds no "coins" entry without one.
    int collected() {
        DumpJson dump = DumpJson::object();
        CoinPickup::fillDump(dump, world());
        return dump["coins"]["collected"];
    }

    Engine engine;
    PhysicsWorld physics{engine.world()};
    std::vector<std::string> heard;
    uikit_test::HubEar* ear = nullptr;
};

}  // namespace

TEST_F(CoinPickups, ThePlayerPicksEachCoinUpOnceAndOthersPassThrough) {
    CoinPickup* a = coin(0);
    CoinPickup* b = coin(4);
    rider("Untagged", 10);
    engine.run(60, 1.0 / 60);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(collected(), 0);
    EXPECT_TRUE(a->object()->activeSelf() && b->object()->activeSelf());

    // The untagged rider is already beyond both coins, so what is heard from here on comes from
    // this one.
    rider("Player", 10);
    engine.run(60, 1.0 / 60);
    EXPECT_TRUE(a->collected && b->collected);
    EXPECT_FALSE(a->object()->activeSelf()) << "a picked coin is gone";
    EXPECT_EQ(heard, (std::vector<std::string>{"VelkTweenCall atomPunch", "PlaySingleShotSound Coin",
                                               "VelkTweenCall atomPunch", "PlaySingleShotSound Coin"}));
    DumpJson dump = DumpJson::object();
    CoinPickup::fillDump(dump, world());
    // The total still counts the picked coins, although their objects are inactive by now.
    EXPECT_EQ(dump["coins"], (DumpJson{{"collected", 2}, {"total", 2}}));
}

TEST_F(CoinPickups, ALevelWithoutCoinsDumpsNoCoinEntry) {
    DumpJson dump = DumpJson::object();
    CoinPickup::fillDump(dump, world());
    EXPECT_FALSE(dump.contains("coins"));
}
