/*
 * Waits for a configured moment and then carries out one task. Enabling, disabling, contacts and
 * calls by name all lead to ProcessAction(), which applies the delay and calls run(); that either
 * invokes the scene's bindings or enters VelkEvent(). VelkEvent() finds a target first if the task
 * needs one, then acts on it or raises a shared event. Contacts store their object in Target even
 * when they do not start the action, and the target is resolved only when the task runs, after any
 * delay. A call depth shared by all actions stops actions that trigger each other in a ring.
 */
#include "game/uikit/VelkAction.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/VelkEvents.h"

namespace game {

// Each list follows the numeric order of its enum, starting at 0: "OnZoneEnter" is third because
// its value is 2. Inserting a name in the middle would shift all those after it.
VELK_ENUM(ActionState, "OnActivated", "OnDeactivated", "OnZoneEnter", "OnZoneExit", "OnHitStart", "OnHitEnd",
          "ScriptCall")
VELK_ENUM(ActionType, "GameEvents", "EditorEvents")
VELK_ENUM(OtherObject, "AnyOne", "SpecifiedName", "SpecifiedTag")
VELK_ENUM(TargetFindMedhtod, "thisObject", "byCollision", "byTriggered", "byTag", "byName")
VELK_ENUM(TaskType, "Activate", "Deactivate", "SendNamedCall", "BroadCastNamedCall", "VelkActionScriptCall",
          "DestroyThisObject", "DestroyTarget", "PlaySingleShotSound", "PlayLoopSound", "StopLoopSound",
          "AddCoins", "AddScore", "SetPosition", "SetRotation", "SetScale", "SetTransfrom", "Translate",
          "Rotate")

VELK_REFLECT(VelkAction, Velk) {
    // The strings are the names by which members are found, so renaming a member must leave its
    // string alone, odd spelling included. The ops at the end are callable by name, which also
    // lets one action start another through callOn().
    t.field("SelectionState", &VelkAction::SelectionState)
        .field("SelectionActionType", &VelkAction::SelectionActionType)
        .field("SelectedObject", &VelkAction::SelectedObject)
        .field("ScriptName", &VelkAction::ScriptName)
        .field("selectedTask", &VelkAction::selectedTask)
        .field("DelayInAction", &VelkAction::DelayInAction)
        .field("findMethod", &VelkAction::findMethod)
        .field("value", &VelkAction::value)
        .field("functionName", &VelkAction::functionName)
        .field("otherObjectName", &VelkAction::otherObjectName)
        .field("EditorAction", &VelkAction::EditorAction)
        .field("isLocal", &VelkAction::isLocal)
        .field("position", &VelkAction::position)
        .field("rotation", &VelkAction::rotation)
        .field("Scale", &VelkAction::Scale)
        .op("VelkEvent", &VelkAction::VelkEvent)
        .op("ProcessAction", &VelkAction::ProcessAction)
        .op("AssaginTarget", &VelkAction::AssaginTarget);
}

namespace {

// Actions calling actions by name can form a ring; past this depth the call is refused, not recursed.
constexpr int kMaxCallDepth = 16;
// Counts the script calls nested in one another at this moment; VelkEvent() raises it around each
// call and lowers it afterwards.
int gCallDepth = 0;

void raiseIfHeard(VelkEvent& event, const Sender& sender) {
    if (event.hasHandlers()) event.raise(sender, EventArgs{});
}

// Invokes op on every behaviour of o and, if asked, on the whole tree below it, parents before
// children. The called code may destroy components or objects, so both lists are copied into
// handles first and each handle is tested just before use.
void callOn(engine::Object& o, const std::string& op, bool descendants) {
    engine::Handle<engine::Object> self(&o);
    std::vector<engine::Handle<engine::Component>> list;
    for (auto* b : o.getComponents<engine::Behaviour>()) list.emplace_back(b);
    for (auto& h : list)
        if (engine::Component* c = h.get()) engine::Registry::instance().invoke(*c, op);
    // The calls above may have destroyed o itself, so the handle is checked before o is touched
    // again.
    if (!descendants || !self) return;
    std::vector<engine::Handle<engine::Object>> children;
    // Collected only after the object's own calls, so children those calls added or removed are
    // taken into account.
    for (auto* ch : o.transform().children()) children.emplace_back(ch->object());
    for (auto& ch : children)
        if (ch) callOn(*ch, op, true);
}

}  // namespace

// The subscription is made whatever SelectionState is; OnVelkEvent() does the filtering when a
// call arrives.
void VelkAction::onEnable() {
    if (SelectionState == ActionState::OnActivated) ProcessAction();
    subscribe(VelkEvents::VelkActionCall, &VelkAction::OnVelkEvent);
}

void VelkAction::onDisable() {
    if (SelectionState == ActionState::OnDeactivated) ProcessAction();
    unsubscribeAll();
}

void VelkAction::OnVelkEvent(const Sender& sender, const EventArgs&) {
    // The name must match exactly, unlike the partial match used for contacts.
    if (sender.text() == ScriptName && SelectionState == ActionState::ScriptCall) ProcessAction();
}

// Common path of the four contact callbacks: filter the other object, remember it, then start the
// action if this is the configured moment.
void VelkAction::contact(engine::Object* other, ActionState moment) {
    if (!other) return;
    if (SelectedObject == OtherObject::SpecifiedName &&
        other->name().find(otherObjectName) == std::string::npos)
        return;
    if (SelectedObject == OtherObject::SpecifiedTag &&
        other->tag().find(otherObjectName) == std::string::npos)
        return;
    // Stored before the moment is compared, so an action waiting for OnHitStart also has its
    // Target replaced by an accepted zone contact.
    Target = engine::Handle<engine::Object>(other);
    if (SelectionState == moment) ProcessAction();
}

void VelkAction::onTriggerEnter(engine::Collider& other) {
    contact(other.object(), ActionState::OnZoneEnter);
}

void VelkAction::onTriggerExit(engine::Collider& other) {
    contact(other.object(), ActionState::OnZoneExit);
}

void VelkAction::onCollisionEnter(const engine::Collision& c) {
    contact(c.object, ActionState::OnHitStart);
}

void VelkAction::onCollisionExit(const engine::Collision& c) {
    contact(c.object, ActionState::OnHitEnd);
}

void VelkAction::ProcessAction() {
    // Without a delay the task runs inside the caller, so its effects are complete when this
    // returns.
    if (DelayInAction == 0) return run();
    engine::Handle<VelkAction> self(this);
    schedule(
        [self] {
            // The action may be destroyed while the delay runs, so the callback holds a handle and
            // does nothing when it yields null.
            if (VelkAction* a = self.get()) a->run();
        },
        DelayInAction);
}

// EditorEvents skips VelkEvent() altogether: no target is looked up and selectedTask is ignored.
void VelkAction::run() {
    if (SelectionActionType == ActionType::EditorEvents)
        engine::invokeBindings(EditorAction);
    else
        VelkEvent();
}

// Runs anew for each task that needs a target, so tag and name lookups reflect the world at that
// moment and not at the time of the trigger.
void VelkAction::AssaginTarget() {
    switch (findMethod) {
        case TargetFindMedhtod::thisObject:
            Target = engine::Handle<engine::Object>(object());
            break;
        case TargetFindMedhtod::byTag:
            Target = engine::Handle<engine::Object>(world().findWithTag(value));
            break;
        case TargetFindMedhtod::byName:
            Target = engine::Handle<engine::Object>(world().find(value));
            break;
        case TargetFindMedhtod::byCollision:
        case TargetFindMedhtod::byTriggered:
            break;  // the last contact set it
    }
}

// Tasks not listed here are assumed to need a target. Any task that dereferences target or tr in
// VelkEvent() must stay off this list, or it would run with a null pointer.
bool VelkAction::needsTarget() const {
    switch (selectedTask) {
        case TaskType::VelkActionScriptCall:
        case TaskType::DestroyThisObject:
        case TaskType::PlaySingleShotSound:
        case TaskType::PlayLoopSound:
        case TaskType::StopLoopSound:
        case TaskType::AddCoins:
        case TaskType::AddScore:
            return false;
        default:
            return true;
    }
}

// Performs selectedTask. The target tasks use value only as a tag or name to look up, while the
// sound and score tasks need no target, so the two uses of value do not collide.
void VelkAction::VelkEvent() {
    engine::Object* target = nullptr;
    if (needsTarget()) {
        AssaginTarget();
        target = Target.get();
        if (!target) {
            engine::log::error(name() + ": the action's target was not found; task skipped");
            return;
        }
    }
    // Accepts value only if all of it is one integer that fits an int: "12" and "-3" pass, while
    // "", "12a", " 5" and "99999999999" are logged and nothing is raised.
    auto number = [&](int& out) {
        const char* end = value.data() + value.size();
        auto r = std::from_chars(value.data(), end, out);
        if (value.empty() || r.ec != std::errc() || r.ptr != end) {
            engine::log::error(name() + ": '" + value + "' is not a whole number; nothing raised");
            return false;
        }
        return true;
    };
    // Null for the tasks that need no target; only cases that passed the target check above use
    // it.
    engine::Transform* tr = target ? &target->transform() : nullptr;
    switch (selectedTask) {
        case TaskType::Activate:
            target->setActive(true);
            break;
        case TaskType::Deactivate:
            target->setActive(false);
            break;
        case TaskType::SendNamedCall:
        case TaskType::BroadCastNamedCall:
            // Calls functionName on the target's behaviours; the last argument extends the call to
            // its descendants for the broadcast task.
            callOn(*target, functionName, selectedTask == TaskType::BroadCastNamedCall);
            break;
        case TaskType::VelkActionScriptCall:
            // An action called by its own name would call itself again and again.
            if (SelectionState == ActionState::ScriptCall) {
                engine::log::warning(name() + ": an action that answers script calls cannot make one");
                break;
            }
            // Calls still nest when an answering action reaches another one, for example by
            // SendNamedCall with "ProcessAction". Sixteen levels are allowed and the next is
            // refused.
            if (gCallDepth >= kMaxCallDepth) {
                engine::log::error(name() + ": actions calling '" + ScriptName +
                                   "' form a ring; call refused");
                break;
            }
            ++gCallDepth;
            // Handlers run inside this call, which is why the depth goes up before it and down
            // after it.
            raiseIfHeard(VelkEvents::VelkActionCall, Sender(ScriptName));
            --gCallDepth;
            break;
        case TaskType::DestroyThisObject:
            // No member is used after this, so keep it the last step of the case.
            world().destroy(object());
            break;
        case TaskType::DestroyTarget:
            world().destroy(target);
            break;
        case TaskType::PlaySingleShotSound:
            raiseIfHeard(VelkEvents::PlaySingleShotSound, Sender(value));
            break;
        case TaskType::PlayLoopSound:
            raiseIfHeard(VelkEvents::PlayLoopSound, Sender(value));
            break;
        case TaskType::StopLoopSound:
            raiseIfHeard(VelkEvents::StopLoopSound, Sender(value));
            break;
        case TaskType::AddCoins:
        case TaskType::AddScore: {
            // Coins and score differ only in the event raised; the parsed integer travels as the
            // sender.
            int n = 0;
            if (number(n))
                raiseIfHeard(selectedTask == TaskType::AddCoins ? VelkEvents::AddCoins : VelkEvents::AddScore,
                             Sender(n));
            break;
        }
        case TaskType::SetPosition:
            // isLocal picks the space: relative to the parent when set, world space otherwise.
            isLocal ? tr->setLocalPosition(position) : tr->setPosition(position);
            break;
        case TaskType::SetRotation:
            isLocal ? tr->setLocalEulerAngles(rotation) : tr->setEulerAngles(rotation);
            break;
        case TaskType::SetScale:
            // Scale is set in local terms whatever isLocal says, and it replaces the old scale and
            // does not multiply it.
            tr->setLocalScale(Scale);
            break;
        case TaskType::SetTransfrom:
            isLocal ? tr->setLocalPosition(position) : tr->setPosition(position);
            isLocal ? tr->setLocalEulerAngles(rotation) : tr->setEulerAngles(rotation);
            tr->setLocalScale(Scale);
            break;
        // Without isLocal the offset is first turned by the target's rotation, so (0, 0, 1) moves
        // it one unit along its own z axis whichever way it faces.
        case TaskType::Translate:
            // isLocal moves along the world axes, the reverse of the placement tasks.
            tr->setPosition(tr->position() + (isLocal ? position : tr->rotation() * position));
            break;
        case TaskType::Rotate:
            // The order of the product decides the axes: a turn on the left is about the world
            // axes, one on the right about the target's own.
            tr->setRotation(isLocal ? engine::Quat::euler(rotation) * tr->rotation()
                                    : tr->rotation() * engine::Quat::euler(rotation));
            break;
    }
}

}  // namespace game
