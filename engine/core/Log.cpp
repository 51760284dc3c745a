// One mutex guards the stderr flag, the log file and the sink list. Sinks run under it, in registration
// order, so a sink must not write to the log itself: a line logged from inside a sink goes to stderr only
// (and only if stderr is enabled).
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine::log {
namespace {

struct State {
    std::mutex mutex;
    bool toStderr = true;
    std::FILE* file = nullptr;
    std::filesystem::path filePath;
    uintmax_t fileBytes = 0;
    uintmax_t maxFileBytes = kMaxLogFileBytes;
    std::vector<std::pair<int, Sink>> sinks;
    int nextSinkId = 1;
};

// Never destroyed, so code that logs from a static destructor still finds it.
State& state() {
    static State* s = new State;
    return *s;
}

// Set while this thread is inside write(), so a sink that logs cannot deadlock on the mutex.
thread_local bool tInsideWrite = false;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

std::string formatLine(LogLevel level, std::string_view text) {
    std::string line;
    line.reserve(text.size() + 12);
    line += '[';
    line += levelName(level);
    line += "] ";
    line += text;
    line += '\n';
    return line;
}

// Past the size cap the file becomes "<file>.1" and a new one starts. Called under the lock.
void rotate(State& s) {
    std::fclose(s.file);
    s.file = nullptr;
    std::filesystem::path old = s.filePath;
    old += ".1";
    std::error_code ec;
    std::filesystem::rename(s.filePath, old, ec);
    // If the rename failed the file is reopened for appending; better a long log than none.
    s.file = std::fopen(s.filePath.c_str(), ec ? "a" : "w");
    s.fileBytes = 0;
}

void writeStderr(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

// Steps back from cut to the start of a UTF-8 sequence.
size_t sequenceStart(std::string_view text, size_t cut) {
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
    return cut;
}

}  // namespace

std::string clip(std::string_view text, size_t max) {
    if (text.size() <= max) return std::string(text);
    const size_t head = sequenceStart(text, max / 2);
    const size_t tail = sequenceStart(text, text.size() - max / 3);
    std::string out(text.substr(0, head));
    out += "...[" + std::to_string(tail - head) + " bytes cut]...";
    out += text.substr(tail);
    return out;
}

namespace {
void writeLine(LogLevel level, std::string_view fullText, bool toStderr);
}  // namespace

void write(LogLevel level, std::string_view fullText) {
    writeLine(level, fullText, true);
}

void detail(std::string_view text) {
    writeLine(LogLevel::Info, text, false);
}

namespace {
void writeLine(LogLevel level, std::string_view fullText, bool toStderr) {
    const std::string clipped =
        fullText.size() > kMaxLineBytes ? clip(fullText, kMaxLineBytes) : std::string();
    const std::string_view text = clipped.empty() ? fullText : std::string_view(clipped);
    const std::string line = formatLine(level, text);
    State& s = state();
    if (tInsideWrite) {
        // This thread already holds the mutex, so reading the flag is safe.
        if (s.toStderr && toStderr) writeStderr(line);
        return;
    }
    std::lock_guard lock(s.mutex);
    // Cleared on the way out even if a sink throws.
    struct Reentry {
        Reentry() { tInsideWrite = true; }
        ~Reentry() { tInsideWrite = false; }
    } reentry;
    if (s.toStderr && toStderr) writeStderr(line);
    if (s.file && s.fileBytes + line.size() > s.maxFileBytes && s.fileBytes > 0) rotate(s);
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        s.fileBytes += line.size();
        // Flushed per line so a crash loses nothing that was logged before it.
        std::fflush(s.file);
    }
    if (!s.sinks.empty()) {
        const LogLine entry{level, std::string(text)};
        for (auto& [id, sink] : s.sinks) sink(entry);
    }
}
}  // namespace

bool openFile(const std::filesystem::path& path, uintmax_t maxBytes) {
    std::string failure;
    {
        State& s = state();
        std::lock_guard lock(s.mutex);
        if (path.empty()) {
            if (s.file) std::fclose(s.file);
            s.file = nullptr;
            s.filePath.clear();
            return true;
        }
        std::error_code ec;
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        if (ec) {
            failure = "cannot create the directory of log file " + path.string() + ": " + ec.message();
        } else if (std::FILE* f = std::fopen(path.c_str(), "a")) {
            if (s.file) std::fclose(s.file);
            s.file = f;
            s.filePath = path;
            s.maxFileBytes = maxBytes;
            s.fileBytes = std::filesystem::file_size(path, ec);
            if (ec) s.fileBytes = 0;
            // A log left over-long by an older run is rotated before this run writes to it.
            if (s.fileBytes > maxBytes) rotate(s);
            return true;
        } else {
            failure = "cannot open log file " + path.string() + ": " + std::strerror(errno);
        }
    }
    // Logged after the lock is released; a file that was open before stays open.
    error(failure);
    return false;
}

void setStderr(bool enabled) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

int addSink(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    const int id = s.nextSinkId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeSink(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

Capture::Capture() : id_(addSink([this](const LogLine& line) { lines_.push_back(line); })) {}

Capture::~Capture() {
    removeSink(id_);
}

bool Capture::contains(std::string_view fragment) const {
    return count(fragment) > 0;
}

int Capture::count(std::string_view fragment) const {
    int n = 0;
    for (const LogLine& line : lines_) {
        if (line.text.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace engine::log
