/*
 * Names, lists and writes the replay files of one folder. The save time is part of the file name,
 * and files sorts by it without opening a file. writeNew puts the text in a temporary file,
 * flushes it and only then renames it, so the final name never stands for a half-written replay.
 * Failures come back as an empty path with a message in error.
 */
#include "game/replays/ReplayStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace fs = std::filesystem;

namespace game {

namespace {

std::string safe(const std::string& s) {
    std::string out;
    // Dots are replaced too, which leaves the dots of a file name as separators only: "Level 1.2"
    // becomes "Level_1_2".
    for (char c : s) out += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return out.empty() ? "_" : out;
}

std::string stamp(std::time_t t, const char* format) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    // strftime returns 0 when the text does not fit, and buf is then not usable, so the result is
    // empty.
    return std::strftime(buf, sizeof buf, format, &tm) ? buf : "";
}

// The "YYYYMMDD-HHMMSS" part of a name made by fileName, or "" for a name of another form.
std::string savedPart(const fs::path& p) {
    std::string stem = p.stem().string();
    auto dot = stem.rfind('.');
    return dot == std::string::npos ? "" : stem.substr(dot + 1);
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        // A signal came before any byte was written, so the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // write may take fewer bytes than asked for; the next round goes on from the first one
        // left.
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

fs::path ReplayStore::folder(const fs::path& saveDir) {
    return saveDir / "replays";
}

std::string ReplayStore::fileName(const std::string& level, const std::string& rider, std::time_t savedAt) {
    return safe(level) + "." + safe(rider) + "." + stamp(savedAt, "%Y%m%d-%H%M%S") + kExtension;
}

std::string ReplayStore::dateText(std::time_t t) {
    return stamp(t, "%Y-%m-%d %H:%M");
}

std::vector<fs::path> ReplayStore::files(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    // The error code form does not throw for a folder that cannot be opened: a missing folder
    // simply gives an empty list.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == kExtension) out.push_back(it->path());
    std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
        std::string sa = savedPart(a), sb = savedPart(b);
        // Later stamps come first. A second save in the same second ends in "-2" and so sorts
        // before the one without a suffix; equal stamps fall back to the file name for a fixed
        // order.
        return sa != sb ? sa > sb : a.filename() < b.filename();
    });
    return out;
}

fs::path ReplayStore::writeNew(const fs::path& dir, const std::string& name, const std::string& text,
                               std::string& error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        error = "cannot make the replay folder '" + dir.string() + "': " + ec.message();
        return {};
    }
    fs::path target = dir / name;
    const std::string stem = fs::path(name).stem().string();
    // The count starts at 2 because the plain name is the first, so the next save of that name
    // gets "-2".
    for (int n = 2; fs::exists(target, ec) && n < 1000; ++n)
        target = dir / (stem + "-" + std::to_string(n) + kExtension);
    // Placed in the same folder so that the rename stays within one file system.
    fs::path temp = dir / ("." + target.filename().string() + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write '" + temp.string() + "': " + std::strerror(errno);
        return {};
    }
    // The flush must come before the rename; otherwise a crash could leave the final name on a
    // file whose contents never reached the disk.
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    // Kept now because close may overwrite errno before the message is built.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        error = "cannot write '" + temp.string() + "': " + std::strerror(writeErrno);
        fs::remove(temp, ec);
        return {};
    }
    fs::rename(temp, target, ec);
    if (ec) {
        error = "cannot rename '" + temp.string() + "' to '" + target.string() + "': " + ec.message();
        fs::remove(temp, ec);
        return {};
    }
    // The rename itself reaches the disk with the folder's entry.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here is not reported, since the replay already stands under its final name.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return target;
}

}  // namespace game
