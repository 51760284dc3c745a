#pragma once
// The game log: information, warning and error lines to stderr and to velkmoto.log in the save directory.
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

void write(LogLevel level, std::string_view text);
inline void info(std::string_view text) {
    write(LogLevel::Info, text);
}
inline void warning(std::string_view text) {
    write(LogLevel::Warning, text);
}
inline void error(std::string_view text) {
    write(LogLevel::Error, text);
}

// Also append every line to this file (the save directory's velkmoto.log); an empty path closes it.
bool openFile(const std::filesystem::path& path);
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
