#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// Parses JSON text. A syntax error becomes a SceneError with line and column and, when the text is a
// scene or template file, the path of the object and the field that were being read.
enum class JsonLayout { Plain, Scene, Template };

// Deeper documents are refused with an error: nesting costs stack in every reader after the parse.
constexpr size_t kMaxJsonDepth = 128;

class JsonReader {
  public:
    static nlohmann::json parse(std::string_view text, const std::string& file,
                                JsonLayout layout = JsonLayout::Plain);
};

}  // namespace engine
