/*
 * Reads a variant value in three ways: as a number with limited conversion, as a named field of a
 * record, and as display text. The conversions report failure through their result and leave the
 * output untouched, so a caller can preset a default. Text is built by one visitor that calls
 * itself through nested lists and records.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <sstream>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

// Integers are widened, but other kinds, including bool and numeric strings, are refused.
bool Value::toFloat(float& out) const {
    if (auto* f = as<float>()) return out = *f, true;
    if (auto* i = as<int>()) return out = static_cast<float>(*i), true;
    return false;
}

bool Value::toInt(int& out) const {
    if (auto* i = as<int>()) return out = *i, true;
    if (auto* f = as<float>()) {
        // Only whole floats convert: 3.0 gives 3, while 2.5 fails instead of being cut. NaN fails
        // too, as it never equals itself.
        if (std::floor(*f) != *f) return false;
        out = static_cast<int>(*f);
        return true;
    }
    return false;
}

// Searches in order, so the first of any duplicate names wins. The pointer leads into this value's
// own record and must not outlive or survive changes to it. A value that is not a record gives
// null.
const Value* Value::field(const std::string& name) const {
    if (auto* r = as<ValueRecord>())
        for (auto& [k, v] : *r)
            if (k == name) return &v;
    return nullptr;
}

std::string Value::text() const {
    // Default stream formatting keeps six significant digits, so the float 1234567 prints as
    // 1.23457e+06; the text is not an exact copy of the value.
    std::ostringstream s;
    std::visit(
        [&](auto&& x) {
            using T = std::decay_t<decltype(x)>;
            // An empty value gives empty text, unlike an empty handle or asset, which prints
            // "null".
            if constexpr (std::is_same_v<T, std::monostate>)
                s << "";
            else if constexpr (std::is_same_v<T, bool>)
                s << (x ? "True" : "False");
            else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, float>)
                s << x;
            else if constexpr (std::is_same_v<T, std::string>)
                s << x;
            else if constexpr (std::is_same_v<T, Vec2>)
                s << "(" << x.x << ", " << x.y << ")";
            else if constexpr (std::is_same_v<T, Vec3>)
                s << "(" << x.x << ", " << x.y << ", " << x.z << ")";
            else if constexpr (std::is_same_v<T, Quat>)
                s << "(" << x.x << ", " << x.y << ", " << x.z << ", " << x.w << ")";
            else if constexpr (std::is_same_v<T, Color>)
                s << "RGBA(" << x.r << ", " << x.g << ", " << x.b << ", " << x.a << ")";
            else if constexpr (std::is_same_v<T, Handle<Object>>)
                s << (x ? x->name() : "null");
            else if constexpr (std::is_same_v<T, Handle<Component>>) {
                // The handle is tested first because the name and type are read through it.
                if (x)
                    s << x->name() << " (" << x->typeName() << ")";
                else
                    s << "null";
            } else if constexpr (std::is_same_v<T, std::shared_ptr<Asset>>)
                s << (x ? x->assetName : "null");
            else if constexpr (std::is_same_v<T, ValueList>) {
                s << "[";
                // The separator goes before each item but the first, giving "[1, 2]", or "[]" for
                // an empty list. Strings are not quoted.
                for (size_t i = 0; i < x.size(); ++i) s << (i ? ", " : "") << x[i].text();
                s << "]";
            } else if constexpr (std::is_same_v<T, ValueRecord>) {
                s << "{";
                // Fields keep their stored order, as in "{a: 1, b: 2}".
                for (size_t i = 0; i < x.size(); ++i)
                    s << (i ? ", " : "") << x[i].first << ": " << x[i].second.text();
                s << "}";
            }
        },
        v);
    return s.str();
}

}  // namespace engine
