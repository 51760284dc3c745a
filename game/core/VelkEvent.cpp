/*
 * Keeps the handler list behind a shared pointer so that handlers may change it while a raise is
 * walking it.
 */
#include "game/core/VelkEvent.h"

#include <algorithm>

namespace game {

// Every change goes through here. A use count above one means a raise still holds the list, so the
// change gets a private copy; the sweep of dead bindings runs after that and never shifts elements
// under the raise.
VelkEvent::List& VelkEvent::writableList() {
    if (!bindings_)
        bindings_ = std::make_shared<List>();
    else if (bindings_.use_count() > 1)
        bindings_ = std::make_shared<List>(*bindings_);
    // Bindings of destroyed receivers can never be called or removed again; drop them here.
    std::erase_if(*bindings_, [](const EventBinding& b) { return !b.alive(); });
    return *bindings_;
}

void VelkEvent::add(EventBinding binding) {
    writableList().push_back(std::move(binding));
}

void VelkEvent::remove(const EventBinding& binding) {
    if (!bindings_) return;
    List& list = writableList();
    auto last =
        std::find_if(list.rbegin(), list.rend(), [&](const EventBinding& b) { return b.sameAs(binding); });
    // Stepping on before base() turns the reverse iterator into a forward one on the same element:
    // removing A from A, B, A leaves A, B.
    if (last != list.rend()) list.erase(std::next(last).base());
}

void VelkEvent::raise(const Sender& sender, const EventArgs& args) const {
    if (!bindings_ || bindings_->empty()) return;
    // A binding removed during the raise is therefore still called this time, provided its
    // receiver exists.
    const std::shared_ptr<const List> snapshot = bindings_;
    for (const EventBinding& b : *snapshot) b.call(sender, args);
}

int VelkEvent::handlerCount() const {
    if (!bindings_) return 0;
    // Dead bindings stay listed until the next change, so the list's size would count too many.
    return static_cast<int>(
        std::count_if(bindings_->begin(), bindings_->end(), [](auto& b) { return b.alive(); }));
}

}  // namespace game
