/*
 * Checks the shared helpers for delayed callbacks, random picks, shuffling and random points in a
 * box. The delay tests run a routine on a behaviour in a live engine, since both the clock and the
 * owner's state decide whether it fires. The random tests fix the seed so that runs repeat, then
 * draw often enough to show which results can occur.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/VelkHelper.h"

namespace game {
namespace {

class VelkHelperDelay : public testing::Test {
  protected:
    // Makes a new object on each call. A routine started on it belongs to it and ends when it goes
    // inactive.
    engine::Behaviour* owner() {
        return engine.world().createObject("GameController")->addComponent<engine::Behaviour>();
    }
    engine::Engine engine;
    int calls = 0;
};

TEST_F(VelkHelperDelay, StartedWhilePausedFiresOnlyAfterOneSecondOfUnpausedTime) {
    engine.world().time().timeScale = 0;
    owner()->startRoutine(VelkHelper::waitThenCallback(1, [&] { ++calls; }));
    engine.run(300, 1 / 60.);
    EXPECT_EQ(calls, 0) << "five paused seconds do not count";
    engine.world().time().timeScale = 1;
    // 59 frames are about 0.983 seconds, just short of the delay; the single frame after them
    // completes the second.
    engine.run(59, 1 / 60.);
    EXPECT_EQ(calls, 0);
    engine.frame(1 / 60.);
    EXPECT_EQ(calls, 1);
    engine.run(120, 1 / 60.);
    EXPECT_EQ(calls, 1) << "calls back once";
}

TEST_F(VelkHelperDelay, DroppedWithoutCallingBackWhenTheOwnerGoesInactive) {
    auto* b = owner();
    b->startRoutine(VelkHelper::waitThenCallback(1, [&] { ++calls; }));
    engine.run(30, 1 / 60.);
    // Switching off and on again half a second in must end the routine for good. The two seconds
    // that follow would be ample for it to fire if it had only been suspended.
    b->object()->setActive(false);
    b->object()->setActive(true);
    engine.run(120, 1 / 60.);
    EXPECT_EQ(calls, 0);
}

TEST(VelkHelperPick, NeverPicksTheLastEntry) {
    engine::random().seed(7);
    for (int n : {1, 2, 3, 5}) {
        std::vector<int> entries(n);
        // Each entry holds its own index, so a picked value can be used directly as the index of
        // its counter.
        for (int i = 0; i < n; ++i) entries[i] = i;
        std::vector<int> seenArray(n), seenList(n);
        for (int k = 0; k < 400; ++k) {
            ++seenArray[VelkHelper::GetOneFromArray(entries)];
            ++seenList[VelkHelper::GetOneFromList(entries)];
        }
        for (int i = 0; i < n; ++i) {
            // For five entries, 0 to 3 can be picked and 4 cannot. With a single entry n - 1 is 0,
            // and the max keeps that entry reachable.
            const bool reachable = i < std::max(1, n - 1);
            EXPECT_EQ(seenArray[i] > 0, reachable) << "entry " << i << " of " << n;
            EXPECT_EQ(seenList[i] > 0, reachable) << "entry " << i << " of " << n;
        }
    }
}

TEST(VelkHelperShuffle, EveryOrderIsReachedAndNothingIsLost) {
    engine::random().seed(11);
    std::map<std::vector<int>, int> orders;
    for (int k = 0; k < 12000; ++k) {
        std::vector<int> v = {1, 2, 3};
        VelkHelper::randomizeList(v);
        ++orders[v];
    }
    // Three elements have six orders, so 12000 shuffles should give about 2000 of each. The 160
    // allowed either way is roughly four standard deviations, and a count of 1778 falls outside
    // it.
    ASSERT_EQ(orders.size(), 6u);
    for (auto& [order, count] : orders) {
        EXPECT_TRUE(std::is_permutation(order.begin(), order.end(), std::vector<int>{1, 2, 3}.begin()));
        // 2000 expected; a shuffle drawing j over the whole list instead would give some orders 1778.
        EXPECT_NEAR(count, 2000, 160);
    }
    // An empty list has nothing to swap and must come back empty.
    std::vector<int> empty;
    VelkHelper::randomizeList(empty);
    EXPECT_TRUE(empty.empty());
}

// The size 2, 2, 2 times the box's own scale 2, 1, 1 gives 4, 2, 2. Around the centre 0, 1, 0 that
// is x from -2 to 2, y from 0 to 2 and z from -1 to 1. In the second case only the move by 10
// changes the box, to x from 8 to 12.
TEST(VelkHelperBox, PointsFillTheAxisAlignedBoxOfTheBoxsOwnScale) {
    const struct {
        const char* what;
        engine::Vec3 position, parentScale, euler;
        engine::Vec3 lo, hi;
    } cases[] = {
        {"at the origin", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {-2, 0, -1}, {2, 2, 1}},
        {"moved; the parent's scale and the rotation do not count",
         {10, 0, 0},
         {3, 3, 3},
         {0, 45, 0},
         {8, 0, -1},
         {12, 2, 1}},
    };
    engine::random().seed(3);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::World world;
        auto* parent = world.createObject("Spawner");
        parent->transform().setLocalScale(c.parentScale);
        auto* box = world.createObject("Area", parent);
        box->transform().setLocalScale({2, 1, 1});
        box->transform().setLocalEulerAngles(c.euler);
        box->transform().setPosition(c.position);
        auto* collider = box->addComponent<engine::BoxCollider>();
        collider->setCenter({0, 1, 0});
        collider->setSize({2, 2, 2});
        // Starts beyond the range of the cases, so the first point replaces both limits on every
        // axis.
        engine::Vec3 mn{1e9f, 1e9f, 1e9f}, mx{-1e9f, -1e9f, -1e9f};
        for (int k = 0; k < 2000; ++k) {
            engine::Vec3 p = VelkHelper::GetRandomPointInBoxCollider(*collider);
            for (int a = 0; a < 3; ++a) {
                mn[a] = std::min(mn[a], p[a]);
                mx[a] = std::max(mx[a], p[a]);
            }
        }
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(mn[a], c.lo[a]) << "axis " << a;
            EXPECT_LE(mx[a], c.hi[a]) << "axis " << a;
            // The draws reach close to both faces, so the box is neither shrunk nor shifted.
            EXPECT_LT(mn[a], c.lo[a] + 0.05f * (c.hi[a] - c.lo[a])) << "axis " << a;
            // The margin is 5 percent of the width: on x, 0.2 of 4, so the largest draw must pass
            // 1.8 in the first case. With 2000 evenly spread draws a miss is practically
            // impossible.
            EXPECT_GT(mx[a], c.hi[a] - 0.05f * (c.hi[a] - c.lo[a])) << "axis " << a;
        }
    }
}

}  // namespace
}  // namespace game
