/*
 * Runs a shell command to its end while gathering its standard output in memory, from which
 * dumps() can later pick the lines that hold JSON objects.
 */
#include "app/GameProcess.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>

namespace velk {

std::vector<nlohmann::json> GameProcessResult::dumps() const {
    std::vector<nlohmann::json> d;
    std::istringstream s(out);
    std::string line;
    while (std::getline(s, line)) {
        if (line.empty() || line[0] != '{') continue;
        // The false argument turns exceptions off, so malformed text comes back as a discarded
        // value.
        auto j = nlohmann::json::parse(line, nullptr, false);
        // A line cut short (a run killed mid-write) is left out; callers count what they expected.
        if (!j.is_discarded()) d.push_back(std::move(j));
    }
    return d;
}

GameProcessResult runGameProcess(const std::string& commandLine, const std::filesystem::path& errFile) {
    const std::string cmd = commandLine + " 2>'" + errFile.string() + "'";
    GameProcessResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
    const int st = pclose(p);
    // WEXITSTATUS has a meaning only after a normal exit, so any other end gives -1.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

}  // namespace velk
