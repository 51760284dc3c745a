#pragma once
// Writing a whole file so that a crash or a power cut leaves either the old file or the whole new one.
#include <filesystem>
#include <string>

namespace engine {

// Writes `bytes` to a temporary file beside `path`, flushes it to the disk, renames it over `path` and
// flushes the folder; makes the folder if needed. False with the reason, the old file untouched, when any
// step fails.
bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string& error);

}  // namespace engine
