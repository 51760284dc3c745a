/*
 * Answers questions about the machine from Linux's /proc and /sys files, with system calls as the
 * fallback when a file is missing or unusable. Memory is measured once and cached, while processor
 * count and model are read afresh on each call. The meminfo parser takes plain text, so it can be
 * tried without the real file.
 */
#include "engine/platform/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <thread>

namespace engine {

namespace {

// A file that cannot be opened reads as empty, which callers treat as no answer. NUL bytes inside
// the content are kept.
std::string readFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Firmware strings end in a newline or a NUL (device tree) and may carry padding.
std::string trimmed(std::string s) {
    auto junk = [](char c) { return c == '\0' || c == '\n' || c == '\r' || c == ' ' || c == '\t'; };
    while (!s.empty() && junk(s.back())) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && junk(s[start])) ++start;
    return s.substr(start);
}

int readSystemMemory() {
    if (auto mb = SystemInfo::parseMemTotalMegabytes(readFile("/proc/meminfo"))) return *mb;
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying, since the byte count can exceed a 32-bit long: 2097152 pages of
    // 4096 bytes give 8192 megabytes.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

std::optional<int> SystemInfo::parseMemTotalMegabytes(std::string_view text) {
    constexpr std::string_view key = "MemTotal:";
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        // After a last line without a newline this lies past the end of the text, which ends the
        // loop.
        at = end + 1;
        if (!line.starts_with(key)) continue;
        line.remove_prefix(key.size());
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        long long kb = 0;
        auto [rest, ec] = std::from_chars(line.data(), line.data() + line.size(), kb);
        // The first MemTotal line decides: a bad number or unit gives nullopt without looking
        // further.
        if (ec != std::errc() || kb < 0) return std::nullopt;
        std::string_view unit(rest, line.data() + line.size() - rest);
        while (!unit.empty() && unit.front() == ' ') unit.remove_prefix(1);
        if (unit != "kB") return std::nullopt;
        // Rounds down: "MemTotal: 8000000 kB" gives 7812.
        return static_cast<int>(kb / 1024);
    }
    return std::nullopt;
}

int SystemInfo::systemMemorySize() {
    // Tested before the cached value, so an override works even after the memory has been
    // measured, and measuring is skipped while it is set.
    if (memoryOverride_) return *memoryOverride_;
    static const int megabytes = readSystemMemory();
    return megabytes;
}

int SystemInfo::processorCount() {
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online > 0) return static_cast<int>(online);
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

std::string SystemInfo::deviceModel() {
    // The first source with text left after trimming wins; otherwise the result looks like "x86_64
    // Linux".
    for (const char* path : {"/sys/class/dmi/id/product_name", "/proc/device-tree/model"}) {
        std::string model = trimmed(readFile(path));
        if (!model.empty()) return model;
    }
    utsname u{};
    if (uname(&u) == 0) return std::string(u.machine) + " " + u.sysname;
    return "Unknown";
}

}  // namespace engine
