#pragma once
// Linked programs kept on disk between runs (the driver's own binary form), so a launch links its shaders
// from the cache instead of compiling them. A file is named after the driver and the sources; one that is
// stale (another driver, other sources, a binary the driver now refuses) or unreadable is passed over and
// written anew. Off until a folder is set.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform/Gl.h"

namespace engine::render {

class ProgramBinaryCache {
  public:
    // Where the app keeps it: $XDG_CACHE_HOME/velkmoto, else $HOME/.cache/velkmoto; empty without either.
    static std::filesystem::path defaultFolder();
    // An empty folder turns the cache off (the default).
    static void setFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();

    // A linked program made from the cached binary for these sources on this driver; 0 when there is
    // none that the driver accepts.
    static GLuint load(const std::string& vertexSource, const std::string& fragmentSource);
    // Keeps a freshly linked program's binary; quietly does nothing where the driver gives none or the
    // folder cannot be written. The program must have been linked with the retrievable hint.
    static void store(GLuint program, const std::string& vertexSource, const std::string& fragmentSource);
    // True where the driver hands out program binaries at all.
    static bool supported();

    // The file these sources' binary goes to on this driver.
    static std::filesystem::path fileFor(const std::string& vertexSource, const std::string& fragmentSource);

    // Counters since the start of the run, for the log and the tests.
    struct Counts {
        int loaded = 0, stored = 0, passedOver = 0;
    };
    static Counts counts();
    static void resetCounts();
};

}  // namespace engine::render
