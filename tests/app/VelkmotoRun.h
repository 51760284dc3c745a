#pragma once
// Runs the built velkmoto executable in a folder of the test's own, as a bot or a level author would.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace velk_test {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct RunResult {
    int status = -1;
    std::string out, err;
    // The JSON lines of standard output (a run with --dump -).
    std::vector<nlohmann::json> dumps() const {
        std::vector<nlohmann::json> d;
        std::istringstream s(out);
        std::string line;
        while (std::getline(s, line))
            if (!line.empty() && line[0] == '{') d.push_back(nlohmann::json::parse(line));
        return d;
    }
};

class VelkmotoRun : public testing::Test {
  protected:
    // Each test gets a clean folder named after it; the save directory is `dir/save`.
    void makeFolder(const std::string& prefix) {
        // The process id keeps two checkouts running the same test at once out of each other's saves.
        dir = fs::path(testing::TempDir()) /
              (prefix + std::to_string(getpid()) + "-" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    // `prefix` goes before the binary: environment settings or a wrapper such as xvfb-run.
    // `saveDir` false leaves out --save-dir, so the game looks for its save folder itself.
    RunResult velkmoto(const std::string& args, const std::string& prefix = "", bool saveDir = true) {
        fs::path errFile = dir / "stderr.txt";
        std::string cmd = prefix + " " + std::string(VELKMOTO_BINARY_DIR) + "/velkmoto " + args +
                          (saveDir ? " --save-dir '" + (dir / "save").string() + "'" : std::string()) +
                          " 2>'" + errFile.string() + "'";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::array<char, 4096> buf;
        size_t n;
        while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        int st = pclose(p);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        r.err = readAll(errFile);
        return r;
    }
    fs::path dir;
};

}  // namespace velk_test
