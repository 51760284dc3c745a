#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/scenes/SceneDesc.h"

namespace engine {

// Turns a value from a file into a field value of a registered field type, checking it on the way.
// Reads only the registry, so it is safe off the main thread.
class FieldReader {
  public:
    // A value that does not fit; `path` is the part below the field ("[2].radius"), if any.
    struct Error {
        std::string path;
        std::string reason;
    };
    static FieldValueDesc read(const nlohmann::json& v, const FieldType& type);
};

}  // namespace engine
