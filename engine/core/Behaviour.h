#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace engine {

struct Collision;
class Collider;
struct PointerEvent;
struct Time;

// A component with the per-frame hooks. The engine calls them in the frame order that Engine::frame states.
class Behaviour : public Component {
  public:
    // First frame: once, before the first physics step or frame hook of this behaviour.
    virtual void onStart() {}
    virtual void onFixedUpdate() {}
    virtual void onUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onGui() {}

    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}

    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onDrag(const PointerEvent&) {}
    virtual void onSubmit() {}

    const Time& time() const;

    // Delayed and repeating calls of one of this behaviour's registered operations, by name.
    void invoke(const std::string& op, float delaySeconds);
    void invokeRepeating(const std::string& op, float delaySeconds, float periodSeconds);
    void cancelInvoke(const std::string& op);
    void cancelInvoke();
    bool isInvoking(const std::string& op) const;
    // A delayed call of code (game time, or real time when asked).
    void schedule(std::function<void()> fn, float delaySeconds, bool realTime = false);

    // Runs the routine up to its first wait at once, then resumes it from the scheduler.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    bool started() const { return started_; }

  private:
    friend class World;
    friend class Engine;
    bool started_ = false;
};

}  // namespace engine
