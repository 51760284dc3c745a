#pragma once
// A hub event: an ordered list of (receiver, method) bindings, raised with (sender, args).
#include <memory>
#include <vector>

#include "game/core/EventArgs.h"
#include "game/core/EventBinding.h"
#include "game/core/Sender.h"

namespace game {

class VelkEvent {
  public:
    constexpr VelkEvent() noexcept = default;
    VelkEvent(const VelkEvent&) = delete;
    VelkEvent& operator=(const VelkEvent&) = delete;

    // Appends the binding; the same binding may stand in the list more than once.
    template <class R, class C>
    void add(R* receiver, Handler<C> method) {
        add(EventBinding::make(receiver, method));
    }
    // Removes the last binding with this receiver and method; without one the list is unchanged.
    template <class R, class C>
    void remove(R* receiver, Handler<C> method) {
        remove(EventBinding::make(receiver, method));
    }
    void add(EventBinding binding);
    void remove(const EventBinding& binding);

    // Calls every binding in list order. The list is taken as it stands when the raise begins: bindings
    // added or removed by a handler take effect from the next raise. Raising with no handlers does nothing.
    void raise(const Sender& sender = {}, const EventArgs& args = {}) const;

    // Drops every binding (a fresh process's hub, for the tests).
    void clear() { bindings_.reset(); }

    // Bindings whose receiver still exists.
    int handlerCount() const;
    bool hasHandlers() const { return handlerCount() > 0; }

  private:
    using List = std::vector<EventBinding>;
    List& writableList();

    // Copy on write: a raise holds the list it started with, and a change made while it is held goes to a
    // copy.
    std::shared_ptr<List> bindings_;
};

}  // namespace game
