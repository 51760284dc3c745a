// Runs the velkmoto executable headless, as a player's bot or a level author would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int status = -1;
    std::string out, err;
    std::vector<nlohmann::json> dumps() const {
        std::vector<nlohmann::json> d;
        std::istringstream s(out);
        std::string line;
        while (std::getline(s, line))
            if (!line.empty() && line[0] == '{') d.push_back(nlohmann::json::parse(line));
        return d;
    }
};

std::string readAll(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class AppRunner : public testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(testing::TempDir()) / ("velk-runner-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir / name;
        std::ofstream(p) << text;
        return p;
    }
    RunResult velkmoto(const std::string& args) {
        fs::path errFile = dir / "stderr.txt";
        std::string cmd = std::string(VELKMOTO_BINARY_DIR) + "/velkmoto " + args + " --save-dir '" +
                          (dir / "save").string() + "' 2>'" + errFile.string() + "'";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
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

}  // namespace

TEST_F(AppRunner, ScriptedKeysAndClicksShowInTheDumps) {
    auto script = write("s.txt",
                        "at 0.1 key down RightArrow\n"
                        "at 0.2 dump\n"
                        "at 0.3 key up RightArrow\n"
                        "at 0.3 click PressMe\n"
                        "at 0.5 dump\n"
                        "at 0.6 quit\n");
    RunResult r = velkmoto("--headless --scene Sandbox --dump - --script '" + script.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 3u) << "two dump commands and one at the end";
    EXPECT_EQ(d[0]["scene"], "Sandbox");
    EXPECT_EQ(d[0]["frame"], 12);
    EXPECT_EQ(d[0]["ui"]["texts"]["KeysLabel"], "Keys: RightArrow");
    EXPECT_EQ(d[1]["ui"]["texts"]["KeysLabel"], "Keys: | clicked");
    EXPECT_EQ(d[2]["frame"], 36);
    for (auto key : {"frame", "time", "scene", "timeScale", "player", "menu", "ui", "audio", "prefs", "log"})
        EXPECT_TRUE(d[0].contains(key)) << key;
}

TEST_F(AppRunner, ARecordedRunReplaysToTheSameDumps) {
    auto script = write("s.txt",
                        "at 0.05 key down Space\n"
                        "at 0.25 tap 640 360\n"
                        "at 0.3 dump\n"
                        "at 0.4 key up Space\n"
                        "at 0.7 dump\n");
    fs::path rec = dir / "rec.txt";
    RunResult first = velkmoto("--headless --scene Sandbox --seed 99 --frames 60 --dump - --script '" + script.string() +
                         "' --record '" + rec.string() + "'");
    ASSERT_EQ(first.status, 0) << first.err;
    std::string recorded = readAll(rec);
    EXPECT_NE(recorded.find("seed 99"), std::string::npos);
    EXPECT_NE(recorded.find("at 0.05 key down Space"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find("quit"), std::string::npos);

    RunResult second = velkmoto("--headless --scene Sandbox --dump - --replay '" + rec.string() + "'");
    ASSERT_EQ(second.status, 0) << second.err;
    auto a = first.dumps(), b = second.dumps();
    ASSERT_EQ(a.size(), 3u);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        // The log mentions nothing run-specific but the save directory is the same folder here.
        EXPECT_EQ(a[i].dump(), b[i].dump()) << "dump " << i;
    }
}

TEST_F(AppRunner, BadInputEndsTheRunWithAClearMessageAndStatus) {
    auto bad = write("bad.txt", "at 0 dump\nat 0.5 key wiggle A\n");
    auto ghost = write("ghost.txt", "at 0.1 click NoSuchButton\n");
    struct Case {
        std::string args;
        int status;
        std::string message;
    } cases[] = {
        {"--headless --script '" + bad.string() + "'", 2, "script:2: expected 'key down NAME' or 'key up NAME'"},
        {"--headless", 2, "needs --script, --replay or --frames"},
        {"--headless --frames 5 --fps zero", 2, "bad value for --fps"},
        {"--frobnicate", 2, "unknown option '--frobnicate'"},
        {"--headless --frames 5 --scene NoSuchScene", 1, "no scene 'NoSuchScene'"},
        {"--headless --scene Sandbox --script '" + ghost.string() + "'", 1,
         "script:1: no active UI rectangle named 'NoSuchButton'"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = velkmoto(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    RunResult help = velkmoto("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage: velkmoto"), std::string::npos);
}

TEST_F(AppRunner, TheLogAndTheStoreLiveInTheSaveDirectory) {
    RunResult r = velkmoto("--headless --scene Sandbox --frames 2");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "save" / "prefs.db"));
    EXPECT_NE(readAll(dir / "save" / "velkmoto.log").find("scene 'Sandbox' loaded"), std::string::npos);
}
