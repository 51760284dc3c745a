#pragma once
// Where a run finds its content and keeps its files, as resolved from the command line, the environment
// and the executable's own place (a build tree or an installed prefix).
#include <filesystem>
#include <string>

#include "app/CommandLine.h"

namespace velk {

struct RunPaths {
    std::filesystem::path content;
    std::filesystem::path save;   // empty when no save folder can be named (no HOME)
    std::filesystem::path cache;  // empty likewise

    std::filesystem::path prefs() const { return save / "prefs.db"; }
    std::filesystem::path log() const { return save / "velkmoto.log"; }
    std::filesystem::path ghosts() const { return save / "ghosts"; }
    std::filesystem::path replays() const;
    std::filesystem::path screenshots() const;

    static RunPaths resolve(const Options& options, const std::string& argv0);
    // --content, else content/ beside the executable or its parent (a build tree), else the installed
    // share/velkmoto/content beside bin/, else the source tree's.
    static std::filesystem::path findContent(const Options& options, const std::string& argv0);
};

}  // namespace velk
