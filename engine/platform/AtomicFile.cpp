#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string systemError(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    if (const int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

}  // namespace

bool writeFileAtomically(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
    error.clear();
    std::error_code ec;
    const auto dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    const bool made = std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the folder '" + dir.string() + "': " + ec.message();
        return false;
    }
    // A new folder's own name reaches the disk only with the folder it is in.
    if (made) syncFolder(std::filesystem::absolute(dir, ec).parent_path());
    // Named with the process id, so two games writing one folder never share a temporary file.
    const std::string temp = path.string() + ".tmp-" + std::to_string(::getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create", temp);
        return false;
    }
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) error = systemError("cannot write", temp);
    if (::close(fd) != 0 && written) error = systemError("cannot write", temp);
    if (!error.empty() || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (error.empty()) error = systemError("cannot rename over", path.string());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with its folder.
    syncFolder(dir);
    return true;
}

}  // namespace engine
