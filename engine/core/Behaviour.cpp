/*
 * Passes a behaviour's timing requests to its world's scheduler, turning delays into due times on
 * the world's clock. The behaviour must be attached to an object, because world() is reached
 * through it.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/World.h"

namespace engine {

const Time& Behaviour::time() const {
    return world().time();
}

void Behaviour::invoke(const std::string& op, float delay) {
    auto& t = world().time();
    world().scheduler().invoke(*this, op, t.time + delay, -1, false);
}

void Behaviour::invokeRepeating(const std::string& op, float delay, float period) {
    auto& t = world().time();
    world().scheduler().invoke(*this, op, t.time + delay, period, false);
}

void Behaviour::cancelInvoke(const std::string& op) {
    world().scheduler().cancel(*this, op);
}
void Behaviour::cancelInvoke() {
    world().scheduler().cancel(*this, "");
}
bool Behaviour::isInvoking(const std::string& op) const {
    return world().scheduler().isInvoking(*this, op);
}

// The due time and the flag must name the same clock. Real time keeps advancing while the time
// scale is 0, so a real-time call can come due in a paused game, where one on game time waits.
void Behaviour::schedule(std::function<void()> fn, float delay, bool realTime) {
    auto& t = world().time();
    world().scheduler().call(*this, std::move(fn), (realTime ? t.realTime : t.time) + delay, realTime);
}

RoutineId Behaviour::startRoutine(Routine routine) {
    return world().scheduler().start(*this, std::move(routine), world().time());
}

void Behaviour::stopRoutine(RoutineId id) {
    world().scheduler().stop(id);
}
void Behaviour::stopAllRoutines() {
    world().scheduler().stopRoutines(*this);
}

}  // namespace engine
