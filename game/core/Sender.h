#pragma once
// The loosely typed sender of a hub event: the whole payload of a message travels in it.
#include <cstddef>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace game {

class Sender {
  public:
    enum class Kind { Nothing, Text, Number, Behaviour };

    Sender() = default;
    Sender(std::nullptr_t) {}
    Sender(std::string text) : value_(std::move(text)) {}
    Sender(const char* text) : value_(std::string(text ? text : "")) {}
    Sender(int number) : value_(number) {}
    // The raising behaviour itself; held by handle, so a sender kept too long reads as destroyed.
    Sender(engine::Behaviour* raiser);
    // A flag is no payload of any event; refuse it rather than let it turn into 0 or 1.
    Sender(bool) = delete;

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNothing() const { return kind() == Kind::Nothing; }

    // Null unless the sender is a text.
    const std::string* textValue() const { return std::get_if<std::string>(&value_); }
    std::optional<int> number() const;
    // Null unless the sender is a behaviour that still exists.
    engine::Behaviour* behaviour() const;
    template <class T>
    T* behaviourAs() const {
        return dynamic_cast<T*>(behaviour());
    }

    // What receivers compare: the text itself, a number's decimal digits, "name (Type)" for a
    // behaviour ("null" once it is gone), and the empty text for nothing.
    std::string text() const;

  private:
    // Alternatives in the order of Kind.
    std::variant<std::monostate, std::string, int, engine::Handle<engine::Behaviour>> value_;
};

}  // namespace game
