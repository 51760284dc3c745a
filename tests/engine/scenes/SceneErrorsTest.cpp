#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scenes/SceneManager.h"
#include "tests/engine/scenes/SceneTestTypes.h"

using namespace engine;
using namespace scenetest;

namespace {

// One row of the table. The text in what becomes part of the test's name, so it must stay unique
// even after its punctuation turns into underscores. Each string in expect has to occur somewhere
// in the error, in no set order, and templates holds pairs of name and text that are written as
// template files before the load.
struct BadCase {
    const char* what;
    std::string object;  // the scene's second root object, spliced in as text
    std::vector<std::string> expect;
    std::vector<std::pair<std::string, std::string>> templates = {};
};

// The bad scene starts with a valid object, so a half-built scene would show up in the world.
std::string badScene(const std::string& object) {
    return "{\"name\": \"Bad\", \"objects\": [\n{\"name\": \"FromBadScene\", \"components\": [{\"type\": "
           "\"SceneTestProbe\"}]},\n" +
           object + "\n]}";
}

// The text goes into the component list as it stands, so it may hold several components separated
// by commas, as the row about a missing component does. The object's path is Level/Bike and its id
// lets rows refer to it as "#bike".
std::string bike(const std::string& component) {
    return R"({"name": "Level", "children": [{"name": "Bike", "id": "bike", "components": [)" + component +
           "]}]}";
}

// Opens all levels first and closes them afterwards, so even ten thousand levels need no recursion
// here. A depth of 2 gives N holding N holding Leaf.
std::string nestedChildren(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "N", "children": [)";
    s += R"({"name": "Leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

// Chain0 holds an instance of Chain1, which holds Chain2, ...
std::vector<std::pair<std::string, std::string>> templateChain(int length) {
    std::vector<std::pair<std::string, std::string>> out;
    // The last link has no child, so the chain ends and never loops. A length of 40 gives Chain0
    // to Chain39, which leaves depth as the one thing wrong with it.
    for (int i = 0; i < length; ++i) {
        const std::string name = "Chain" + std::to_string(i);
        out.emplace_back(name, i + 1 < length
                                   ? R"({"name": ")" + name + R"(", "children": [{"template": "Chain)" +
                                         std::to_string(i + 1) + R"("}]})"
                                   : R"({"name": ")" + name + R"("})");
    }
    return out;
}

