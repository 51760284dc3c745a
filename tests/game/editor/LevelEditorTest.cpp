// The editor's edits: each kind undoes to the level as it was and redoes to the level it made, a drag is one
// edit, and snapping puts gates on the ground.
#include <gtest/gtest.h>

#include <functional>

#include "game/editor/LevelEditor.h"

namespace {

using game::EditItem;
using game::EditLevel;
using game::LevelEditor;

bool same(const EditLevel& a, const EditLevel& b) {
    return a.info == b.info && a.ground == b.ground && a.items == b.items;
}

// A level with something of everything, so every kind of edit has a target.
LevelEditor sample() {
    LevelEditor ed;
    ed.addPoint(0, 0);
    ed.addPoint(20, 0);
    ed.addPoint(30, 2);
    ed.addPoint(50, 0);
    ed.place(EditItem::kStart, 2, 0);            // id 1
    ed.place(EditItem::kMovingObstacle, 25, 4);  // id 2
    ed.place(EditItem::kCoins, 10, 1);           // id 3
    ed.endGesture();
    return ed;
}

}  // namespace

TEST(LevelEditor, EveryKindOfEditUndoesAndRedoes) {
    struct Case {
        const char* what;
        std::function<bool(LevelEditor&)> edit;
    };
    const Case cases[] = {
        {"add point", [](LevelEditor& e) { return e.addPoint(40, 1) == 3; }},
        {"move point", [](LevelEditor& e) { return e.movePoint(1, 21, 1); }},
        {"delete point", [](LevelEditor& e) { return e.deletePoint(2); }},
        {"round point", [](LevelEditor& e) { return e.setRound(2, true); }},
        {"gap", [](LevelEditor& e) { return e.setGapAfter(1, true); }},
        {"place", [](LevelEditor& e) { return e.place(EditItem::kCheckPoint, 35, 0) == 4; }},
        {"place a second start moves the first",
         [](LevelEditor& e) { return e.place(EditItem::kStart, 8, 0) == 1; }},
        {"place a prop", [](LevelEditor& e) { return e.place("Prop:JunglePalm1", 12, 0) == 4; }},
        {"move", [](LevelEditor& e) { return e.move(2, 26, 5); }},
        {"rotate", [](LevelEditor& e) { return e.rotate(2, 30); }},
        {"scale", [](LevelEditor& e) { return e.scale(2, 2, 0.5f); }},
        {"copy", [](LevelEditor& e) { return e.copy(3, 5, 0) == 4; }},
        {"delete", [](LevelEditor& e) { return e.remove(2); }},
        {"param", [](LevelEditor& e) { return e.setParam(2, "moveY", 3); }},
        {"rename",
         [](LevelEditor& e) {
             auto info = e.level().info;
             info.name = "Renamed";
             return e.setInfo(info);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelEditor ed = sample();
        const EditLevel before = ed.level();
        ASSERT_TRUE(c.edit(ed));
        const EditLevel after = ed.level();
        EXPECT_FALSE(same(before, after));
        ASSERT_TRUE(ed.undo());
        EXPECT_TRUE(same(ed.level(), before));
        ASSERT_TRUE(ed.redo());
        EXPECT_TRUE(same(ed.level(), after));
        EXPECT_FALSE(ed.redo());
    }
}

TEST(LevelEditor, UndoGoesBackThroughEveryEditAndANewEditDropsTheRedo) {
    LevelEditor ed;
    std::vector<EditLevel> states{ed.level()};
    for (int i = 0; i < 50; ++i) {
        ed.addPoint(static_cast<float>(i * 5), static_cast<float>(i % 3));
        ed.endGesture();
        states.push_back(ed.level());
    }
    for (int i = 50; i > 0; --i) {
        ASSERT_TRUE(ed.undo());
        EXPECT_TRUE(same(ed.level(), states[static_cast<size_t>(i) - 1]));
    }
    EXPECT_FALSE(ed.undo());
    ed.redo();
    ed.addPoint(3, 3);
    EXPECT_FALSE(ed.redo());
}

TEST(LevelEditor, ADragIsOneEditUntilTheGestureEnds) {
    LevelEditor ed = sample();
    const EditLevel before = ed.level();
    ed.move(2, 26, 4);
    ed.move(2, 27, 4);
    ed.move(2, 28, 4);
    ed.endGesture();
    ed.move(2, 40, 4);
    ed.undo();
    EXPECT_FLOAT_EQ(ed.level().item(2)->x, 28);
    ed.undo();
    EXPECT_TRUE(same(ed.level(), before));
    // A folded edit names a new state, so a ride that proved the level before the drag proves nothing now.
    ed.redo();
    auto s = ed.history().state();
    ed.move(2, 30, 4);
    EXPECT_NE(ed.history().state(), s);
}

TEST(LevelEditor, PointsKeepTheLineInOrderAndGatesStandOnTheGround) {
    LevelEditor ed;
    ed.addPoint(0, 0);
    ed.addPoint(20, 4);
    EXPECT_EQ(ed.addPoint(10, 1), 1);  // between the two
    ed.movePoint(1, 30, 1);            // cannot pass its right neighbour
    EXPECT_LT(ed.level().ground[1].x, 20);
    ed.grid = 0.5f;
    int cp = ed.place(EditItem::kCheckPoint, 5.1f, 9);
    const EditItem* it = ed.level().item(cp);
    EXPECT_FLOAT_EQ(it->x, 5);
    ASSERT_TRUE(ed.groundAt(5));
    EXPECT_NEAR(it->y, *ed.groundAt(5), 1e-5);
    ed.setGapAfter(0, true);
    EXPECT_FALSE(ed.groundAt(5).has_value());
    // Boxes float where they are put (a hanging sign), on the grid.
    int ob = ed.place(EditItem::kObstacle, 15.2f, 6.3f);
    EXPECT_FLOAT_EQ(ed.level().item(ob)->y, 6.5f);
    EXPECT_EQ(ed.place("Teapot", 0, 0), 0);
    EXPECT_FALSE(ed.scale(ob, 0, 1));
}
