// The edited level as a scene: ground stretches split at gaps, rounded corners, gates numbered along the
// course, a moving obstacle's motion, a ride from a checkpoint, and a built-in level read back for editing.
#include <gtest/gtest.h>

#include <fstream>

#include "game/editor/LevelCompiler.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/LevelImporter.h"

namespace {

using game::EditItem;
using json = nlohmann::json;

const json* root(const json& scene, const std::string& name) {
    for (const auto& o : scene["objects"])
        if (o["name"] == name) return &o;
    return nullptr;
}

game::LevelEditor gapLevel() {
    game::LevelEditor ed;
    for (auto [x, y] : {std::pair{-20.f, 0.f}, {60.f, 0.f}, {63.f, 0.f}, {120.f, 2.f}, {200.f, 0.f}})
        ed.addPoint(x, y);
    ed.setGapAfter(1, true);
    ed.setRound(3, true);
    ed.place(EditItem::kStart, 0, 0);
    ed.place(EditItem::kCheckPoint, 150, 0);
    ed.place(EditItem::kCheckPoint, 90, 0);
    int mo = ed.place(EditItem::kMovingObstacle, 130, 6);
    ed.setParam(mo, "moveY", 2);
    ed.place(EditItem::kFinish, 190, 0);
    return ed;
}

}  // namespace

TEST(LevelCompiler, GroundSplitsAtGapsAndRoundsItsCorners) {
    auto ed = gapLevel();
    auto lines = game::LevelCompiler::stretches(ed.level().ground);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 2u);
    // The rounded corner at (120, 2) becomes an arc that stays below the corner.
    EXPECT_GT(lines[1].size(), 4u);
    for (auto [x, y] : lines[1]) EXPECT_LT(y, 2.0f - 1e-4f) << x;

    json scene = game::LevelCompiler::compile(
        ed.level(), game::WorldLook::fromScene({{"objects", json::array()}}), "My_Gap");
    const json* course = root(scene, "Course");
    ASSERT_TRUE(course);
    ASSERT_EQ((*course)["children"].size(), 2u);
    const json& second = (*course)["children"][1];
    EXPECT_EQ(second["transform"]["position"][0], 63.0);
    EXPECT_EQ(second["components"][0]["type"], "ProfileCollider");
    EXPECT_EQ(second["components"][0]["points"][0], json({0.0, 0.0}));
    EXPECT_TRUE(root(scene, "FallZoneBelow"));
}

TEST(LevelCompiler, GatesAreNumberedAlongTheCourseAndARideCanStartAtOne) {
    auto ed = gapLevel();
    auto look = game::WorldLook::fromScene({{"objects", json::array()}});
    json scene = game::LevelCompiler::compile(ed.level(), look, "My_Gap");
    const json& gates = (*root(scene, "CheckPoints"))["children"];
    ASSERT_EQ(gates.size(), 2u);
    EXPECT_EQ(gates[0]["name"], "CheckPoint1");
    EXPECT_EQ(gates[0]["transform"]["position"][0], 90.0);
    EXPECT_EQ(gates[0]["children"][0]["name"], "CP1Spawn");
    EXPECT_EQ((*root(scene, "StartPoint"))["transform"]["position"][0], 0.0);
    json fromSecond = game::LevelCompiler::compile(ed.level(), look, "My_Gap", 1);
    EXPECT_EQ((*root(fromSecond, "StartPoint"))["transform"]["position"][0], 150.0);

    const json& items = (*root(scene, "Items"))["children"];
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]["tag"], "Obstacle");
    bool moves = false;
    for (const auto& c : items[0]["components"])
        if (c["type"] == "TrignometricMovement") moves = c["MovementDistance"][1] == 2.0;
    EXPECT_TRUE(moves);
    // The model rides along, so the saved file opens as it was drawn.
    game::EditLevel back;
    game::WorldLook lookBack;
    std::string error;
    ASSERT_TRUE(game::LevelImporter::open(scene, "My_Gap", back, lookBack, error)) << error;
    EXPECT_EQ(back.ground, ed.level().ground);
    ASSERT_EQ(back.items.size(), ed.level().items.size());
    for (size_t i = 0; i < back.items.size(); ++i) {
        EXPECT_EQ(back.items[i].kind, ed.level().items[i].kind);
        EXPECT_EQ(back.items[i].params, ed.level().items[i].params);
    }
}

TEST(LevelCompiler, ABuiltInLevelOpensWithItsGroundGatesAndObjects) {
    std::ifstream in(std::string(VELKMOTO_SOURCE_DIR) + "/content/scenes/AirportLevel1.json");
    json scene = json::parse(in);
    game::EditLevel level;
    game::WorldLook look;
    std::string error;
    ASSERT_TRUE(game::LevelImporter::open(scene, "AirportLevel1", level, look, error)) << error;
    EXPECT_EQ(level.info.world, "Airport");
    EXPECT_GT(level.ground.size(), 20u);
    EXPECT_EQ(level.count(EditItem::kStart), 1);
    EXPECT_EQ(level.count(EditItem::kFinish), 1);
    EXPECT_EQ(level.count(EditItem::kCheckPoint), 2);
    EXPECT_GE(level.count(EditItem::kFallZone), 1);
    EXPECT_GE(level.count(EditItem::kObject), 1);  // the ramp, the cart, the coins
    // Compiled again, it has as many ground stretches as the level had.
    json again = game::LevelCompiler::compile(level, look, "My_copy");
    int grounds = 0, before = 0;
    for (const auto& c : (*root(again, "Course"))["children"])
        grounds += c["name"].get<std::string>().rfind("Ground", 0) == 0;
    for (const auto& c : (*root(scene, "Course"))["children"])
        before += c["components"][0]["type"] == "ProfileCollider";
    EXPECT_EQ(grounds, before);
    EXPECT_TRUE(root(again, "Scenery"));  // the look stays
}
