/*
 * Supplies the single clock that awaiters read on suspending, and logs an exception that escapes a
 * coroutine body, so it ends that routine without reaching whoever resumed it.
 */
#include "engine/core/Routine.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

RoutineClock& RoutineClock::current() {
    static RoutineClock c;
    return c;
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error(std::string("a routine stopped on an exception: ") + e.what());
    } catch (...) {
        log::error("a routine stopped on an unknown exception");
    }
}

}  // namespace engine
