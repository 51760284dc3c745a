#pragma once
// The bindings one owner has made on hub events, so they can all be undone in one place:
// a behaviour adds its handlers on activation and removes exactly those on deactivation.
#include <vector>

#include "game/core/EventBinding.h"
#include "game/core/VelkEvent.h"

namespace game {

class EventSubscriptions {
  public:
    EventSubscriptions() = default;
    EventSubscriptions(const EventSubscriptions&) = delete;
    EventSubscriptions& operator=(const EventSubscriptions&) = delete;
    // The events must outlive the set; the hub's are static, so they do.
    ~EventSubscriptions() { clear(); }

    // Adds the binding to the event (a second add binds twice) and remembers it.
    template <class R, class C>
    void add(VelkEvent& event, R* receiver, Handler<C> method) {
        add(event, EventBinding::make(receiver, method));
    }
    // Removes the last such binding from the event and forgets one record of it.
    template <class R, class C>
    void remove(VelkEvent& event, R* receiver, Handler<C> method) {
        remove(event, EventBinding::make(receiver, method));
    }
    void add(VelkEvent& event, EventBinding binding);
    void remove(VelkEvent& event, const EventBinding& binding);

    // Removes every remembered binding from its event, once per time it was added.
    void clear();
    bool empty() const { return entries_.empty(); }

  private:
    struct Entry {
        VelkEvent* event;
        EventBinding binding;
    };
    std::vector<Entry> entries_;
};

}  // namespace game
