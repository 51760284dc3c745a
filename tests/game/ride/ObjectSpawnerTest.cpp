// The object spawner and the cyclic pool, on templates read from files like a level's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scenes/Template.h"
#include "game/ride/ObjectCreatorOnScene.h"
#include "game/ride/PoolManager.h"

using namespace engine;
using game::Generationtype;
using game::ObjectCreatorOnScene;
using game::ReferencePoint;

namespace {

namespace fs = std::filesystem;

// Tests run on templates loaded from real files: the constructor writes six small JSON pieces,
// each with an End child 3 along x and 1 up, and the destructor empties the scene while the asset
// context and engine are still alive.
class Spawner : public testing::Test {
  protected:
    // A folder per test: ctest runs the tests of this suite side by side.
    Spawner()
        : dir(fs::path(testing::TempDir()) /
              ("velk-spawner-" + std::to_string(getpid()) + "-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()))),
          assets(dir) {
        fs::create_directories(dir / "templates");
        for (int i = 0; i < 6; ++i) {
            std::ofstream(dir / "templates" / ("Piece" + std::to_string(i) + ".json"))
                << R"({"name": "Piece)" << i
                << R"(", "children": [{"name": "End", "transform": {"position": [3, 1, 0]}}]})";
        }
        // A fixed seed makes the random draws repeat from run to run.
        engine::random().seed(11);
    }
    ~Spawner() override { engine.world().clearScene(); }

    World& world() { return engine.world(); }
    std::shared_ptr<Template> piece(int i) {
        std::string error;
        auto t = Template::load(assets, "Piece" + std::to_string(i));
        EXPECT_TRUE(t) << error;
        return t;
    }
    // The player, and a spawner on a child of the cursor, its first frame not run yet.
    ObjectCreatorOnScene* spawner(int templates, Generationtype gen, ReferencePoint rule) {
        player = world().createObject("Bike");
        player->setTag("Player");
        cursorObj = world().createObject("Cursor");
        Object* s = world().createObject("Crates", cursorObj);
        // Kept inactive while the fields are filled in, so that the activation below finds the
        // finished settings.
        s->setActive(false);
        auto* c = s->addComponent<ObjectCreatorOnScene>();
        for (int i = 0; i < templates; ++i) c->EasyObjects.push_back(piece(i));
        c->SelectedGenType = gen;
        c->currentSelection = rule;
        // No automatic start: in these tests copies come from a direct CreateObject call or from
        // the player's movement.
        c->CanStartCreatingObjectsAtStart = false;
        c->DistanceToCreate = 5;
        c->DistanceToStopCreating = 1000;
        c->OffsetPosition_X = 2;
        s->setActive(true);
        return c;
    }
    void frames(int n, float dt = 0.02f) { engine.run(n, dt); }
    Object* named(const std::string& name) {
        // Matches the current name: a recycled copy is renamed, so its old name no longer finds
        // it. Destroyed objects still in the list are passed over.
        for (auto& o : world().objects())
            if (!o->isDestroyed() && o->name() == name) return o.get();
        return nullptr;
    }

    fs::path dir;
    AssetLoadContext assets;
    Engine engine;
    Object* player = nullptr;
    Object* cursorObj = nullptr;
};

}  // namespace

TEST_F(Spawner, APoolOfSixTemplatesCopiesFiveThenRecyclesTheCopiesOldestFirstInAChain) {
    ObjectCreatorOnScene* c = spawner(6, Generationtype::poolBased, ReferencePoint::lastObjectPostion);
    frames(1);
    std::vector<Object*> made;
    // Eight creations go three past the five copies, enough to see the recycling order.
    for (int i = 0; i < 8; ++i) {
        c->CreateObject();
        // Looked up right after the creation, since recycling renames the copy: Crates_1 becomes
        // Crates_6 on the sixth call.
        made.push_back(named("Crates_" + std::to_string(i + 1)));
        ASSERT_TRUE(made.back()) << "creation " << i + 1 << " is named after the spawner and the count";
        EXPECT_FLOAT_EQ(made.back()->transform().position().x, 2.0f * (i + 1)) << "a chain with a fixed step";
    }
    std::set<Object*> distinct(made.begin(), made.begin() + 5);
    EXPECT_EQ(distinct.size(), 5u) << "five copies: the last template of the list is not copied";
    EXPECT_EQ(c->poolList.size(), 5u);
    // The sixth took the first copy (renamed since), the seventh the second.
    EXPECT_EQ(made[5], made[0]);
    EXPECT_EQ(made[6], made[1]);
    EXPECT_EQ(made[7], made[2]);
    EXPECT_FLOAT_EQ(cursorObj->transform().position().x, 16);
}

