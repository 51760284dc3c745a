#pragma once
// Resumable routines as C++20 coroutines: a behaviour's member function returning Routine may
// co_await WaitSeconds (game time), WaitRealSeconds, NextFrame or WaitUntil.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

using RoutineId = std::uint64_t;

struct WaitSeconds {
    float seconds;
};
struct WaitRealSeconds {
    float seconds;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// What a suspended routine waits for; the scheduler tests it each frame.
struct RoutineWait {
    enum Kind { None, GameTime, RealTime, Frame, Condition } kind = None;
    double until = 0;
    std::int64_t frame = 0;
    std::function<bool()> condition;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        bool armed =
            false;  // the awaiter must fill in the wait relative to the clocks when resumed by the scheduler

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        template <class W>
        struct Awaiter {
            promise_type* p;
            W w;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        Awaiter<WaitSeconds> await_transform(WaitSeconds w) { return {this, w}; }
        Awaiter<WaitRealSeconds> await_transform(WaitRealSeconds w) { return {this, w}; }
        Awaiter<NextFrame> await_transform(NextFrame w) { return {this, w}; }
        Awaiter<WaitUntil> await_transform(WaitUntil w) { return {this, std::move(w)}; }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    void resume() {
        if (h_ && !h_.done()) h_.resume();
    }
    promise_type& promise() { return h_.promise(); }

  private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    std::coroutine_handle<promise_type> h_;
};

// Clocks the awaiters read when a routine suspends; set by the scheduler of the running world.
struct RoutineClock {
    double gameTime = 0;
    double realTime = 0;
    std::int64_t frame = 0;
    static RoutineClock& current();
};

template <class W>
void Routine::promise_type::Awaiter<W>::await_suspend(std::coroutine_handle<>) noexcept {
    auto& c = RoutineClock::current();
    if constexpr (std::is_same_v<W, WaitSeconds>)
        p->wait = {RoutineWait::GameTime, c.gameTime + w.seconds, 0, {}};
    else if constexpr (std::is_same_v<W, WaitRealSeconds>)
        p->wait = {RoutineWait::RealTime, c.realTime + w.seconds, 0, {}};
    else if constexpr (std::is_same_v<W, NextFrame>)
        p->wait = {RoutineWait::Frame, 0, c.frame + 1, {}};
    else
        p->wait = {RoutineWait::Condition, 0, 0, std::move(w.condition)};
}

}  // namespace engine