const BadCase kCases[] = {
    {"template name too long for the file system",
     R"({"name": "Level", "children": [{"template": ")" + std::string(251, 'a') + R"("}]})",
     {"field 'template'", "refused Template name: a name longer than 200 bytes"}},
    {"absolute template name",
     R"({"name": "Level", "children": [{"template": "/etc/passwd"}]})",
     {"field 'template'", "refused Template name: an absolute path"}},
    {"template name climbing out of the content folder",
     R"({"name": "Level", "children": [{"template": "../scenes/Good"}]})",
     {"field 'template'", "climbs out of the content folder"}},
    {"asset name climbing out of the content folder",
     bike(R"({"type": "SceneTestProbe", "prefab": {"asset": "x/../../Gone"}})"),
     {"field 'prefab'", "climbs out of the content folder"}},
    {"children nested ten thousand deep", nestedChildren(10000), {"nested deeper than 128 levels"}},
    {"a chain of forty templates",
     R"({"name": "Level", "children": [{"template": "Chain0"}]})",
     {"object 'Level/Chain0'", "nest deeper than 32 levels"},
     templateChain(40)},
    {"number beyond the float range in a transform",
     R"({"name": "Level", "transform": {"position": [1e39, 0, 0]}})",
     {"object 'Level'", "field 'transform.position'", "beyond the range of a float"}},
    {"a scale too large to draw",
     R"({"name": "Level", "transform": {"scale": [1, 2147483648, 1]}})",
     {"object 'Level'", "field 'transform.scale'", "too large to be drawn"}},
    {"number beyond the float range in a field",
     bike(R"({"type": "SceneTestProbe", "speed": -1e39})"),
     {"field 'speed'", "beyond the range of a float"}},
    {"huge echoed value is cut",
     bike(R"({"type": "SceneTestProbe", "mode": ")" + std::string(1 << 20, 'F') + R"("})"),
     {"field 'mode'", "bytes cut]", "(one of: Idle, Run, Jump)"}},
    {"unknown component type",
     bike(R"({"type": "SceneNoSuchType"})"),
     {"scenes/Bad.json: ", "object 'Level/Bike'", "SceneNoSuchType", "unknown component type"}},
    {"unknown field",
     bike(R"({"type": "SceneTestProbe", "sped": 2})"),
     {"object 'Level/Bike'", "component SceneTestProbe", "field 'sped'", "unknown field", "speed"}},
    {"wrong field type",
     bike(R"({"type": "SceneTestProbe", "speed": "fast"})"),
     {"object 'Level/Bike'", "component SceneTestProbe", "field 'speed'", "expected a number"}},
    {"wrong type inside a list of records",
     bike(R"({"type": "SceneTestProbe", "wheels": [{}, {"radius": "big"}]})"),
     {"object 'Level/Bike'", "field 'wheels[1].radius'", "expected a number"}},
    {"unknown enumeration name",
     bike(R"({"type": "SceneTestProbe", "mode": "Fly"})"),
     {"field 'mode'", "unknown value 'Fly'", "Idle, Run, Jump"}},
    {"broken reference by path",
     bike(R"({"type": "SceneTestProbe", "target": {"ref": "Level/Nobody"}})"),
     {"object 'Level/Bike'", "component SceneTestProbe", "field 'target'", "no object at 'Level/Nobody'"}},
    {"broken reference by id",
     bike(R"({"type": "SceneTestProbe", "targets": [{"ref": "#bike"}, {"ref": "#nope"}]})"),
     {"object 'Level/Bike'", "field 'targets[1]'", "no object with id 'nope'"}},
    {"reference to a missing component",
     bike(R"({"type": "SceneTestOther"}, {"type": "SceneTestProbe", "peer": {"ref": "Level"}})"),
     {"object 'Level/Bike'", "field 'peer'", "'Level' has no component SceneTestProbe"}},
    {"reference to a component of the wrong type",
     bike(R"({"type": "SceneTestProbe", "peer": {"ref": "#bike", "component": "SceneTestOther"}})"),
     {"object 'Level/Bike'", "field 'peer'", "a SceneTestOther is not a SceneTestProbe"}},
    {"duplicate id",
     R"({"name": "Level", "id": "x", "children": [{"name": "Bike", "id": "x"}]})",
     {"object 'Level/Bike'", "field 'id'", "already used by 'Level'"}},
    {"missing template file",
     R"({"name": "Level", "children": [{"template": "SceneNoSuchTemplate", "name": "Coin"}]})",
     {"scenes/Bad.json: ", "object 'Level/Coin'", "field 'template'", "templates/SceneNoSuchTemplate.json",
      "no such file"}},
    {"missing template in an asset field",
     bike(R"({"type": "SceneTestProbe", "prefab": {"asset": "Gone"}})"),
     {"object 'Level/Bike'", "field 'prefab'", "templates/Gone.json", "no such file"}},
    {"error inside a template file",
     R"({"name": "Level", "children": [{"template": "Broken"}]})",
     {"object 'Level/Broken'", "field 'template'",
      "templates/Broken.json: object 'Broken/Inner', component SceneTestOther, field 'mass': expected a "
      "number"},
     {{"Broken",
       R"({"name": "Broken", "children": [{"name": "Inner", "components": [{"type": "SceneTestOther", "mass": true}]}]})"}}},
    {"malformed template file",
     R"({"name": "Level", "children": [{"template": "Torn"}]})",
     {"object 'Level/Torn'", "field 'template'",
      "templates/Torn.json:1:", "object 'Torn/Inner', field 'transform.position': malformed JSON"},
     {{"Torn",
       R"({"name": "Torn", "children": [{"name": "Inner", "transform": {"position": [1, 2,, 3]}}]})"}}},
    {"template that contains itself",
     R"({"name": "Level", "children": [{"template": "Loop"}]})",
     {"object 'Level/Loop'", "field 'template'", "Template 'Loop' contains itself"},
     {{"Loop", R"({"name": "Loop", "children": [{"template": "Loop", "name": "Again"}]})"}}},
    {"override of an object the template lacks",
     R"({"name": "Level", "children": [{"template": "Crate", "overrides": [{"path": "Lid", "field": "active", "value": false}]}]})",
     {"object 'Level/Crate'", "field 'overrides[0].path'", "template 'Crate' has no object 'Lid'"},
     {{"Crate", R"({"name": "Crate"})"}}},
    {"override of a field of the wrong type",
     R"({"name": "Level", "children": [{"template": "Crate", "overrides": [{"component": "SceneTestProbe", "field": "count", "value": 1.5}]}]})",
     {"object 'Level/Crate'", "component SceneTestProbe", "field 'count'", "expected a whole number"},
     {{"Crate", R"({"name": "Crate", "components": [{"type": "SceneTestProbe"}]})"}}},
    {"malformed JSON",
     R"({"name": "Level", "children": [{"name": "Bike", "components": [{"type": "SceneTestProbe", "speed": 1.5.2}]}]})",
     {"scenes/Bad.json:3:", "object 'Level/Bike'", "component SceneTestProbe", "field 'speed'",
      "malformed JSON"}},
};

class SceneErrors : public testing::TestWithParam<BadCase> {};

}  // namespace

TEST_P(SceneErrors, StopTheLoadWithOneErrorAndKeepTheOldSceneRunning) {
    const BadCase& c = GetParam();
    TempContent content;
    // Both scenes must be in the build list, because a name outside it is refused by the call
    // itself and its file would never be tried.
    content.build({"Good", "Bad"});
    content.scene(
        "Good",
        R"({"name": "Good", "objects": [{"name": "Keeper", "components": [{"type": "SceneTestProbe"}]}]})");
    content.scene("Bad", badScene(c.object));
    for (auto& [name, text] : c.templates) content.templ(name, text);

    Engine engine;
    // The manager reads the build list in its constructor, so the content is written before this
    // line.
    SceneManager scenes(engine, content.dir());
    engine.addSystem(&scenes);
    ASSERT_TRUE(scenes.loadScene("Good"));
    // A requested scene is loaded at the start of a frame, so Good exists only after this.
    engine.run(2, 1.0 / 60);
    auto* keeper = engine.world().find("Keeper")->getComponent<SceneTestProbe>();
    int updates = keeper->updates;

    // Capturing starts once Good is running, so the lines counted below come from the bad load
    // alone.
    log::Capture log;
    // True means only that the request was accepted. The faults in the scene show up in lastError
    // once the frames have run.
    ASSERT_TRUE(scenes.loadScene("Bad"));
    engine.run(3, 1.0 / 60);

    const std::string& err = scenes.lastError();
    // The row with the megabyte value would break this bound if the value were echoed whole.
    EXPECT_LT(err.size(), 2000u) << "an error line echoes too much";
    for (auto& fragment : c.expect)
        EXPECT_NE(err.find(fragment), std::string::npos) << "'" << fragment << "' in: " << err;
    // The error must be logged once, and the count by level below also rules out a second error
    // with different wording.
    EXPECT_EQ(log.count(err), 1);
    int errors = 0;
    for (auto& l : log.lines()) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);

    EXPECT_EQ(scenes.activeSceneName(), "Good");
    EXPECT_EQ(engine.world().sceneName, "Good");
    // The same pointer shows that the old object was kept, and not that Good was loaded afresh.
    EXPECT_EQ(engine.world().find("Keeper")->getComponent<SceneTestProbe>(), keeper);
    // Three frames have run since the count was taken, so three more updates mean the failed load
    // cost the old scene no frame.
    EXPECT_EQ(keeper->updates, updates + 3);
    EXPECT_EQ(engine.world().find("FromBadScene"), nullptr);
    // Keeper is the one root, so nothing from the bad scene was left behind under another name
    // either.
    EXPECT_EQ(engine.world().roots().size(), 1u);
}

// Test names may hold only letters, digits and underscores, so "malformed JSON" becomes
// malformed_JSON. The cast is needed because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Scene, SceneErrors, testing::ValuesIn(kCases), [](const auto& info) {
    std::string n;
    for (char ch : std::string(info.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});
