#pragma once
// Where the game keeps its persistent store and log.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The --save-dir flag when given and non-empty, else $VELKMOTO_SAVE_DIR when set and non-empty, else
// $XDG_DATA_HOME/velkmoto, else $HOME/.local/share/velkmoto (each only when absolute); an empty path when
// none of them is set.
// Creates nothing.
std::filesystem::path resolveSaveDir(const std::optional<std::string>& flag);

// Creates the directory and its parents if missing; false with a reason when it cannot.
bool ensureDir(const std::filesystem::path& dir, std::string* error);

}  // namespace engine
