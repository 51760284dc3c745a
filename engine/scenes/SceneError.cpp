#include "engine/scenes/SceneError.h"

#include "engine/core/Log.h"

namespace engine {

std::string ScenePlace::format(const std::string& reason) const {
    // A hostile file can make any part huge (a name of megabytes echoed back): keep each readable.
    constexpr size_t kPart = 300;
    std::string s = log::clip(file, kPart);
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    std::string where;
    if (!object.empty()) where += "object '" + log::clip(object, kPart) + "'";
    if (!component.empty())
        where += (where.empty() ? "" : ", ") + std::string("component ") + log::clip(component, kPart);
    if (!field.empty())
        where += (where.empty() ? "" : ", ") + std::string("field '") + log::clip(field, kPart) + "'";
    if (!where.empty()) s += ": " + where;
    return s + ": " + log::clip(reason, 2 * kPart);
}

}  // namespace engine
