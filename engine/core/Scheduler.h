#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {

class Behaviour;
struct Time;

// Delayed calls, repeating calls and resumable routines, each owned by a behaviour.
// Everything a behaviour scheduled ends when its object becomes inactive or is destroyed.
class Scheduler {
  public:
    void invoke(Behaviour& owner, const std::string& op, double due, double period, bool realTime);
    void call(Behaviour& owner, std::function<void()> fn, double due, bool realTime);
    void cancel(const Behaviour& owner, const std::string& op);  // empty op: every named call
    bool isInvoking(const Behaviour& owner, const std::string& op) const;

    RoutineId start(Behaviour& owner, Routine routine, const Time& time);
    void stop(RoutineId id);
    void stopRoutines(const Behaviour& owner);

    // Drops all calls and routines of the owner.
    void stopAll(const Behaviour& owner);

    // Runs every call and routine whose wait is over.
    void run(const Time& time);

    size_t pendingCount() const;

  private:
    struct Call {
        Handle<Behaviour> owner;
        const Behaviour* ownerKey;
        std::string op;
        std::function<void()> fn;
        double due;
        double period;  // < 0: once
        bool realTime;
        bool dead = false;
    };
    struct Task {
        RoutineId id;
        Handle<Behaviour> owner;
        const Behaviour* ownerKey;
        std::unique_ptr<Routine> routine;
        bool dead = false;
    };
    static bool ready(const Routine& r, const Time& time);
    void compact();

    std::vector<Call> calls_;
    std::vector<Task> tasks_;
    RoutineId nextId_ = 1;
    int running_ = 0;
};

}  // namespace engine
