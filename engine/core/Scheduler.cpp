/*
 * Keeps two lists, delayed calls and coroutine routines; each run() fires the calls that are due,
 * then resumes the routines whose wait is over. Cancelling and stopping only mark entries dead,
 * and compact() erases them once running_ is back at zero, so indexes and suspended coroutines
 * survive callbacks that change the lists. The shared RoutineClock is set before each resume
 * because awaiters compute their deadlines from it.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
void setClock(const Time& t) {
    auto& c = RoutineClock::current();
    c.gameTime = t.time;
    c.realTime = t.realTime;
    c.frame = t.frameCount;
}
}  // namespace

void Scheduler::invoke(Behaviour& owner, const std::string& op, double due, double period, bool realTime) {
    calls_.push_back({Handle<Behaviour>(&owner), &owner, op, {}, due, period, realTime});
}

void Scheduler::call(Behaviour& owner, std::function<void()> fn, double due, bool realTime) {
    // The empty op and the period of -1 make this a one-shot entry that cancel() and isInvoking()
    // pass over, since they look at named calls only.
    calls_.push_back({Handle<Behaviour>(&owner), &owner, {}, std::move(fn), due, -1, realTime});
}

void Scheduler::cancel(const Behaviour& owner, const std::string& op) {
    for (auto& c : calls_)
        if (c.ownerKey == &owner && !c.fn && (op.empty() || c.op == op)) c.dead = true;
    compact();
}

bool Scheduler::isInvoking(const Behaviour& owner, const std::string& op) const {
    for (auto& c : calls_)
        if (!c.dead && c.ownerKey == &owner && !c.fn && (op.empty() || c.op == op)) return true;
    return false;
}

RoutineId Scheduler::start(Behaviour& owner, Routine routine, const Time& time) {
    // Ids start at 1, so 0 tells the caller that nothing was started.
    if (!routine.valid()) return 0;
    RoutineId id = nextId_++;
    auto r = std::make_unique<Routine>(std::move(routine));
    // The Routine lives on the heap, so this pointer stays good even if the body starts more
    // routines and tasks_ reallocates.
    Routine* raw = r.get();
    // Stored before the first resume, so a stopRoutines() made from inside the body already finds
    // this entry.
    tasks_.push_back({id, Handle<Behaviour>(&owner), &owner, std::move(r)});
    setClock(time);
    ++running_;
    raw->resume();  // runs to the first wait now, like a plain call
    --running_;
    // Searched by id again because the body may have grown the list. A routine that finished
    // without waiting is dropped here.
    for (auto& t : tasks_)
        if (t.id == id && t.routine->done()) t.dead = true;
    compact();
    return id;
}

void Scheduler::stop(RoutineId id) {
    for (auto& t : tasks_)
        if (t.id == id) t.dead = true;
    compact();
}

void Scheduler::stopRoutines(const Behaviour& owner) {
    for (auto& t : tasks_)
        if (t.ownerKey == &owner) t.dead = true;
    compact();
}

void Scheduler::stopAll(const Behaviour& owner) {
    // Unlike cancel(), this also drops the calls that hold a function.
    for (auto& c : calls_)
        if (c.ownerKey == &owner) c.dead = true;
    stopRoutines(owner);
}

bool Scheduler::ready(const Routine& rc, const Time& t) {
    auto& r = const_cast<Routine&>(rc);
    auto& w = r.promise().wait;
    switch (w.kind) {
        case RoutineWait::None:
            return true;
        case RoutineWait::GameTime:
            // The small tolerance keeps rounding in the summed times from delaying a wait by a
            // whole frame.
            return t.time + 1e-9 >= w.until;
        case RoutineWait::RealTime:
            return t.realTime + 1e-9 >= w.until;
        case RoutineWait::Frame:
            return t.frameCount >= w.frame;
        case RoutineWait::Condition:
            // A wait with no condition counts as over, which also avoids calling an empty
            // std::function.
            return !w.condition || w.condition();
    }
    return true;
}

void Scheduler::run(const Time& time) {
    ++running_;
    // The count is fixed up front, so calls added by a callback wait for the next run instead of
    // extending this loop.
    size_t n = calls_.size();
    for (size_t i = 0; i < n && i < calls_.size(); ++i) {
        if (calls_[i].dead) continue;
        // The owner is gone, so the entry is retired without being called.
        if (!calls_[i].owner) {
            calls_[i].dead = true;
            continue;
        }
        double now = calls_[i].realTime ? time.realTime : time.time;
        if (now + 1e-9 < calls_[i].due) continue;
        // Copy what the call needs: running it may add calls and reallocate the list.
        Behaviour* owner = calls_[i].owner.get();
        std::string op = calls_[i].op;
        std::function<void()> fn = calls_[i].fn;
        if (calls_[i].period >= 0 && !fn) {
            // The next time is counted from the due time, not from now, which keeps the rhythm
            // steady. With due 1.0 and period 0.5, a run at 2.0 fires once and moves due to 1.5;
            // the following run catches up. The minimum step makes a zero period still advance.
            calls_[i].due += std::max(calls_[i].period, 1e-6);
        } else {
            // Marked before the call is made, so a one-shot cannot be seen as pending from inside
            // its own callback.
            calls_[i].dead = true;
        }
        if (fn) {
            fn();
        } else if (!Registry::instance().invoke(*owner, op)) {
            log::warning("no operation '" + op + "' on " + owner->typeName() + " of '" +
                         owner->object()->name() + "' to call");
        }
    }
    // Counted after the calls have run, so routines they started are tested in this same run; one
    // waiting on NextFrame still holds until the frame number rises.
    size_t m = tasks_.size();
    for (size_t i = 0; i < m && i < tasks_.size(); ++i) {
        if (tasks_[i].dead) continue;
        if (!tasks_[i].owner) {
            tasks_[i].dead = true;
            continue;
        }
        if (!ready(*tasks_[i].routine, time)) continue;
        Routine* r = tasks_[i].routine.get();
        setClock(time);
        r->resume();
        // The entry is looked up again by index, since the resumed body may have reallocated
        // tasks_.
        if (i < tasks_.size() && tasks_[i].routine.get() == r && r->done()) tasks_[i].dead = true;
    }
    --running_;
    compact();
}

void Scheduler::compact() {
    // Entries are removed only outside a run: a routine being resumed must not be destroyed under it.
    if (running_ > 0) return;
    std::erase_if(calls_, [](const Call& c) { return c.dead; });
    std::erase_if(tasks_, [](const Task& t) { return t.dead; });
}

size_t Scheduler::pendingCount() const {
    size_t n = 0;
    for (auto& c : calls_) n += !c.dead;
    for (auto& t : tasks_) n += !t.dead;
    return n;
}

}  // namespace engine
