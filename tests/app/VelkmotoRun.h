#pragma once
// Runs the built velkmoto executable in a folder of the test's own, as a bot or a level author would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProcess.h"

namespace velk_test {

namespace fs = std::filesystem;

inline std::string readAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

struct RunResult : velk::GameProcessResult {
    std::string err;
};

// A folder of this process's own under the test temp folder: two checkouts testing at once do not clash.
inline fs::path processFolder(const std::string& name) {
    const fs::path dir = fs::path(testing::TempDir()) / (name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// `prefix` goes before the binary: environment settings or a wrapper such as xvfb-run. The standard error
// is kept in `dir`/stderr.txt.
inline RunResult runVelkmoto(const std::string& args, const fs::path& dir, const std::string& prefix = "") {
    const fs::path errFile = dir / "stderr.txt";
    RunResult r;
    static_cast<velk::GameProcessResult&>(r) =
        velk::runGameProcess(prefix + " " + std::string(VELKMOTO_BINARY_DIR) + "/velkmoto " + args, errFile);
    r.err = readAll(errFile);
    return r;
}

class VelkmotoRun : public testing::Test {
  protected:
    // Each test gets a clean folder named after it; the save directory is `dir/save`.
    void makeFolder(const std::string& prefix) {
        dir = processFolder(prefix +
                            std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    // The prefix of a run in an Xvfb window. SDL keeps the session bus open for the screen-saver inhibit and
    // libdbus frees its cache only in a shutdown nobody calls, and SDL's X11 layer keeps a few bytes to the
    // end of the process: under a leak checker neither is a fault of the run.
    std::string windowPrefix() {
        const fs::path supp = write("lsan.supp", "leak:libdbus-1.so\nleak:libSDL2\n");
        return "SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions='" + supp.string() +
               "' xvfb-run -a -s '-screen 0 1280x720x24'";
    }
    // `saveDir` false leaves out --save-dir, so the game looks for its save folder itself.
    RunResult velkmoto(const std::string& args, const std::string& prefix = "", bool saveDir = true) {
        return runVelkmoto(args + (saveDir ? " --save-dir '" + (dir / "save").string() + "'" : std::string()),
                           dir, prefix);
    }
    fs::path dir;
};

}  // namespace velk_test
