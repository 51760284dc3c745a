#include "engine/scenes/SceneError.h"

namespace engine {

std::string ScenePlace::format(const std::string& reason) const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line) + ":" + std::to_string(column);
    std::string where;
    if (!object.empty()) where += "object '" + object + "'";
    if (!component.empty()) where += (where.empty() ? "" : ", ") + std::string("component ") + component;
    if (!field.empty()) where += (where.empty() ? "" : ", ") + std::string("field '") + field + "'";
    if (!where.empty()) s += ": " + where;
    return s + ": " + reason;
}

}  // namespace engine
