/*
 * Reads the payload variant back as a number, a behaviour or comparable text.
 */
#include "game/core/Sender.h"

namespace game {

Sender::Sender(engine::Behaviour* raiser) {
    // A null raiser leaves the variant empty, so its kind is Nothing; a behaviour destroyed later
    // still has kind Behaviour, and only its pointer reads null.
    if (raiser) value_ = engine::Handle<engine::Behaviour>(raiser);
}

std::optional<int> Sender::number() const {
    if (auto* n = std::get_if<int>(&value_)) return *n;
    return std::nullopt;
}

engine::Behaviour* Sender::behaviour() const {
    auto* h = std::get_if<engine::Handle<engine::Behaviour>>(&value_);
    return h ? h->get() : nullptr;
}

std::string Sender::text() const {
    switch (kind()) {
        case Kind::Nothing:
            return {};
        case Kind::Text:
            return *textValue();
        case Kind::Number:
            return std::to_string(*number());
        case Kind::Behaviour:
            // An example of the form is "Bike (Velk)".
            if (auto* b = behaviour()) return b->name() + " (" + b->typeName() + ")";
            return "null";
    }
    return {};
}

}  // namespace game
