/*
 * Pairs one trigger moment with one task and holds the settings for both. A callback that matches
 * SelectionState goes through ProcessAction() for the delay and run() for the choice between
 * EditorAction and VelkEvent(). Target is the run-time state: contacts and AssaginTarget() write
 * it, and the task reads it.
 */
#pragma once
// A scene-wired piece of logic: when a moment comes (activation, a contact, a call by name), do a task
// to a target, after a delay, or run the callbacks bound to it in the scene.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "engine/ui/UiBinding.h"
#include "game/core/Velk.h"

namespace engine {
class Object;
}

namespace game {

// The values index the name list in VelkAction.cpp, so both must change together.
enum class ActionState : int32_t {
    OnActivated = 0,
    OnDeactivated = 1,
    OnZoneEnter = 2,
    OnZoneExit = 3,
    OnHitStart = 4,
    OnHitEnd = 5,
    ScriptCall = 6
};
enum class ActionType : int32_t { GameEvents = 0, EditorEvents = 1 };
enum class OtherObject : int32_t { AnyOne = 0, SpecifiedName = 1, SpecifiedTag = 2 };
enum class TargetFindMedhtod : int32_t {
    thisObject = 0,
    byCollision = 1,
    byTriggered = 2,
    byTag = 3,
    byName = 4
};
// A new task also needs its name in VelkAction.cpp, a case in VelkEvent() and, if it works without
// a target, an entry in needsTarget().
enum class TaskType : int32_t {
    Activate = 0,
    Deactivate = 1,
    SendNamedCall = 2,
    BroadCastNamedCall = 3,
    VelkActionScriptCall = 4,
    DestroyThisObject = 5,
    DestroyTarget = 6,
    PlaySingleShotSound = 7,
    PlayLoopSound = 8,
    StopLoopSound = 9,
    AddCoins = 10,
    AddScore = 11,
    SetPosition = 12,
    SetRotation = 13,
    SetScale = 14,
    SetTransfrom = 15,
    Translate = 16,
    Rotate = 17
};

class VelkAction : public Velk {
  public:
    ActionState SelectionState = ActionState::OnActivated;
    ActionType SelectionActionType = ActionType::GameEvents;
    OtherObject SelectedObject = OtherObject::AnyOne;
    // The name this action answers to under ScriptCall, or the name it calls with the
    // VelkActionScriptCall task.
    std::string ScriptName = "Empty";
    TaskType selectedTask = TaskType::Activate;
    float DelayInAction = 0;
    TargetFindMedhtod findMethod = TargetFindMedhtod::thisObject;
    // Its meaning depends on the settings: a tag or name to find, a sound name, or a whole number
    // of coins or score.
    std::string value;
    std::string functionName;
    std::string otherObjectName;
    std::vector<engine::UiBinding> EditorAction;
    bool isLocal = false;
    engine::Vec3 position{0, 0, 0};
    engine::Vec3 rotation{0, 0, 0};
    // Starts at zero, so SetScale and SetTransfrom need it filled in, or the target shrinks to
    // nothing.
    engine::Vec3 Scale{0, 0, 0};

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& c) override;
    void onCollisionExit(const engine::Collision& c) override;

    void VelkEvent();
    void AssaginTarget();
    void ProcessAction();
    void OnVelkEvent(const Sender& sender, const EventArgs& args);

    engine::Object* target() const { return Target.get(); }

  private:
    void contact(engine::Object* other, ActionState moment);
    void run();
    bool needsTarget() const;

    // A handle, not a pointer, because the object may be destroyed between contact and task.
    engine::Handle<engine::Object> Target;
};

}  // namespace game
