// The player's level folder: names that cannot leave it, a saved level listed with its medals, a draft
// marked with its reason, and a file that does not load listed greyed with the reason instead of stopping
// anything.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/platform/Application.h"
#include "game/editor/CustomLevels.h"
#include "game/editor/EditorSession.h"

namespace {

namespace fs = std::filesystem;

class CustomLevelsTest : public testing::Test {
  protected:
    void SetUp() override {
        save = fs::path(testing::TempDir()) / ("velk-levels-" + std::to_string(getpid()));
        fs::remove_all(save);
        fs::create_directories(save);
        engine::Application::setSaveDir(save.string());
        engine::Application::setContentDir(std::string(VELKMOTO_SOURCE_DIR) + "/content");
    }
    void TearDown() override { fs::remove_all(save); }
    fs::path save;
};

const game::CustomLevel* named(const std::vector<game::CustomLevel>& all, const std::string& stem) {
    for (const auto& l : all)
        if (l.file.stem() == stem) return &l;
    return nullptr;
}

}  // namespace

TEST(CustomLevelNames, ALevelNameBecomesAPlainFileName) {
    struct Case {
        const char* name;
        const char* file;
    } cases[] = {
        {"Gap Test", "Gap-Test"},
        {"../../etc/passwd", "etc-passwd"},
        {"/abs/path", "abs-path"},
        {"", "level"},
        {"***", "level"},
        {"Ünïcode  ride!", "n-code-ride"},
        {"a very long name that goes on and on past the limit of forty",
         "a-very-long-name-that-goes-on-and-on-pas"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::CustomLevels::fileNameFor(c.name), c.file) << c.name;
    EXPECT_NE(game::CustomLevels::stemProblem("a.b"), "");
    EXPECT_EQ(game::CustomLevels::stemProblem("My-level_2"), "");
}

TEST_F(CustomLevelsTest, SavedLevelsAreListedWithDraftsAndBrokenFilesMarked) {
    auto& session = game::EditorSession::current();
    std::string error;
    ASSERT_TRUE(session.newLevel("Jungle", error)) << error;
    auto& ed = session.editor();
    ed.addPoint(-10, 0);
    ed.addPoint(100, 0);
    ed.place(game::EditItem::kStart, 0, 0);
    auto info = ed.level().info;
    info.name = "No Finish";
    ed.setInfo(info);
    ASSERT_FALSE(session.save(nullptr, error).empty()) << error;

    ed.place(game::EditItem::kFinish, 90, 0);
    info.name = "Unridden";
    ed.setInfo(info);
    ASSERT_FALSE(session.save(nullptr, error).empty()) << error;

    session.recordFinish(12.3f);
    info.name = "Proven";
    ed.setInfo(info);  // an edit after the ride: the proof no longer holds
    EXPECT_EQ(session.draftReason(), "finish never reached");
    session.recordFinish(12.3f);
    ASSERT_FALSE(session.save(nullptr, error).empty()) << error;

    std::ofstream(save / "levels" / "Broken.json") << "{\"name\": \"Broken\", \"objects\": [{\"name\": 3}]}";
    std::ofstream(save / "levels" / "bad name.json") << "{}";
    std::ofstream(save / "levels" / "notes.txt") << "not a level";

    auto all = game::CustomLevels::list();
    ASSERT_EQ(all.size(), 5u);
    const auto* noFinish = named(all, "No-Finish");
    ASSERT_TRUE(noFinish);
    EXPECT_TRUE(noFinish->loads);
    EXPECT_TRUE(noFinish->draft);
    EXPECT_EQ(noFinish->draftReason, "no finish");
    EXPECT_EQ(named(all, "Unridden")->draftReason, "finish never reached");
    const auto* proven = named(all, "Proven");
    ASSERT_TRUE(proven && proven->loads);
    EXPECT_FALSE(proven->draft);
    EXPECT_EQ(proven->sceneName, "My_Proven");
    EXPECT_EQ(proven->world, "Jungle");
    ASSERT_TRUE(proven->medals);
    EXPECT_FLOAT_EQ(proven->medals->gold, 12.5f);
    EXPECT_FLOAT_EQ(proven->medals->silver, 16.0f);
    EXPECT_FLOAT_EQ(proven->medals->bronze, 20.0f);
    const auto* broken = named(all, "Broken");
    ASSERT_TRUE(broken);
    EXPECT_FALSE(broken->loads);
    EXPECT_NE(broken->problem.find("name"), std::string::npos) << broken->problem;
    EXPECT_FALSE(named(all, "bad name")->loads);
    // Nothing half-written is left beside them.
    for (const auto& e : fs::directory_iterator(save / "levels"))
        EXPECT_EQ(e.path().string().find(".tmp"), std::string::npos) << e.path();
}

TEST(CustomLevelMedals, TheAuthorsBestSetsTheTable) {
    struct Case {
        float best, gold, silver, bronze;
    } cases[] = {{12.3f, 12.5f, 16.0f, 20.0f}, {30.0f, 30.0f, 37.5f, 48.0f}, {0.2f, 0.5f, 1.0f, 1.5f}};
    for (const auto& c : cases) {
        auto t = game::Medals::fromBestFinish(c.best);
        EXPECT_FLOAT_EQ(t.gold, c.gold) << c.best;
        EXPECT_FLOAT_EQ(t.silver, c.silver) << c.best;
        EXPECT_FLOAT_EQ(t.bronze, c.bronze) << c.best;
    }
}
