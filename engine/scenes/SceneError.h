#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Where in a scene or template file something went wrong: every load error names these.
struct ScenePlace {
    ScenePlace() = default;
    explicit ScenePlace(std::string f, std::string o = {}, std::string c = {}, std::string fi = {})
        : file(std::move(f)), object(std::move(o)), component(std::move(c)), field(std::move(fi)) {}
    std::string file;
    int line = 0;  // 0: unknown (only syntax errors know their line)
    int column = 0;
    std::string object;     // path from the top of the file
    std::string component;  // component type name
    std::string field;      // field name, with [i] and .name for list elements and record fields
    std::string format(const std::string& reason) const;
};

// A load stops at its first error; the message names file, object path and field.
class SceneError : public std::runtime_error {
  public:
    SceneError(const ScenePlace& place, const std::string& reason)
        : std::runtime_error(place.format(reason)), place_(place) {}
    const ScenePlace& place() const { return place_; }

  private:
    ScenePlace place_;
};

}  // namespace engine
