#pragma once
// What --help and --version print.
#include <string>

#include "app/RunPaths.h"

namespace velk {

// The version this build was made as (the project's version in CMake).
const char* gameVersion();

// The usage, then where this run would find and keep its files, the environment it reads and the controls.
std::string helpText(const RunPaths& paths);
// The game's version and the versions of the libraries it runs on (linked, and built against where SDL
// can tell the two apart).
std::string versionText();

}  // namespace velk
