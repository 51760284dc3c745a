/*
 * Runs VelkAction through a table of its tasks, then checks its contact filter, its logging of
 * unusable settings, its delay and its refusal to answer a script call with another. The Actions
 * fixture builds a switch that waits for the call "Go" and a door for it to act on; tests change a
 * few fields and then use fire or a contact to set it off. Results are read from the state of the
 * objects or from the lines the ear recorded.
 */
#include <functional>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "game/uikit/VelkAction.h"
#include "tests/game/uikit/UiKitFixture.h"

namespace {

using game::ActionState;
using game::TaskType;
using game::VelkAction;
using uikit_test::UiKitWorld;

// Counts the named calls that reach its object, so a test can tell which of door and knob was
// called.
class Pinged : public engine::Behaviour {
  public:
    int pings = 0;
    void Ping() { ++pings; }
};
VELK_REGISTER_AT_START(Pinged)
VELK_REFLECT(Pinged, engine::Behaviour) {
    // Named calls go by this text, so it has to match the functionName set in build.
    t.op("Ping", &Pinged::Ping);
}

class Actions : public UiKitWorld {
  public:
    // An action answering the script call "Go", and a target "Door" (with a child "Knob") under a parent
    // moved to x = 10; both door and knob answer the named call "Ping".
    void build(TaskType task) {
        engine::Object* hinge = world().createObject("Hinge");
        // The offset tells local and world positions apart: (1, 2, 3) relative to the hinge is
        // (11, 2, 3) in the world. The SetPosition row expects the first reading and the
        // SetTransfrom row the second.
        hinge->transform().setPosition({10, 0, 0});
        door = world().createObject("Door", hinge);
        knob = world().createObject("Knob", door);
        doorPings = door->addComponent<Pinged>();
        knobPings = knob->addComponent<Pinged>();
        engine::Object* o = world().createObject("Switch");
        // Kept inactive while the fields are filled in, so the action is first enabled with its
        // final settings and not with the defaults.
        o->setActive(false);
        action = o->addComponent<VelkAction>();
        action->SelectionState = ActionState::ScriptCall;
        action->ScriptName = "Go";
        action->selectedTask = task;
        action->findMethod = game::TargetFindMedhtod::byName;
        // The meaning of value depends on the task: here it names the target, while the sound,
        // coin and score rows put a sound name or a number in it.
        action->value = "Door";
        action->functionName = "Ping";
        o->setActive(true);
    }
    // The frame after the call lets anything put off until then finish before the test checks the
    // result.
    void fire() {
        game::VelkEvents::VelkActionCall.raise(game::Sender("Go"), {});
        frame();
    }
    // Compares whole lines, so "AddCoins 2" does not match a recorded "AddCoins 25".
    bool heardEvent(const std::string& line) const {
        return std::find(heard.begin(), heard.end(), line) != heard.end();
    }
    // Static, so that the lambdas in the table can call it without capturing the test.
    static void near(const engine::Vec3& a, const engine::Vec3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    engine::Object* door = nullptr;
    engine::Object* knob = nullptr;
    Pinged* doorPings = nullptr;
    Pinged* knobPings = nullptr;
    VelkAction* action = nullptr;
};

TEST_F(Actions, EveryTaskDoesItsThing) {
    struct Case {
        TaskType task;
        // Runs after build and before the action is set off; null leaves the settings from build
        // as they are.
        std::function<void(Actions&)> setUp;
        // Null only in the VelkActionScriptCall row, which the loop checks itself. Calling an
        // empty std::function throws, so any other row needs a check.
        std::function<void(Actions&)> check;
    };
    // The line is captured by value because the returned function is used long after this call has
    // ended.
    auto hears = [](const std::string& line) {
        return [line](Actions& t) { EXPECT_TRUE(t.heardEvent(line)) << line; };
    };
    auto valued = [](const char* v) { return [v](Actions& t) { t.action->value = v; }; };
    const std::vector<Case> cases = {
        {TaskType::Activate,
         [](Actions& t) {
             // Found by the last contact, so an inactive target is reached too.
             t.action->findMethod = game::TargetFindMedhtod::byCollision;
             engine::Collision c;
             c.object = t.door;
             // This contact makes the door the target; the task itself is set off later by fire.
             t.action->onCollisionEnter(c);
             t.door->setActive(false);
         },
         [](Actions& t) { EXPECT_TRUE(t.door->activeSelf()); }},
        {TaskType::Deactivate, nullptr, [](Actions& t) { EXPECT_FALSE(t.door->activeSelf()); }},
        {TaskType::SendNamedCall, nullptr,
         [](Actions& t) {
             // Only the target is called. Its child is reached by the broadcast in the next row,
             // which expects one ping on each.
             EXPECT_EQ(t.doorPings->pings, 1);
             EXPECT_EQ(t.knobPings->pings, 0);
         }},
        {TaskType::BroadCastNamedCall, nullptr,
         [](Actions& t) {
             EXPECT_EQ(t.doorPings->pings, 1);
             EXPECT_EQ(t.knobPings->pings, 1);
         }},
        {TaskType::VelkActionScriptCall,
         [](Actions& t) { t.action->SelectionState = ActionState::OnHitStart; }, nullptr},
        {TaskType::DestroyThisObject, nullptr,
         [](Actions& t) {
             // The door must survive, which shows that the action removed its own object and not
             // its target.
             EXPECT_EQ(t.world().find("Switch"), nullptr);
             EXPECT_NE(t.world().find("Door"), nullptr);
         }},
        {TaskType::DestroyTarget, nullptr,
         [](Actions& t) {
             EXPECT_EQ(t.world().find("Door"), nullptr);
             EXPECT_NE(t.world().find("Switch"), nullptr);
         }},
        {TaskType::PlaySingleShotSound, valued("Coin"), hears("PlaySingleShotSound Coin")},
        {TaskType::PlayLoopSound, valued("EngineSound"), hears("PlayLoopSound EngineSound")},
        {TaskType::StopLoopSound, valued("EngineSound"), hears("StopLoopSound EngineSound")},
        {TaskType::AddCoins, valued("25"), hears("AddCoins 25")},
        {TaskType::AddScore, valued("-7"), hears("AddScore -7")},
        {TaskType::SetPosition,
         [](Actions& t) {
             // Relative to the hinge, so x ends up at 10 + 1 = 11.
             t.action->isLocal = true;
             t.action->position = {1, 2, 3};
         },
         [](Actions& t) {
             near(t.door->transform().position(), {11, 2, 3});
         }},
        {TaskType::SetRotation,
         [](Actions& t) {
             t.action->rotation = {0, 90, 0};
         },
         [](Actions& t) {
             near(t.door->transform().eulerAngles(), {0, 90, 0});
         }},
        {TaskType::SetScale,
         [](Actions& t) {
             t.action->Scale = {2, 3, 4};
         },
         [](Actions& t) {
             near(t.door->transform().localScale(), {2, 3, 4});
         }},
        {TaskType::SetTransfrom,
         [](Actions& t) {
             t.action->position = {1, 2, 3};
             t.action->rotation = {0, 90, 0};
             t.action->Scale = {2, 2, 2};
         },
         [](Actions& t) {
             near(t.door->transform().position(), {1, 2, 3});
             near(t.door->transform().eulerAngles(), {0, 90, 0});
             near(t.door->transform().localScale(), {2, 2, 2});
         }},
        {TaskType::Translate,
         [](Actions& t) {
             t.door->transform().setEulerAngles({0, 90, 0});  // facing +x
             t.action->position = {0, 0, 1};                  // isLocal off: along its own axes
         },
         [](Actions& t) {
             // The door's own z points along the world x after the quarter turn, so one step
             // forward goes from x = 10 to 11.
             near(t.door->transform().position(), {11, 0, 0});
         }},
        {TaskType::Rotate,
         [](Actions& t) {
             t.door->transform().setEulerAngles({0, 90, 0});
             // isLocal reads differently by task: for SetPosition it means relative to the parent,
             // but for Rotate it means the world axes, with the object's own axes used when it is
             // off.
             t.action->isLocal = true;  // about the world axes
             t.action->rotation = {0, 0, 90};
         },
         [](Actions& t) {
             // A turn about the world z takes the door's up to -x; about its own z (world x) it would not.
             near(t.door->transform().rotation() * engine::Vec3{0, 1, 0}, {-1, 0, 0});
         }},
    };
    // A row lost or added by mistake stops the test before any case runs.
    ASSERT_EQ(cases.size(), 18u) << "one row per TaskType";
    for (const Case& c : cases) {
        SCOPED_TRACE("TaskType " + std::to_string(static_cast<int>(c.task)));
        // The order matters: reset reloads the scene and empties the recorded lines, build puts
        // new objects into that scene, and setUp changes the action that build has just made.
        reset();
        build(c.task);
        if (c.setUp) c.setUp(*this);
        // This task cannot be tried with fire, because an action answering a script call may not
        // make one itself. Its setUp therefore switches the trigger to a contact, which is made by
        // hand here.
        if (c.task == TaskType::VelkActionScriptCall) {
            engine::Collision hit;
            hit.object = door;
            action->onCollisionEnter(hit);
            // The call carries ScriptName, "Go", and not value, which is still "Door".
            EXPECT_TRUE(heardEvent("VelkActionCall Go"));
            continue;
        }
        fire();
        c.check(*this);
    }
}

TEST_F(Actions, FiltersAreSubstringsAndAContactSetsTheTargetWhateverTheMoment) {
    build(TaskType::Deactivate);
    // The contacts below are collisions although the method is byTriggered; the target is taken
    // from them all the same.
    action->findMethod = game::TargetFindMedhtod::byTriggered;
    action->SelectedObject = game::OtherObject::SpecifiedName;
    action->otherObjectName = "Player";
    engine::Object* bike = world().createObject("MyPlayerBike");
    engine::Object* other = world().createObject("Play");
    engine::Collision c;
    c.object = other;
    action->onCollisionEnter(c);
    EXPECT_EQ(action->target(), nullptr) << "'Play' does not hold 'Player'";
    // The filter looks for "Player" inside the object's name, so "MyPlayerBike" passes. The end of
    // a contact sets the target just as its start does.
    c.object = bike;
    action->onCollisionExit(c);
    EXPECT_EQ(action->target(), bike);
    fire();
    EXPECT_FALSE(bike->activeSelf()) << "a later script call acts on whatever last touched it";
}

TEST_F(Actions, AMissingTargetOrABadNumberIsLoggedAndNothingHappens) {
    build(TaskType::Deactivate);
    action->value = "NoSuchDoor";
    {
        // The inner scope ends this capture before the next one starts, so each check reads only
        // its own part of the log.
        engine::log::Capture log;
        fire();
        EXPECT_TRUE(log.contains("target was not found"));
    }
    action->selectedTask = TaskType::AddCoins;
    // Text after the digits spoils the whole value: 12 is not picked out of it and no coins are
    // added.
    action->value = "12 coins";
    engine::log::Capture log;
    fire();
    EXPECT_TRUE(log.contains("not a whole number"));
    EXPECT_FALSE(heardEvent("AddCoins 12"));
}

TEST_F(Actions, ADelayedActionWaitsForTheGameClockAndScriptCallsCannotCallThemselves) {
    build(TaskType::Deactivate);
    action->DelayInAction = 0.5f;
    fire();
    // Only one frame, about 0.017 seconds, has passed by now.
    EXPECT_TRUE(door->activeSelf());
    // Brings the time since the call to about 0.68 seconds, past the delay of 0.5.
    frames(40);
    EXPECT_FALSE(door->activeSelf());

    // Without a delay the refused call is tried within fire, so the checks can follow at once.
    action->DelayInAction = 0;
    action->selectedTask = TaskType::VelkActionScriptCall;
    engine::log::Capture log;
    heard.clear();
    fire();
    // The single line comes from fire itself; a call made by the action would add a second.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "VelkActionCall Go"), 1)
        << "only the first call, no echo";
    EXPECT_TRUE(log.contains("cannot make one"));
}

}  // namespace
