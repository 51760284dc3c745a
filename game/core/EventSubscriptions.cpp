/*
 * Applies each change to the event and to this owner's own record together, so that clear() can
 * undo whatever is still bound.
 */
#include "game/core/EventSubscriptions.h"

#include <algorithm>

namespace game {

void EventSubscriptions::add(VelkEvent& event, EventBinding binding) {
    event.add(binding);
    entries_.push_back({&event, std::move(binding)});
}

void EventSubscriptions::remove(VelkEvent& event, const EventBinding& binding) {
    event.remove(binding);
    // Searches from the back, as the event does, so of duplicate bindings the newest record goes.
    auto last = std::find_if(entries_.rbegin(), entries_.rend(),
                             [&](const Entry& e) { return e.event == &event && e.binding.sameAs(binding); });
    if (last != entries_.rend()) entries_.erase(std::next(last).base());
}

void EventSubscriptions::clear() {
    // Undone newest first, the reverse of the order of adding.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) it->event->remove(it->binding);
    entries_.clear();
}

}  // namespace game
