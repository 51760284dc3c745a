/*
 * Loads scenes and templates from JSON text, inspects the objects that result, and writes them
 * back out to compare. The fixture stores a wheel template, a bike template built from two wheels
 * and a scene that uses both, so a value can come from any of three layers. Tests load with
 * loadSceneNow and can look at the world straight away without running a frame. The order of hooks
 * is read from an event list that lives outside the fixture and is cleared before each of its
 * tests. The last test leaves the fixture aside and loads each scene listed in the project's own
 * content folder.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneWriter.h"
#include "tests/engine/scenes/SceneTestTypes.h"

using namespace engine;
using namespace scenetest;

namespace {

// A wheel template with a hub; its root refers into itself.
const char* kWheel = R"({
  "name": "Wheel",
  "components": [{"type": "SceneTestProbe", "speed": 1, "target": {"ref": "Wheel/Hub"}}],
  "children": [{"name": "Hub", "components": [{"type": "SceneTestOther", "mass": 2}]}]
})";

// A bike template holding two wheel instances, with references from its root into both.
const char* kBike = R"({
  "name": "Bike",
  "tag": "Player",
  "components": [{"type": "SceneTestProbe",
                  "target": {"ref": "Bike/FrontWheel/Hub"},
                  "peer": {"ref": "Bike/RearWheel"},
                  "targets": [{"ref": "Bike/FrontWheel"}, {"ref": "Bike/RearWheel"}]}],
  "children": [
    {"template": "Wheel", "name": "FrontWheel", "transform": {"position": [1, 0, 0]}},
    {"template": "Wheel", "name": "RearWheel", "transform": {"position": [-1, 0, 0]},
     "overrides": [{"component": "SceneTestProbe", "field": "speed", "value": 3}]}
  ]
})";

// Every field kind, references by path and by id, component references, two siblings of the same
// name, an inactive object, a disabled component and template instances with overrides.
const char* kRich = R"({
  "name": "Rich",
  "objects": [
    {"name": "Level", "tag": "Respawn", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
     "components": [{"type": "SceneTestProbe",
       "flag": true, "count": -7, "speed": 2, "label": "hello", "size": [3, 4], "offset": [1.5, -2, 0.25],
       "turn": [0, 90, 0], "tint": [1, 0.5, 0.25], "mode": "Jump",
       "target": {"ref": "Level/Twin"}, "peer": {"ref": "#second", "component": "SceneTestProbe"},
       "anchor": {"ref": "Level/Hidden"}, "prefab": {"asset": "Bike"}, "numbers": [1, 2, 3],
       "targets": [{"ref": "#second"}, null, {"ref": "Garage/Bike2/Front/Hub"}],
       "wheel": {"radius": 0.5, "hub": {"ref": "Level"}},
       "wheels": [{"radius": 0.4, "offset": [0, 1, 0]}, {"hub": {"ref": "#second"}}]}],
     "children": [
       {"name": "Twin", "components": [{"type": "SceneTestProbe", "label": "first twin"}]},
       {"name": "Twin", "id": "second", "components": [{"type": "SceneTestProbe", "label": "second twin", "mode": 1}]},
       {"name": "Hidden", "active": false,
        "components": [{"type": "SceneTestOther", "enabled": false, "mass": 9}, {"type": "SceneTestProbe"}]}
     ]},
    {"name": "Garage", "children": [
      {"template": "Bike", "name": "Bike1", "transform": {"position": [10, 0, 0]}},
      {"template": "Bike", "name": "Bike2", "tag": "Untagged",
       "overrides": [
         {"path": "FrontWheel", "component": "SceneTestProbe", "field": "speed", "value": 5},
         {"path": "FrontWheel", "field": "name", "value": "Front"},
         {"path": "FrontWheel", "component": "SceneTestProbe", "field": "label", "value": "front"},
         {"path": "RearWheel/Hub", "field": "active", "value": false},
         {"component": "SceneTestProbe", "field": "target", "value": {"ref": "Level"}}]},
      {"template": "Wheel", "name": "Spare", "active": false}
    ]}
  ]
})";

// Members are destroyed in reverse order, so the manager goes before the engine it was given, and
// the content folder goes last.
class SceneFile : public testing::Test {
  protected:
    // The files come first because the manager reads the build list when it is constructed. "Copy"
    // is listed without a file here, so a test that loads it has to write it beforehand.
    void SetUp() override {
        content.templ("Wheel", kWheel);
        content.templ("Bike", kBike);
        content.scene("Rich", kRich);
        content.build({"Rich", "Copy"});
        events().clear();
        scenes = std::make_unique<SceneManager>(engine, content.dir());
        engine.addSystem(scenes.get());
    }
    // Finds a component by the path of its object. A path that finds nothing records a failure and
    // returns null without ending the test. Since world().find does not return inactive objects,
    // those have to be reached through their parent's children.
    template <class T = SceneTestProbe>
    T* get(const std::string& path) {
        Object* o = engine.world().find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<T>() : nullptr;
    }
    TempContent content;
    Engine engine;
    std::unique_ptr<SceneManager> scenes;
};

}  // namespace

TEST_F(SceneFile, FieldsReferencesAndHooks) {
    ASSERT_TRUE(scenes->loadSceneNow("Rich")) << scenes->lastError();
    auto* p = get("Level");
    ASSERT_NE(p, nullptr);
    Transform& t = p->transform();
    EXPECT_EQ(p->object()->tag(), "Respawn");
    EXPECT_EQ(t.localPosition(), Vec3(1, 2, 3));
    // The angle is worked back from a rotation, which rounds, hence the tolerance.
    EXPECT_NEAR(t.localEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(t.localScale(), Vec3(2, 2, 2));
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_EQ(p->speed, 2);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->size, Vec2(3, 4));
    EXPECT_EQ(p->offset, Vec3(1.5f, -2, 0.25f));
    EXPECT_NEAR(p->turn.eulerAngles().y, 90, 1e-3);
    // The scene gives three numbers for the tint, and the missing alpha becomes 1.
    EXPECT_EQ(p->tint, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(p->mode, SceneTestMode::Jump);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(p->wheel.radius, 0.5f);
    EXPECT_EQ(p->wheel.hub.get(), p->object());
    ASSERT_EQ(p->wheels.size(), 2u);
    EXPECT_EQ(p->wheels[0].offset, Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(p->wheels[1].radius, 0.3f);  // unset record fields keep their defaults

    // Paths take the first of two same-named siblings; the id names the second.
    auto& kids = p->transform().children();
    Object* first = kids[0]->object();
    Object* second = kids[1]->object();
    EXPECT_EQ(p->target.get(), first);
    ASSERT_TRUE(p->peer);
    EXPECT_EQ(p->peer->label, "second twin");
    // This twin's mode is written as the number 1 and not as a name; counting Idle as 0, that is
    // Run.
    EXPECT_EQ(p->peer->mode, SceneTestMode::Run);
    EXPECT_EQ(p->wheels[1].hub.get(), second);
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].get(), second);
    // A null entry stays in the list as an empty reference, so the entries after it keep their
    // indexes.
    EXPECT_FALSE(p->targets[1]);
    // The scene's path uses "Front", a name the wheel gets only from an override, so references
    // must be resolved after overrides are applied.
    EXPECT_EQ(p->targets[2].get(), engine.world().find("Garage/Bike2/Front/Hub"));
    // A reference may point at an inactive object, and a field for a transform takes the transform
    // of the object named.
    EXPECT_EQ(p->anchor.get(), &kids[2]->object()->transform());
    ASSERT_TRUE(p->prefab);
    EXPECT_EQ(p->prefab->root()->name(), "Bike");

    // Taken from the child list because a search by path would skip this inactive object.
    Object* hidden = kids[2]->object();
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_FALSE(hidden->getComponent<SceneTestOther>()->enabled());
    EXPECT_EQ(hidden->getComponent<SceneTestOther>()->mass, 9);

    // Fields and references were set before the first hook; hooks ran top-down.
    EXPECT_TRUE(p->targetAtCreate);
    // Gives the index of the first matching event, or the size of the list if there is none. The
    // check on the hidden object uses that second result to show that its create hook never ran.
    auto at = [&](const std::string& e) {
        return std::find(events().begin(), events().end(), e) - events().begin();
    };
    EXPECT_LT(at("create:Level"), at("enable:Level"));
    EXPECT_LT(at("enable:Level"), at("create:Level/Twin"));
    EXPECT_LT(at("create:Level/Twin"), at("create:Garage/Bike1"));
    EXPECT_EQ(at("create:Level/Hidden"), static_cast<long>(events().size()));  // inactive: no hooks
    EXPECT_EQ(engine.world().sceneName, "Rich");
}

TEST_F(SceneFile, TemplateInstancesGetTheirOverridesAndReferencesIntoTheirOwnCopy) {
    ASSERT_TRUE(scenes->loadSceneNow("Rich")) << scenes->lastError();
    Object* bike1 = engine.world().find("Garage/Bike1");
    Object* bike2 = engine.world().find("Garage/Bike2");
    ASSERT_TRUE(bike1 && bike2);
    EXPECT_EQ(bike1->tag(), "Player");
    // The bike template says "Player", and the tag given on the instance replaces it.
    EXPECT_EQ(bike2->tag(), "Untagged");
    EXPECT_EQ(bike1->transform().localPosition(), Vec3(10, 0, 0));

    auto* b1 = bike1->getComponent<SceneTestProbe>();
    auto* b2 = bike2->getComponent<SceneTestProbe>();
    // References inside each copy point into that copy, through nested templates too.
    EXPECT_EQ(b1->target.get(), engine.world().find("Garage/Bike1/FrontWheel/Hub"));
    // The template wrote this path as "Bike/RearWheel". It still resolves although the instance is
    // called Bike1, and it does not stray into Bike2, which has a wheel of the same name.
    EXPECT_EQ(b1->peer.get(), get("Garage/Bike1/RearWheel"));
    ASSERT_EQ(b1->targets.size(), 2u);
    EXPECT_EQ(b1->targets[0].get(), engine.world().find("Garage/Bike1/FrontWheel"));
    EXPECT_EQ(b2->peer.get(), get("Garage/Bike2/RearWheel"));
    // The wheel's file calls this target "Wheel/Hub". The root has been renamed twice since, to
    // FrontWheel by the bike and to Front by the scene, and the reference still finds its own hub.
    EXPECT_EQ(get("Garage/Bike2/Front")->target.get(), engine.world().find("Garage/Bike2/Front/Hub"));

    // Overrides: per instance, on the root and on children, and the template's own value elsewhere.
    EXPECT_EQ(b2->target.get(), engine.world().find("Level"));
    // Speed shows which layer wins: the wheel's file says 1, the bike sets 3 on its rear wheel,
    // and the scene sets 5 on the front wheel of Bike2 alone.
    EXPECT_EQ(get("Garage/Bike1/FrontWheel")->speed, 1);
    EXPECT_EQ(get("Garage/Bike2/Front")->speed, 5);
    EXPECT_EQ(get("Garage/Bike2/Front")->labelAtCreate, "front");  // set before its hooks
    EXPECT_EQ(get("Garage/Bike1/RearWheel")->speed, 3);            // the Bike template's own override
    // The scene switched off this one hub, and a search does not return inactive objects. The same
    // hub under Bike1 is still found, so the override stayed within its instance.
    EXPECT_EQ(engine.world().find("Garage/Bike2/RearWheel/Hub"), nullptr);
    EXPECT_NE(engine.world().find("Garage/Bike1/RearWheel/Hub"), nullptr);
    EXPECT_EQ(engine.world().find("Garage/Spare"), nullptr);

    // The template itself is untouched, and copying it by code gives references into the new copy.
    auto bike = scenes->loadTemplate("Bike");
    ASSERT_TRUE(bike);
    // The wheel is found under its old name and with speed 1, although the scene changed both on
    // Bike2.
    EXPECT_EQ(bike->root()->transform().find("FrontWheel")->object()->getComponent<SceneTestProbe>()->speed,
              1);
    Object* copy = engine.world().instantiate(*bike->root());
    EXPECT_EQ(copy->getComponent<SceneTestProbe>()->target.get(),
              copy->transform().find("FrontWheel/Hub")->object());
}

TEST_F(SceneFile, InstanceActivatedByTheSceneRunsItsHooksAfterItsOverrides) {
    // The wheel template is stored inactive; the scene switches the instance on and overrides a field.
    content.templ("Wheel",
                  R"({"name": "Wheel", "active": false, "components": [{"type": "SceneTestProbe"}]})");
    content.scene("Copy", R"({"name": "Copy", "objects": [{"template": "Wheel", "active": true,
        "overrides": [{"component": "SceneTestProbe", "field": "label", "value": "on"}]}]})");
    ASSERT_TRUE(scenes->loadSceneNow("Copy")) << scenes->lastError();
    auto* p = get("Wheel");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->labelAtCreate, "on");
    // Exactly one create event means the hook did not run early, while the instance was still
    // being put together, nor a second time when it was switched on.
    EXPECT_EQ(std::count(events().begin(), events().end(), "create:Wheel"), 1);
}

TEST_F(SceneFile, LoadWriteLoadGivesTheSameScene) {
    ASSERT_TRUE(scenes->loadSceneNow("Rich")) << scenes->lastError();
    // The world is written under the name "Copy" although it came from Rich, so that both written
    // forms carry the same scene name and can be compared whole.
    auto first = SceneWriter::writeScene(engine.world(), "Copy");
    std::string err;
    ASSERT_TRUE(SceneWriter::save(first, content.dir() / "scenes" / "Copy.json", err)) << err;
    ASSERT_TRUE(scenes->loadSceneNow("Copy")) << scenes->lastError();
    auto second = SceneWriter::writeScene(engine.world(), "Copy");
    // Both sides come from the writer, because the hand-written text could differ in layout and
    // still describe the same scene.
    EXPECT_EQ(first.dump(2), second.dump(2));

    // The written file kept what paths alone cannot say: the reference to the second twin.
    auto* p = get("Level");
    // The two twins share the path "Level/Twin", which resolves to the first, so a writer that
    // stored only paths would bring back "first twin" here.
    ASSERT_TRUE(p && p->peer);
    EXPECT_EQ(p->peer->label, "second twin");
    EXPECT_EQ(p->targets[2].get(), engine.world().find("Garage/Bike2/Front/Hub"));
    EXPECT_EQ(p->prefab->assetName, "Bike");

    // A template writes back the same way.
    auto bike = scenes->loadTemplate("Bike");
    auto t1 = SceneWriter::writeTemplate(*bike->root());
    ASSERT_TRUE(SceneWriter::save(t1, content.dir() / "templates" / "BikeCopy.json", err)) << err;
    auto copy = scenes->loadTemplate("BikeCopy");
    ASSERT_TRUE(copy);
    // The copy is written again under the same root name, since only the file was called BikeCopy.
    EXPECT_EQ(t1.dump(2), SceneWriter::writeTemplate(*copy->root()).dump(2));
}

TEST(SceneContent, EveryBuildSceneLoads) {
    Engine engine;
    // Declared before the manager, so errors logged while it reads the build list are captured as
    // well.
    log::Capture errors;
    SceneManager scenes(engine, std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content");
    engine.addSystem(&scenes);
    ASSERT_TRUE(scenes.lastError().empty()) << scenes.lastError();
    // With no scenes listed, the loop below would pass without loading anything.
    ASSERT_GT(scenes.sceneCount(), 0);
    for (auto& name : scenes.buildScenes()) {
        EXPECT_TRUE(scenes.loadSceneNow(name)) << scenes.lastError();
        // One frame after each load lets the new scene's first-frame hooks and updates run, so
        // errors they log are caught by the check at the end.
        engine.frame(1.0 / 60);
    }
    for (auto& l : errors.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}
