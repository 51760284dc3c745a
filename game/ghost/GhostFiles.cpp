#include "game/ghost/GhostFiles.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// A ghost of the longest ride allowed is a few megabytes; anything far past it is not a ghost.
constexpr std::uintmax_t kMaxFileBytes = 64ull << 20;

// Dots are refused along with slashes, so the dot that pathFor puts between level and rider is the
// only one and two different pairs cannot share a file name.
bool plainName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

// The rename replaces an earlier set-aside file of the same name, so at most the latest damaged
// one is kept per ghost.
void setAside(const std::string& path, const std::string& why) {
    const std::string bad = path + GhostFiles::kBadSuffix;
    std::error_code ec;
    fs::rename(path, bad, ec);
    if (ec) {
        engine::log::error("ghost file '" + path + "' is damaged (" + why +
                           ") and cannot be set aside: " + ec.message() + "; riding without a ghost");
        return;
    }
    engine::log::error("ghost file '" + path + "' is damaged (" + why + "); set aside as '" + bad +
                       "', riding without a ghost");
}

}  // namespace

std::string GhostFiles::pathFor(const std::string& level, const std::string& rider) {
    if (folder_.empty() || !plainName(level) || !plainName(rider)) return {};
    return (fs::path(folder_) / (level + "." + rider)).string();
}

std::optional<GhostRun> GhostFiles::load(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
    // A folder or device under this name would block later saves, so it is moved aside too.
    if (!fs::is_regular_file(path, ec)) {
        setAside(path, "not a regular file");
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    // Checked before reading, so an oversized file is never pulled into memory.
    if (ec || size > kMaxFileBytes) {
        setAside(path, ec ? ec.message() : "larger than any ghost");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // A file that cannot be opened stays where it is: its contents were not seen, so nothing shows
    // them to be damaged.
    if (!in && !in.eof()) {
        engine::log::error("ghost file '" + path + "' cannot be read; riding without a ghost");
        return std::nullopt;
    }
    std::string why;
    auto run = GhostRun::decode(bytes.str(), why);
    if (!run) setAside(path, why);
    return run;
}

bool GhostFiles::save(const GhostRun& run, const std::string& path, std::string& error) {
    return engine::writeFileAtomically(path, run.encode(), error);
}

}  // namespace game
