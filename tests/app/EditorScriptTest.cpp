// The script's editor lines: what parses, what stops the run before its first frame, the round trip of a
// recording, and lines carried out on the editor's level.
#include <gtest/gtest.h>

#include "app/AutomationScript.h"
#include "app/EditorScript.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "game/editor/EditorSession.h"

using velk::AutomationScript;
using velk::ScriptCommand;

TEST(EditorScript, MalformedEditorLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"at 1 editor\n", "script:1: expected 'editor VERB ...'"},
        {"at 1 editor jump\n", "script:1: unknown editor command 'jump'"},
        {"at 1 editor point 1\n", "script:1: editor point takes 2 numbers"},
        {"at 1 editor point 1 x\n", "script:1: editor point takes 2 numbers"},
        {"at 1 editor place Start 1\n", "script:1: editor place takes a name and 2 numbers"},
        {"at 1 editor ride 1 2\n", "script:1: editor ride takes 0 or 1 numbers"},
        {"at 1 editor param 1 moveY\n", "script:1: expected 'editor param ID KEY VALUE'"},
        {"at 1 editor name\n", "script:1: expected 'editor name TEXT'"},
        {"at 1 editor point nan 0\n", "script:1: editor point takes 2 numbers"},
    };
    for (const auto& c : cases) {
        AutomationScript s;
        std::string err;
        EXPECT_FALSE(AutomationScript::parse(c.text, s, err)) << c.text;
        EXPECT_EQ(err, c.error) << c.text;
    }
}

TEST(EditorScript, EditorLinesReadBackAsWritten) {
    const std::string text =
        "at 0.5 editor new Jungle\nat 0.5 editor name My  first level\nat 1 editor place MovingObstacle 3 "
        "4.5\n"
        "at 2 editor ride 40\n";
    AutomationScript s;
    std::string err;
    ASSERT_TRUE(AutomationScript::parse(text, s, err)) << err;
    ASSERT_EQ(s.commands.size(), 4u);
    EXPECT_EQ(s.commands[1].kind, ScriptCommand::Editor);
    EXPECT_EQ(s.commands[1].arg, "name My first level");
    AutomationScript again;
    ASSERT_TRUE(AutomationScript::parse(s.write(), again, err)) << err;
    EXPECT_EQ(again.write(), s.write());
}

TEST(EditorScript, LinesEditTheSessionsLevel) {
    engine::Application::setContentDir(std::string(VELKMOTO_SOURCE_DIR) + "/content");
    engine::World world;
    std::string err;
    for (const char* line :
         {"new Water", "point 0 0", "point 50 2", "point 20 1", "round 1", "gap 0", "place CheckPoint 30 9",
          "place Coins 10 2", "param 2 count 8", "author Ann Lee", "undo", "undo", "redo"})
        ASSERT_TRUE(velk::EditorScript::apply(line, world, err)) << line << ": " << err;
    const auto& level = game::EditorSession::current().editor().level();
    EXPECT_EQ(level.info.world, "Water");
    ASSERT_EQ(level.ground.size(), 3u);
    EXPECT_FLOAT_EQ(level.ground[1].x, 20);
    EXPECT_TRUE(level.ground[1].round);
    EXPECT_TRUE(level.ground[0].gapAfter);
    EXPECT_EQ(level.info.author, "");  // the undo took the author back; the redo put back the coin count
    EXPECT_EQ(level.item(2)->params["count"], 8);
    EXPECT_NEAR(level.item(1)->y, 1.0f + 1.0f / 3.0f, 1e-5);  // the checkpoint stands on the ground
    EXPECT_FALSE(velk::EditorScript::apply("move-point 7 1 1", world, err));
    EXPECT_EQ(err, "editor move-point: no such point");
    EXPECT_FALSE(velk::EditorScript::apply("place Teapot 1 1", world, err));
    EXPECT_FALSE(velk::EditorScript::apply("ride", world, err));  // no scene manager in this world
}
