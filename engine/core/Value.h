#pragma once
// A loosely typed field value: what scene files, templates, named calls and developer sliders exchange.
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Handle.h"
#include "engine/math/Color.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine {

class Object;
class Component;

struct Value;
using ValueList = std::vector<Value>;
using ValueRecord = std::vector<std::pair<std::string, Value>>;

struct Value {
    using Storage =
        std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Quat, Color, Handle<Object>,
                     Handle<Component>, std::shared_ptr<Asset>, ValueList, ValueRecord>;
    Storage v;

    Value() = default;
    // Not for Value itself, so that copying a non-const Value (inside a list, say) uses the copy constructor.
    template <class T, class = std::enable_if_t<!std::is_same_v<std::decay_t<T>, Value>>>
    Value(T&& x) : v(std::forward<T>(x)) {}
    Value(const char* s) : v(std::string(s)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(v); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(v);
    }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&v);
    }
    template <class T>
    T* as() {
        return std::get_if<T>(&v);
    }
    // Numbers convert between int and float; used by callers that accept either.
    bool toFloat(float& out) const;
    bool toInt(int& out) const;
    // A readable form for logs and dumps.
    std::string text() const;
    const Value* field(const std::string& name) const;  // for records
};

}  // namespace engine
