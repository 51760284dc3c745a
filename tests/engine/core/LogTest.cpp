#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/velk-log-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override {
        // An empty path closes the current file, which has to happen before the directory holding
        // it is removed.
        log::openFile({});
        log::setStderr(true);
        std::filesystem::remove_all(dir_);
    }
    static std::string readFile(const std::filesystem::path& p) {
        // Binary mode keeps the byte counts exact for the size checks.
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::filesystem::path dir_;
};

TEST_F(LogTest, StderrLineCarriesTheLevel) {
    const struct {
        LogLevel level;
        const char* expected;
    } cases[] = {{LogLevel::Info, "[info] hello\n"},
                 {LogLevel::Warning, "[warning] hello\n"},
                 {LogLevel::Error, "[error] hello\n"}};
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        log::write(c.level, "hello");
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.expected);
    }
    log::setStderr(false);
    ::testing::internal::CaptureStderr();
    log::error("quiet");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LogTest, ADetailGoesToTheFileAndTheSinksButNotToStderr) {
    const auto file = dir_ / "detail.log";
    ASSERT_TRUE(log::openFile(file));
    log::Capture capture;
    ::testing::internal::CaptureStderr();
    log::detail("CheckPoint1");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(capture.contains("CheckPoint1"));
    log::openFile({});
    EXPECT_EQ(readFile(file), "[info] CheckPoint1\n");
}

TEST_F(LogTest, SinksRunInRegistrationOrderUntilRemoved) {
    log::setStderr(false);
    std::vector<std::string> calls;
    // The lambdas hold a reference to calls, so both sinks must be removed before the vector goes
    // out of scope.
    const int a = log::addSink([&](const LogLine& l) { calls.push_back("a:" + l.text); });
    const int b = log::addSink([&](const LogLine& l) { calls.push_back("b:" + l.text); });
    log::Capture capture;
    log::warning("one");
    log::removeSink(a);
    log::info("two");
    log::removeSink(b);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:one", "b:one", "b:two"}));
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(capture.lines()[1].level, LogLevel::Info);
    // "one" and "two" each contain an o.
    EXPECT_EQ(capture.count("o"), 2);
    EXPECT_FALSE(capture.contains("three"));
}

TEST_F(LogTest, CaptureStopsSeeingLinesWhenDestroyed) {
    log::setStderr(false);
    log::Capture outer;
    {
        log::Capture inner;
        log::info("inside");
        EXPECT_TRUE(inner.contains("inside"));
    }
    log::info("after");
    // outer saw "inside" as well as "after": a nested Capture doesn't take lines away from the one
    // around it.
    EXPECT_EQ(outer.lines().size(), 2u);
}

TEST_F(LogTest, FileIsAppendedLineByLineAndParentsAreCreated) {
    const auto path = dir_ / "a" / "b" / "velkmoto.log";
    // An ofstream doesn't create directories, so the parents are made by hand for this first file.
    // The later "new/deeper" path is left missing, to show that openFile creates them.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "earlier run\n";
    log::setStderr(false);
    ASSERT_TRUE(log::openFile(path));
    log::info("one");
    // Flushed per line: visible before the file is closed.
    EXPECT_EQ(readFile(path), "earlier run\n[info] one\n");
    log::error("two");
    // Closing counts as success, so the result is true although no file is open afterwards.
    ASSERT_TRUE(log::openFile({}));
    log::info("not in the file");
    EXPECT_EQ(readFile(path), "earlier run\n[info] one\n[error] two\n");

    const auto fresh = dir_ / "new" / "deeper" / "x.log";
    ASSERT_TRUE(log::openFile(fresh));
    log::warning("w");
    EXPECT_EQ(readFile(fresh), "[warning] w\n");
}