TEST_F(Spawner, NewCopiesEveryTimeDropTheOldestToADelayedDestructionPastTheLimit) {
    ObjectCreatorOnScene* c =
        spawner(6, Generationtype::NewObjectEveryTime, ReferencePoint::lastObjectPostion);
    frames(1);
    for (int i = 0; i < 3; ++i) c->CreateObject();
    Object* first = named("Crates_1");
    ASSERT_TRUE(first);
    EXPECT_EQ(c->DestroyList.size(), 3u);
    c->CreateObject();
    // The fourth copy takes the list past its limit of three, so the oldest leaves from the front.
    EXPECT_EQ(c->DestroyList.size(), 3u);
    EXPECT_NE(c->DestroyList.front().get(), first);
    // The handle turns false once its object is destroyed; a raw pointer could not be tested for
    // that.
    Handle<Object> watch = first;
    frames(195);  // 3.9 s
    EXPECT_TRUE(watch) << "still there before the delay";
    // 195 frames of 0.02 s are 3.9 s; ten more make 4.1 s, just past the 4 s delay.
    frames(10);
    EXPECT_FALSE(watch) << "destroyed 4 s after it dropped out";
}

TEST_F(Spawner, FromThePlayerEachCreationMakesThreeCopies90ApartAndSkipsCloseOnes100AlongZ) {
    ObjectCreatorOnScene* c = spawner(6, Generationtype::NewObjectEveryTime, ReferencePoint::FromPlayer);
    // High enough that all six copies stay in DestroyList, which the checks index directly.
    c->DestroyCountLimit = 100;
    c->OffsetPosition_X = 0;
    c->OffsetPosition_Z = 20;
    frames(1);
    player->transform().setPosition({7, 3, 0});
    c->CreateObject();  // z 20: more than 10 past the last (0)
    c->CreateObject();  // z 20 again: too close, moved to 120
    ASSERT_EQ(c->DestroyList.size(), 6u);
    // The second creation asks for z 20 again; 20 - 20 = 0 is not more than 10, so 100 is added
    // and its three copies land at 120.
    const float zs[] = {20, 20, 20, 120, 120, 120};
    // The player's x of 7, then 7 + 90 = 97 and 7 - 90 = -83, in order of creation.
    const float xs[] = {7, 97, -83, 7, 97, -83};
    for (size_t i = 0; i < 6; ++i) {
        Vec3 p = c->DestroyList[i]->transform().position();
        EXPECT_FLOAT_EQ(p.x, xs[i]) << "copy " << i;
        // The player stands at y 3, but its height is not taken over.
        EXPECT_FLOAT_EQ(p.y, 0) << "copy " << i;
        EXPECT_FLOAT_EQ(p.z, zs[i]) << "copy " << i;
    }
    EXPECT_EQ(c->DestroyList[5]->name(), "Crates_2") << "the third copy carries the name";
}

