#pragma once
// Runs a program (usually this test executable again) with a changed environment and collects its output,
// so tests that need process-wide SDL settings keep them out of the other tests.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace audio_test {

struct ChildResult {
    int exitCode = -1;
    std::string output;
};

inline ChildResult runChild(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!env.count(entry.substr(0, entry.find('=')))) vars.push_back(entry);
    }
    for (const auto& [k, v] : env) vars.push_back(k + "=" + v);
    std::vector<char*> envp, argv;
    for (auto& s : vars) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (auto& s : argsCopy) argv.push_back(s.data());
    argv.push_back(nullptr);

    const auto log =
        std::filesystem::temp_directory_path() / ("velk_child_" + std::to_string(::getpid()) + ".log");
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd, 1);
    posix_spawn_file_actions_adddup2(&actions, fd, 2);
    ChildResult result;
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(fd);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    std::filesystem::remove(log);
    return result;
}

// Runs one test of this executable (disabled tests included) in a child process.
inline ChildResult runTestInChild(const std::string& test, const std::map<std::string, std::string>& env) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    return runChild({self, "--gtest_filter=" + test, "--gtest_also_run_disabled_tests"}, env);
}

}  // namespace audio_test
