#pragma once
// The game log: information, warning and error lines to stderr and to velkmoto.log in the save directory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

// Text cut to at most about `max` bytes, keeping its start and its end (where an error says why) and
// never splitting a UTF-8 sequence; shorter text comes back as it is.
std::string clip(std::string_view text, size_t max);

// Lines longer than this are clipped: an echoed value must not make a line of megabytes.
constexpr size_t kMaxLineBytes = 4000;

void write(LogLevel level, std::string_view text);
inline void info(std::string_view text) {
    write(LogLevel::Info, text);
}
// An information line for the log file and the sinks (a state dump's "log") only: a step of the game a
// maintainer may look for, which a player running the game in a terminal need not read.
void detail(std::string_view text);
inline void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
inline void error(std::string_view text) {
    write(LogLevel::Error, text);
}

// Also append every line to this file (the save directory's velkmoto.log); an empty path closes it.
// When the file passes maxBytes it is renamed to "<file>.1" (replacing the older one) and a fresh file
// starts, so the log never holds more than about twice maxBytes.
constexpr uintmax_t kMaxLogFileBytes = 4 * 1024 * 1024;
bool openFile(const std::filesystem::path& path, uintmax_t maxBytes = kMaxLogFileBytes);
void setStderr(bool enabled);

// A sink sees every line written while it is registered, from whichever thread wrote it. Sinks are
// called under the log's lock, in registration order: a sink must not add or remove sinks, nor log (such a
// line reaches stderr only).
using Sink = std::function<void(const LogLine&)>;
int addSink(Sink sink);
void removeSink(int id);

// Collects the lines written during its lifetime; tests assert on them.
class Capture {
  public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

  private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace log
}  // namespace engine
