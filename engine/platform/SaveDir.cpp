#include "engine/platform/SaveDir.h"

#include <cstdlib>
#include <system_error>

namespace engine {
namespace {

std::optional<std::string> env(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// A relative base folder would put the save wherever the game was started: ignored, as the XDG base
// directory rules say.
std::optional<std::string> absoluteEnv(const char* name) {
    auto v = env(name);
    if (v && v->front() != '/') return std::nullopt;
    return v;
}

}  // namespace

std::filesystem::path resolveSaveDir(const std::optional<std::string>& flag) {
    if (flag && !flag->empty()) return *flag;
    if (auto dir = env("VELKMOTO_SAVE_DIR")) return *dir;
    // Empty XDG_DATA_HOME means unset, as the XDG base directory rules say.
    if (auto xdg = absoluteEnv("XDG_DATA_HOME")) return std::filesystem::path(*xdg) / "velkmoto";
    if (auto home = absoluteEnv("HOME"))
        return std::filesystem::path(*home) / ".local" / "share" / "velkmoto";
    // No home at all (a bare service environment): no guess, so saves never land in whatever folder the
    // game was started from.
    return {};
}

bool ensureDir(const std::filesystem::path& dir, std::string* error) {
    std::error_code ec;
    if (std::filesystem::is_directory(dir, ec)) return true;
    std::filesystem::create_directories(dir, ec);
    if (!ec && std::filesystem::is_directory(dir, ec)) return true;
    if (error) {
        *error = "cannot create directory " + dir.string() + ": " +
                 (ec ? ec.message() : std::string("a file of that name is in the way"));
    }
    return false;
}

}  // namespace engine