TEST_F(LogTest, FileRotatesAtItsCapKeepingOneOlderFile) {
    const auto path = dir_ / "velkmoto.log";
    const auto old = dir_ / "velkmoto.log.1";
    // An over-long log from an older run is rotated at once.
    std::ofstream(path) << std::string(5000, 'o') << "\n";
    log::setStderr(false);
    ASSERT_TRUE(log::openFile(path, 1000));
    // 5000 characters plus the newline, moved aside whole when the file is opened.
    EXPECT_EQ(readFile(old).size(), 5001u);
    const std::string line(90, 'x');  // "[info] " + 90 + newline = 98 bytes
    for (int i = 0; i < 25; ++i) log::info(line);
    // Ten lines take 980 bytes and an eleventh would make 1078, over the cap of 1000. So 25 lines
    // split into 10, 10 and 5: the second ten replace the first ten in the older file, and five
    // stay in the current one.
    EXPECT_EQ(readFile(path).size(), 5 * 98u);
    EXPECT_EQ(readFile(old).size(), 10 * 98u);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST_F(LogTest, HugeLinesAreClippedKeepingBothEnds) {
    log::setStderr(false);
    log::Capture capture;
    log::error("start " + std::string(1 << 20, 'v') + " the reason");
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string& text = capture.lines()[0].text;
    // The 40 extra bytes leave room for the marker that says how much was cut.
    EXPECT_LE(text.size(), log::kMaxLineBytes + 40);
    EXPECT_EQ(text.rfind("start ", 0), 0u);
    EXPECT_NE(text.find("bytes cut]"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 11), " the reason");
    // A cut never splits a UTF-8 sequence.
    std::string accents;
    for (int i = 0; i < 500; ++i) accents += "\xc3\xa9";
    // The text is 1000 bytes of two-byte characters and the limit is odd, so cutting by byte count
    // alone could land inside a pair.
    const std::string cut = log::clip(accents, 101);
    for (size_t i = 0; i < cut.size(); ++i) {
        const auto b = static_cast<unsigned char>(cut[i]);
        // A lead byte must be followed by its trail byte and a trail byte preceded by its lead.
        // Bytes below 0x80 belong to the ASCII marker.
        const bool lead = b == 0xc3 && i + 1 < cut.size() && static_cast<unsigned char>(cut[i + 1]) == 0xa9;
        const bool trail = b == 0xa9 && i > 0 && static_cast<unsigned char>(cut[i - 1]) == 0xc3;
        EXPECT_TRUE(b < 0x80 || lead || trail) << "byte " << i;
    }
}

TEST_F(LogTest, OpenFileFailsWithAnErrorAndKeepsThePreviousFile) {
    const auto good = dir_ / "good.log";
    ASSERT_TRUE(log::openFile(good));
    // A regular file stands where a directory is needed, so creating "sub" below it fails whatever
    // the user's permissions.
    std::ofstream(dir_ / "blocker") << "a file, not a directory";
    const auto bad = dir_ / "blocker" / "sub" / "x.log";
    log::Capture capture;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(log::openFile(bad));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[error]"), std::string::npos);
    EXPECT_NE(err.find(bad.parent_path().string()), std::string::npos) << err;
    // Sinks get the failure as well, and once only.
    EXPECT_EQ(capture.count("blocker"), 1);
    log::setStderr(false);
    log::info("still here");
    // A failed open must leave the earlier file attached, or later lines would be lost.
    EXPECT_NE(readFile(good).find("[info] still here\n"), std::string::npos);
}

TEST_F(LogTest, ConcurrentWritersNeverTearALine) {
    const auto path = dir_ / "threads.log";
    log::setStderr(false);
    ASSERT_TRUE(log::openFile(path));
    constexpr int kThreads = 8, kLines = 400;
    {
        log::Capture capture;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop goes on changing it while the threads run.
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i)
                    log::info("thread " + std::to_string(t) + " line " + std::to_string(i));
            });
        }
        // The threads must finish before the captured lines are counted.
        for (auto& th : threads) th.join();
        EXPECT_EQ(capture.lines().size(), static_cast<size_t>(kThreads * kLines));
    }
    log::openFile({});
    std::ifstream in(path);
    std::string line;
    std::vector<int> next(kThreads, 0);
    int total = 0;
    while (std::getline(in, line)) {
        int t = -1, i = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "[info] thread %d line %d", &t, &i), 2) << line;
        // Checked before t is used as an index into next.
        ASSERT_TRUE(t >= 0 && t < kThreads) << line;
        // Each thread's lines arrive in its own order.
        EXPECT_EQ(i, next[t]++) << line;
        ++total;
    }
    EXPECT_EQ(total, kThreads * kLines);
}

TEST_F(LogTest, SinkThatLogsDoesNotDeadlock) {
    log::setStderr(false);
    int calls = 0;
    const int id = log::addSink([&](const LogLine&) {
        ++calls;
        log::info("from inside a sink");
    });
    log::info("outer");
    // The sink refers to the local calls, so it has to go before the test returns.
    log::removeSink(id);
    // The nested line goes to stderr only, so the sink is not re-entered.
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
