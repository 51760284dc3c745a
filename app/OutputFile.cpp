/*
 * Wraps a C stream so that a failure sticks: fail() records the reason, later writes are refused
 * at once, and close() keeps reporting it until the next opening.
 */
#include "app/OutputFile.h"

#include <cerrno>
#include <cstring>

namespace velk {

OutputFile::~OutputFile() {
    close();
}

bool OutputFile::open(const std::string& path) {
    close();
    name_ = "'" + path + "'";
    failed_ = readerGone_ = false;
    error_.clear();
    file_ = std::fopen(path.c_str(), "wb");
    owned_ = file_ != nullptr;
    if (!file_) return fail(errno);
    return true;
}

void OutputFile::openStandardOutput(bool closed) {
    close();
    name_ = "standard output";
    failed_ = readerGone_ = false;
    error_.clear();
    file_ = stdout;
    owned_ = false;
    if (closed) fail(EPIPE);
}

bool OutputFile::fail(int err) {
    failed_ = true;
    readerGone_ = err == EPIPE;
    error_ = "cannot write " + name_ + ": " + std::strerror(err);
    return false;
}

bool OutputFile::write(const std::string& text) {
    if (!file_ || failed_) return false;
    // Cleared so that an old errno is not taken for this failure; EIO stands in when the library
    // sets none.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        return fail(errno ? errno : EIO);
    return true;
}

bool OutputFile::close() {
    if (!file_) return !failed_;
    std::FILE* f = file_;
    // Forgotten before it is closed, so a second close(), such as the destructor's, cannot touch
    // the stream again.
    file_ = nullptr;
    errno = 0;
    const bool ok = owned_ ? std::fclose(f) == 0 : std::fflush(f) == 0;
    if (!ok && !failed_) return fail(errno ? errno : EIO);
    return !failed_;
}

}  // namespace velk
