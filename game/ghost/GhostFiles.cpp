#include "game/ghost/GhostFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// A ghost of the longest ride allowed is a few megabytes; anything far past it is not a ghost.
constexpr std::uintmax_t kMaxFileBytes = 64ull << 20;

bool plainName(const std::string& s) {
    if (s.empty() || s.size() > 64) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::string systemError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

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

void syncFolder(const fs::path& folder) {
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace

std::string GhostFiles::pathFor(const std::string& level, const std::string& rider) {
    if (folder_.empty() || !plainName(level) || !plainName(rider)) return {};
    return (fs::path(folder_) / (level + "." + rider)).string();
}

std::optional<GhostRun> GhostFiles::load(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !fs::exists(path, ec)) return std::nullopt;
    if (!fs::is_regular_file(path, ec)) {
        setAside(path, "not a regular file");
        return std::nullopt;
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        setAside(path, ec ? ec.message() : "larger than any ghost");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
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
    error.clear();
    std::error_code ec;
    const fs::path target(path);
    const bool made = fs::create_directories(target.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder '" + target.parent_path().string() + "': " + ec.message();
        return false;
    }
    // A new folder's own name reaches the disk only with the folder it is in.
    if (made) syncFolder(target.parent_path().parent_path());
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create", temp);
        return false;
    }
    const bool written = writeAll(fd, run.encode()) && ::fsync(fd) == 0;
    if (!written) error = systemError("cannot write", temp);
    if (::close(fd) != 0 && written) error = systemError("cannot write", temp);
    if (!error.empty() || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (error.empty()) error = systemError("cannot rename over", path);
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with its folder.
    syncFolder(target.parent_path());
    return true;
}

}  // namespace game