TEST_F(Spawner, PiecesJoinEndToEndAndMovingTheOwnerCreatesOnlyAtFullSpeedTime) {
    ObjectCreatorOnScene* c = spawner(6, Generationtype::poolBased, ReferencePoint::EndObjectPosition);
    // The height is random by up to 0.5 either way, so the checks below read the joint from the
    // piece itself and only bound its y.
    c->RandomizeLastValueForY_negative = -0.5f;
    c->RandomizeLastValueForY_positive = 0.5f;
    frames(1);
    c->CreateObject();
    Object* a = named("Crates_1");
    ASSERT_TRUE(a);
    const Vec3 end = a->transform().find("End")->position();
    // The cursor now stands on the piece's End, where the next piece is to join.
    EXPECT_EQ(cursorObj->transform().position(), end);
    EXPECT_GE(a->transform().position().y, -0.5f);
    EXPECT_LE(a->transform().position().y, 0.5f);

    // Owner movement: one creation each time it has covered the distance; none in slow motion.
    const int before = c->CreatedObjCount;
    // 6 is past the DistanceToCreate of 5, so one creation is due.
    player->transform().setPosition({6, 0, 0});
    frames(1);
    EXPECT_EQ(c->CreatedObjCount, before + 1);
    world().time().timeScale = 0.5f;
    player->transform().setPosition({12, 0, 0});
    frames(2);
    EXPECT_EQ(c->CreatedObjCount, before + 1) << "nothing while slowed";
    world().time().timeScale = 1;
    // The player stands still here, so a creation now could only come from distance saved up
    // during the slow frames.
    frames(2);
    EXPECT_EQ(c->CreatedObjCount, before + 1) << "the distance covered meanwhile is not made up";
}

TEST_F(Spawner, AMissingOwnerIsLoggedAndTheSwitchBringsTheHardTemplatesWithTheEasyOnes) {
    {
        log::Capture log;
        // No object has the Player tag yet, so the spawner finds no owner.
        Object* s = world().createObject("Lonely");
        auto* c = s->addComponent<ObjectCreatorOnScene>();
        c->ObjectName = "Lonely";
        c->EasyObjects = {piece(0), piece(1)};
        c->CreateObjectsOnStartCount = 3;
        frames(2);
        // The message and ObjectName are joined without a space.
        EXPECT_TRUE(log.contains("UNABLE TO FIND PLAYER FOR OBJECT CREATORLonely"));
        EXPECT_TRUE(log.contains("more than five entries"));
        EXPECT_EQ(c->CreatedObjCount, 0) << "idle without an owner";
        world().clearScene();
    }
    log::Capture log;
    ObjectCreatorOnScene* c = spawner(2, Generationtype::poolBased, ReferencePoint::lastObjectPostion);
    c->SwitchObjectTime = 1;
    c->HardObjects = {piece(4), piece(5)};
    // Each activation starts the wait again, with the time it now has.
    c->object()->setActive(false);
    c->object()->setActive(true);
    frames(1);
    EXPECT_EQ(c->allObjects().size(), 2u);
    // 55 frames are 1.1 s, past the switch time of 1 s.
    frames(55);
    EXPECT_TRUE(log.contains("Switched to Hard objects"));
    EXPECT_EQ(c->allObjects().size(), 4u);
    // Compares addresses: the easy templates are moved into HardObjects, 2 + 2 = 4, rather than
    // both lists being merged into a third.
    EXPECT_EQ(&c->allObjects(), &c->HardObjects) << "the hard list itself";
    EXPECT_TRUE(c->EasyObjects.empty());
}

TEST_F(Spawner, PoolManagerOfThreeMakesTwoCopiesThenHandsThemOutInTurn) {
    Object* o = world().createObject("Bullets");
    auto* pool = o->addComponent<game::PoolManager>();
    // One more than the copies made, as with the spawner's template list: 3 gives 2.
    pool->NoOfObjectsToBeCreated = 3;
    pool->Template = piece(0);
    pool->NameToAppend = "Bullet";
    frames(1);
    std::vector<Object*> got;
    // Five requests on two copies hand out the first, second, first, second and first.
    for (int i = 0; i < 5; ++i) got.push_back(pool->GetBulletObject());
    for (Object* g : got) {
        ASSERT_TRUE(g);
        EXPECT_EQ(g->name(), "Bullet");
        EXPECT_TRUE(g->activeSelf());
        EXPECT_EQ(g->transform().parent(), &o->transform());
    }
    EXPECT_NE(got[0], got[1]);
    EXPECT_EQ(got[2], got[0]);
    EXPECT_EQ(got[3], got[1]);
    EXPECT_EQ(got[4], got[0]);
    EXPECT_EQ(pool->AllObjects.size(), 2u);
}
