// What a run writes (the dump, the recording) either arrives whole or the run says it did not: a full
// disk is exit 1 with a message, a dump reader that goes away ends the run cleanly, and text that is
// not UTF-8 cannot stop the dump.

#include <filesystem>

#include "tests/app/VelkmotoRun.h"

namespace fs = std::filesystem;
using velk_test::readAll;
using velk_test::RunResult;

namespace {

class RunOutput : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-output-"); }
};

TEST_F(RunOutput, AnOutputThatCannotBeWrittenIsExitOneWithAMessage) {
    auto script = write("s.txt", "at 0.1 dump\nat 0.2 quit\n");
    const std::string missing = (dir / "no" / "such" / "out.txt").string();
    struct Case {
        std::string args, message;
    } cases[] = {
        {"--frames 3 --dump /dev/full", "cannot write '/dev/full': No space left on device"},
        {"--script '" + script.string() + "' --dump /dev/full", "cannot write '/dev/full'"},
        {"--frames 3 --record /dev/full", "cannot write the recording: cannot write '/dev/full'"},
        {"--frames 3 --dump '" + missing + "'", "cannot write the dump: cannot write '" + missing + "'"},
        {"--frames 3 --record '" + missing + "'", "cannot write the recording: cannot write '" + missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = velkmoto("--headless --scene Sandbox " + c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(RunOutput, ADumpReaderThatGoesAwayEndsTheRunCleanly) {
    std::string lines;
    for (int i = 0; i < 300; ++i) lines += "at " + std::to_string(i / 10) + " dump\n";
    auto script = write("many.txt", lines);
    const std::string run = std::string(VELKMOTO_BINARY_DIR) +
                            "/velkmoto --headless --scene Sandbox --script '" + script.string() +
                            "' --dump - --save-dir '" + (dir / "save").string() + "' 2>'" +
                            (dir / "err.txt").string() + "'";
    // The reader takes a few bytes of the first line and leaves: the game must not die of SIGPIPE.
    const std::string status = (dir / "status.txt").string();
    ASSERT_EQ(std::system(("bash -c \"" + run + " | head -c 10 >/dev/null; echo \\${PIPESTATUS[0]} >'" +
                           status + "'\"")
                              .c_str()),
              0);
    EXPECT_EQ(readAll(status), "0\n") << readAll(dir / "err.txt");
    EXPECT_NE(readAll(dir / "err.txt").find("the reader of the dump has closed it"), std::string::npos);

    // Started with no standard output at all: the dump must not land in a file the game opens later.
    ASSERT_EQ(std::system(("bash -c \"" + run + " >&-; echo \\$? >'" + status + "'\"").c_str()), 0);
    EXPECT_EQ(readAll(status), "0\n") << readAll(dir / "err.txt");
    EXPECT_EQ(readAll(dir / "save" / "velkmoto.log").find("\"frame\""), std::string::npos);
}

TEST_F(RunOutput, TextThatIsNotUtf8IsReplacedInTheDump) {
    // Saved texts and key names reach the store: both go into the dump.
    auto replay = write("r.txt",
                        "pref Rider \xff\xfe"
                        "abc\npref Odd\xc0 1\nat 0.1 dump\nat 0.2 quit\n");
    RunResult r = velkmoto("--headless --scene Sandbox --dump - --replay '" + replay.string() + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u) << r.out;
    EXPECT_EQ(d[0]["prefs"]["Rider"],
              "\xef\xbf\xbd\xef\xbf\xbd"
              "abc")
        << "each bad byte becomes U+FFFD";
    EXPECT_EQ(d[0]["prefs"]["Odd\xef\xbf\xbd"], 1);
}

}  // namespace
