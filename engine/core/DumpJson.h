#pragma once
// The form of the state dump's entries, so a system can fill in its part without knowing the dump.
#include <nlohmann/json.hpp>

namespace engine {

using DumpJson = nlohmann::ordered_json;

}  // namespace engine
