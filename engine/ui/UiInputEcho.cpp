/*
 * Rebuilds the overlay's text on each update from the prefix, the held keys and the last message.
 */
#include "engine/ui/UiInputEcho.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/UiText.h"

namespace engine {

VELK_REFLECT(UiInputEcho, engine::Behaviour) {
    t.field("prefix", &UiInputEcho::prefix);
    t.op("Show", &UiInputEcho::Show);
}

void UiInputEcho::Show(const std::string& message) {
    // Stays shown until the next call; an empty message removes it.
    message_ = message;
}

void UiInputEcho::onUpdate() {
    auto* text = getComponent<UiText>();
    auto* input = world().service<Input>();
    if (!text || !input) return;
    std::string s = prefix;
    for (std::size_t k = 1; k < kKeyCount; ++k)
        if (input->getKey(static_cast<Key>(k))) s += std::string(" ") + keyName(static_cast<Key>(k));
    // With the default prefix, no key held and the message "hi", the text is "Keys: | hi".
    if (!message_.empty()) s += " | " + message_;
    text->text = s;
}

}  // namespace engine
