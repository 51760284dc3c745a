#pragma once
// Runs the velkmoto executable as a child process, as a test, a bot or a content tool does: the command
// line through the shell, standard output kept, standard error to a file.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velk {

struct GameProcessResult {
    int status = -1;  // the exit status; -1 when it did not start or did not exit
    std::string out;
    // The JSON lines of standard output (a run with --dump -).
    std::vector<nlohmann::json> dumps() const;
};

// `commandLine` is given to the shell as it is, so the caller quotes the paths in it.
GameProcessResult runGameProcess(const std::string& commandLine, const std::filesystem::path& errFile);

}  // namespace velk
