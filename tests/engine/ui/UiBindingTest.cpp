/*
 * Checks that widgets call named operations on components, as a scene file binds them. A receiver
 * registers its operations by name and writes each call down as text; bindings reach the widgets
 * as records through reflection, as plain structs, or from parsed scene text. Simulated pointer
 * input or a value change then fires them, and the receiver's list shows which ran, in what order
 * and with which argument.
 */
#include <gtest/gtest.h>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/scenes/SceneBuilder.h"
#include "engine/scenes/SceneParser.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiSlider.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// Stands for a game component whose operations a scene binds to widgets.
class UiTestReceiver : public Behaviour {
  public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // std::to_string writes six decimals, so four characters turn 2.000000 into "2.00" and
    // 0.250000 into "0.25".
    void Take(float f) { calls.push_back("Take " + std::to_string(f).substr(0, 4)); }
};

VELK_REGISTER_AT_START(UiTestReceiver)
VELK_REFLECT(UiTestReceiver, engine::Behaviour) {
    // Bindings find an operation by the text given here, so it has to match the "op" strings in
    // the tests and in the scene below.
    t.op("Hit", &UiTestReceiver::Hit);
    t.op("Say", &UiTestReceiver::Say);
    t.op("Take", &UiTestReceiver::Take);
}

// A binding as a scene file gives it: a record value.
Value record(Component* target, const char* op, Value argument = {}) {
    // The target travels as a handle to the base Component type, whatever the real type is. An
    // argument left out stays an empty Value, which stands for a binding without one.
    return Value(
        ValueRecord{{"target", Value(Handle<Component>(target))}, {"op", Value(op)}, {"argument", argument}});
}

class UiBindings : public UiWorld {
  public:
    void SetUp() override {
        UiWorld::SetUp();
        // The world has to be set up before an object can be created in it, so the base SetUp runs
        // first.
        receiver = world().createObject("Controls")->addComponent<UiTestReceiver>();
    }
    UiTestReceiver* receiver = nullptr;
};

}  // namespace

TEST_F(UiBindings, ButtonClickCallsTheBoundOperationsWithTheirArguments) {
    Object* o = rectObject("Jump", nullptr, 0, 0, 100, 100);
    o->addComponent<UiImage>();
    auto* button = o->addComponent<UiButton>();
    const FieldInfo* onClick = button->typeInfo()->field("onClick");
    ASSERT_NE(onClick, nullptr);
    // set returns an error text, and an empty one means that the whole list was accepted. The 2 is
    // given as an integer on purpose of the check below: it reaches the float parameter of Take as
    // 2.00.
    ASSERT_EQ(
        onClick->set(button, Value(ValueList{record(receiver, "Say", Value("Jump")), record(receiver, "Hit"),
                                             record(receiver, "Take", Value(2))})),
        "");
    tap(50, 50);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Say Jump", "Hit", "Take 2.00"}));

    receiver->calls.clear();
    press(50, 50);
    release(300, 300);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{}) << "released elsewhere: no click";
}

TEST_F(UiBindings, MissingOperationOrTargetIsLoggedAndTheOtherBindingsStillRun) {
    Object* o = rectObject("Play", nullptr, 0, 0, 100, 100);
    auto* button = o->addComponent<UiButton>();
    Object* gone = world().createObject("Gone");
    auto* goneReceiver = gone->addComponent<UiTestReceiver>();
    // The two bindings that cannot run come first, so the "Hit" at the end proves that neither of
    // them stops the list.
    button->onClick = {UiBinding{receiver, "OnNoSuchThing", {}}, UiBinding{goneReceiver, "Hit", {}},
                       UiBinding{receiver, "Hit", {}}};
    // Destroyed only after the binding was made, so the binding has to notice at click time that
    // its target is gone.
    world().destroyImmediate(gone);
    // Has to exist before the tap, since the messages are logged while the click runs.
    log::Capture capture;
    tap(50, 50);
    EXPECT_TRUE(capture.contains("has no operation 'OnNoSuchThing'"));
    EXPECT_TRUE(capture.contains("UiTestReceiver on 'Controls'"));
    EXPECT_TRUE(capture.contains("no target"));
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Hit"});
}

TEST_F(UiBindings, SliderBindingsGetTheNewValueUnlessTheyCarryAnArgument) {
    auto* slider = rectObject("Volume", nullptr, 0, 0, 100, 20)->addComponent<UiSlider>();
    slider->onValueChanged = {UiBinding{receiver, "Take", {}}, UiBinding{receiver, "Say", Value("moved")}};
    // A value set from code fires the bindings just as a drag would. The first has no argument and
    // gets 0.25; the second keeps its own "moved".
    slider->setValue(0.25f);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Take 0.25", "Say moved"}));
}

TEST_F(UiBindings, EventTriggerBindsHoldAndReleaseOfAControl) {
    // A throttle pedal: pressed runs the "press" operation, lifted anywhere runs the "release" one.
    Object* pedal = rectObject("Throttle", nullptr, 0, 0, 100, 100);
    pedal->addComponent<UiImage>();
    auto* trigger = pedal->addComponent<UiEventTrigger>();
    trigger->pointerDown = {UiBinding{receiver, "Say", Value("press")}};
    trigger->pointerUp = {UiBinding{receiver, "Say", Value("release")}};
    trigger->click = {UiBinding{receiver, "Hit", {}}};
    press(50, 50);
    EXPECT_EQ(receiver->calls, std::vector<std::string>{"Say press"});
    moveTo(500, 500);
    // Lifted outside the pedal: the release operation still runs, but there is no click and so no
    // "Hit".
    release(500, 500);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Say press", "Say release"}));
    tap(10, 10);
    EXPECT_EQ(receiver->calls.back(), "Hit");
    // Two calls from the first press and three from the tap: press, release and then Hit, as the
    // click follows the release.
    EXPECT_EQ(receiver->calls.size(), 5u);
}

TEST_F(UiBindings, SceneFileBindsAButtonToAnOperationWithItsArgument) {
    const char* scene = R"({
      "name": "Hud",
      "objects": [
        {"name": "Controls", "components": [{"type": "UiTestReceiver"}]},
        {"name": "HudCanvas", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
          {"name": "Jump", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [600, 20], "sizeDelta": [120, 80]},
            {"type": "UiImage", "color": [1, 1, 1, 0.5]},
            {"type": "UiButton", "onClick": [
              {"target": {"ref": "Controls", "component": "UiTestReceiver"}, "op": "Say", "argument": "Jump"},
              {"target": {"ref": "Controls", "component": "UiTestReceiver"}, "op": "Hit"}]}]}]}
      ]
    })";
    // Removes the fixture's own receiver, so that the search by type below can find only the one
    // built from the scene. The receiver member must not be used after this.
    world().destroyImmediate(receiver->object());
    SceneDesc desc = SceneParser::parseScene(scene, "hud.json", "Hud");
    AssetLoadContext assets(testing::TempDir());
    SceneBuilder builder(desc, assets);
    // Parsing gives a description, prepare comes next, and build then creates the objects in the
    // world.
    builder.prepare();
    builder.build(world());
    auto* r = world().findObjectOfType<UiTestReceiver>();
    ASSERT_NE(r, nullptr);
    // Jump covers x from 600 to 720 and y from 20 to 100, counted from the lower corner it is
    // anchored to, so this point lies inside.
    tap(650, 50);
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Say Jump", "Hit"}));
}
