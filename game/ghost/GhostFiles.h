#pragma once
// Where ghosts are kept (`<folder>/<Level>.<Rider>`), reading one back and writing one so that a crash or a
// power cut never leaves a half-written file in its place.
#include <optional>
#include <string>

#include "game/ghost/GhostRun.h"

namespace game {

class GhostFiles {
  public:
    GhostFiles() = delete;

    // The ghosts folder of this run; empty keeps no ghosts (a replay playing on a store of its own).
    static void setFolder(std::string dir) { folder_ = std::move(dir); }
    static const std::string& folder() { return folder_; }

    // The file of a level and rider; empty without a folder or for a name that is not a plain file name.
    static std::string pathFor(const std::string& level, const std::string& rider);

    // The ghost in `path`, or nullopt when there is none. A file that does not parse is renamed to
    // `path + ".bad"` with an error line in the log, so the next ride records a fresh one.
    static std::optional<GhostRun> load(const std::string& path);

    // A temporary file beside `path`, flushed to the disk, then renamed over it; false with a reason, and the
    // old file untouched, when any step fails.
    static bool save(const GhostRun& run, const std::string& path, std::string& error);

    static constexpr const char* kBadSuffix = ".bad";

  private:
    static inline std::string folder_;
};

}  // namespace game
