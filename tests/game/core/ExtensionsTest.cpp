/*
 * Checks two helpers: one maps a number from one range to another, the other finds a transform by
 * name below a starting point. The mapping cases pin down how clamping treats a falling source
 * range and what an empty one yields. The search cases run on a small tree with a repeated name
 * and an inactive branch, where the path of the result shows which object was found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "game/core/Extensions.h"

namespace game {
namespace {

// Unclamped, 0.45 lies 0.535 of the way from 0.557 to 0.357, and -2 - 0.535 * 6.39 gives -5.419.
// Clamped, the same value is below from1, so it becomes from1 and maps to -2; 0.9 is above to1 and
// maps to -8.39.
TEST(ExtensionsRemap, MapsAndClampsWithFromFirstAsTheLowerLimit) {
    const struct {
        float value, from1, to1, from2, to2;
        bool clamped;
        float expected, tolerance;
    } cases[] = {
        {0.5f, 0, 1, 20, 0, true, 10, 0},
        {2, 0, 1, 20, 0, true, 0, 0},
        {2, 0, 1, 20, 0, false, -20, 0},
        {-1, 0, 1, 20, 0, true, 20, 0},
        {0.25f, 0, 1, 20, 0, false, 15, 0},
        // A falling range: every clamped value lands on an end, from1's for values below from1.
        {0.45f, 0.5570266f, 0.3569999f, -2, -8.39f, true, -2, 0},
        {0.1f, 0.5570266f, 0.3569999f, -2, -8.39f, true, -2, 0},
        {0.9f, 0.5570266f, 0.3569999f, -2, -8.39f, true, -8.39f, 0},
        {0.45f, 0.5570266f, 0.3569999f, -2, -8.39f, false, -5.419f, 0.001f},
    };
    for (const auto& c : cases) {
        const float r = Extensions::Remap(c.value, c.from1, c.to1, c.from2, c.to2, c.clamped);
        // A tolerance of 0 demands an exact result; only the last row leaves room for rounding.
        EXPECT_NEAR(r, c.expected, c.tolerance)
            << "Remap(" << c.value << ", " << c.from1 << ", " << c.to1 << ", " << c.from2 << ", " << c.to2
            << ", " << c.clamped << ")";
    }
}

// With from1 equal to to1 the division is by zero: 0 / 0 gives NaN for the value 1, and 1 / 0
// gives infinity for the value 2. Callers must keep the two ends apart.
TEST(ExtensionsRemap, AnEmptySourceRangeGivesNoFiniteNumber) {
    EXPECT_TRUE(std::isnan(Extensions::Remap(1, 1, 1, 0, 10, false)));
    EXPECT_TRUE(std::isinf(Extensions::Remap(2, 1, 1, 0, 10, false)));
}

TEST(ExtensionsSearch, DepthFirstParentBeforeChildrenInOrder) {
    // Root
    //   A
    //     X
    //     B
    //       Target      <- the first "Target" depth first
    //   Target
    //   C (inactive)
    //     Hidden
    engine::World world;
    auto* root = world.createObject("Root");
    auto* a = world.createObject("A", root);
    world.createObject("X", a);
    auto* b = world.createObject("B", a);
    world.createObject("Target", b);
    // This one is nearer the root but comes after A, so a breadth-first search would return it and
    // fail the first case.
    world.createObject("Target", root);
    auto* c = world.createObject("C", root);
    world.createObject("Hidden", c);
    // Deactivated after Hidden is added; the search must still go through inactive objects.
    c->setActive(false);

    const struct {
        engine::Object* from;
        std::string name;
        const char* expectedPath;  // null: none
    } cases[] = {
        {root, "Target", "Root/A/B/Target"}, {root, "Root", "Root"},  {b, "B", "Root/A/B"},
        {root, "Hidden", "Root/C/Hidden"},   {a, "C", nullptr},  // siblings and parents are not searched
        {root, "target", nullptr},           {root, "Targ", nullptr},
    };
    for (const auto& k : cases) {
        engine::Transform* found = Extensions::Search(&k.from->transform(), k.name);
        if (k.expectedPath) {
            // ASSERT leaves the test here on null, because the next line dereferences the result.
            ASSERT_NE(found, nullptr) << k.name;
            EXPECT_EQ(found->object()->path(), k.expectedPath);
        } else {
            EXPECT_EQ(found, nullptr) << k.name;
        }
    }
}

}  // namespace
}  // namespace game
