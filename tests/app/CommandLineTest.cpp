#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/AutomationScript.h"
#include "app/CommandLine.h"

using namespace velk;

TEST(PlatformCommandLine, GoodAndBadCommandLines) {
    // An empty error means success. The optional fields are dereferenced below, so the ASSERT has
    // to stop the test first if parsing failed.
    auto ok = parseCommandLine({"--headless", "--scene", "AirportLevel1", "--frames", "120", "--fps", "30",
                                "--dump", "-", "--seed", "7", "--width", "800", "--height", "600"});
    ASSERT_EQ(ok.error, "");
    EXPECT_TRUE(ok.options.headless);
    EXPECT_EQ(*ok.options.scene, "AirportLevel1");
    EXPECT_EQ(*ok.options.frames, 120);
    EXPECT_EQ(ok.options.fps, 30);
    EXPECT_EQ(*ok.options.seed, 7u);
    EXPECT_EQ(ok.options.width, 800);

    // Each line breaks one rule, and the fragment is matched anywhere in the error. Some rules
    // concern a single value, such as 1001 against a limit of 1000; others concern combinations.
    // An --fps of 0 is within its range, yet refused together with --headless, and a width without
    // a height is refused although 640 is a good width.
    struct Bad {
        std::vector<std::string> args;
        const char* fragment;
    } bad[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--fps", "fast"}, "bad value for --fps"},
        {{"--headless", "--frames", "9", "--fps", "0"}, "is for a window run"},
        {{"--fps", "1001"}, "bad value for --fps: '1001' (0 to 1000)"},
        // Past int's range a width used to wrap to a one-pixel picture.
        {{"--width", "2147483648", "--height", "720"}, "bad value for --width: '2147483648' (16 to 16384)"},
        {{"--width", "1280", "--height", "99999999999999999999"}, "bad value for --height"},
        {{"--frames", "-3"}, "bad value for --frames"},
        {{"--scene"}, "--scene needs a value"},
        {{"--width", "640"}, "go together"},
        {{"--headless"}, "needs --script, --replay or --frames"},
        {{"--seed", "1x"}, "bad value for --seed"},
        {{"--headless", "--frames", "9", "--frame-jitter", "95"},
         "bad value for --frame-jitter: '95' (1 to 90)"},
        {{"--frame-jitter", "20"}, "--frame-jitter is for a headless run"},
    };
    for (auto& b : bad) {
        SCOPED_TRACE(b.fragment);
        auto r = parseCommandLine(b.args);
        EXPECT_NE(r.error.find(b.fragment), std::string::npos) << r.error;
    }
    // A headless run alone is refused in the table above for having nothing to end it; asking for
    // help lifts that demand.
    EXPECT_EQ(parseCommandLine({"--headless", "--help"}).error, "");

    // A window run's --fps is its cap; 0 lifts it and leaves the recorded rate at its default.
    auto uncapped = parseCommandLine({"--fps", "0"});
    ASSERT_EQ(uncapped.error, "");
    EXPECT_EQ(uncapped.options.windowFps, 0);
    EXPECT_EQ(uncapped.options.fps, 60);
    EXPECT_EQ(parseCommandLine({"--fps", "45"}).options.windowFps, 45);
    // No --fps at all leaves the cap unset, which is distinct from the 0 that lifts it.
    EXPECT_FALSE(parseCommandLine({}).options.windowFps.has_value());
}

// The flag is off unless given, and the usage text has to name both the flag and the fact that the
// save can be erased.
TEST(PlatformCommandLine, TheDeveloperKeysNeedTheirFlagAndTheUsageSaysSo) {
    EXPECT_FALSE(parseCommandLine({}).options.developer);
    EXPECT_TRUE(parseCommandLine({"--developer"}).options.developer);
    const std::string usage = usageText();
    EXPECT_NE(usage.find("--developer"), std::string::npos);
    EXPECT_NE(usage.find("erase the whole save"), std::string::npos);
}

TEST(PlatformScript, ParsesEveryCommandAndRoundTrips) {
    const char* text =
        "# a comment\n"
        "# replay rider Rider Bike 2\n"
        "at 0 dump # replay not a note: it follows a command\n"
        "seed 42\n"
        "scene ForestLevel1\n"
        "rider 3\n"
        "tutorial 0\n"
        "pref PlayerIndex 2\n"
        "pref LevelName AirportLevel1\n"
        "at 0 key down RightArrow   # throttle\n"
        "at 0.5 tap 100 200\n"
        "at 0.5 pointer down 1 2\n"
        "at 0.6 pointer move 3.5 4\n"
        "at 0.7 pointer up 3.5 4\n"
        "at 0.8 touch down 1 600 50\n"
        "at 0.9 touch up 1 610 50\n"
        "at 1 click PlayButton\n"
        "at 1 ad finish\n"
        "at 2 dump\n"
        "at 2 screenshot shot.png\n"
        "at 3 key up RightArrow\n"
        "at 3.5 pad button dpup down\n"
        "at 3.5 pad axis righttrigger 0.75\n"
        "at 3.6 pad axis triggerleft -1\n"
        "at 3.7 pad button a up\n"
        "at 3.8 seek 10.25\n"
        "at 4 quit\n"
        "frames 16000 17000\n"
        "frames 15000\n";
    AutomationScript s;
    std::string err;
    ASSERT_TRUE(AutomationScript::parse(text, s, err)) << err;
    ASSERT_EQ(s.commands.size(), 19u);
    s.commands.erase(s.commands.begin());  // the dump that carries a comment
    EXPECT_EQ(*s.seed, 42u);
    EXPECT_EQ(s.commands[0].kind, ScriptCommand::KeyDown);
    EXPECT_EQ(s.commands[0].arg, "RightArrow");
    EXPECT_EQ(s.commands[3].kind, ScriptCommand::PointerMove);
    EXPECT_FLOAT_EQ(s.commands[3].x, 3.5f);
    EXPECT_EQ(s.commands[5].kind, ScriptCommand::TouchDown);
    EXPECT_EQ(s.commands[5].finger, 1);
    EXPECT_FLOAT_EQ(s.commands[6].x, 610);
    EXPECT_EQ(s.commands[6].kind, ScriptCommand::TouchUp);
    EXPECT_EQ(s.commands[7].arg, "PlayButton");
    EXPECT_EQ(s.commands[12].kind, ScriptCommand::PadButtonDown);
    EXPECT_EQ(s.commands[12].arg, "dpup");
    EXPECT_EQ(s.commands[13].kind, ScriptCommand::PadAxis);
    EXPECT_EQ(s.commands[13].arg, "righttrigger");
    EXPECT_FLOAT_EQ(s.commands[13].x, 0.75f);
    EXPECT_FLOAT_EQ(s.commands[14].x, -1);
    EXPECT_EQ(s.commands[15].kind, ScriptCommand::PadButtonUp);
    EXPECT_EQ(s.commands[16].kind, ScriptCommand::Seek);
    EXPECT_DOUBLE_EQ(s.commands[16].seconds, 10.25);
    EXPECT_EQ(s.commands[17].kind, ScriptCommand::Quit);
    EXPECT_EQ(s.commands[17].line, 27);
    // Only a line that is nothing but a comment carries a note.
    ASSERT_EQ(s.notes.size(), 1u);
    EXPECT_EQ(*s.note("rider"), "Rider Bike 2");
    EXPECT_EQ(s.note("level"), nullptr);
    EXPECT_EQ(s.scene, "ForestLevel1");
    EXPECT_EQ(s.rider, 3);
    EXPECT_EQ(s.tutorialsShown, 0);
    ASSERT_EQ(s.prefs.size(), 2u);
    EXPECT_TRUE(s.prefs[0].isInt);
    EXPECT_EQ(s.prefs[0].intValue, 2);
    EXPECT_FALSE(s.prefs[1].isInt);
    EXPECT_EQ(s.prefs[1].text, "AirportLevel1");
    EXPECT_EQ(s.frameMicros, (std::vector<std::int64_t>{16000, 17000, 15000}));

    AutomationScript again;
    ASSERT_TRUE(AutomationScript::parse(s.write(), again, err)) << err;
    EXPECT_EQ(again.write(), s.write());
}

// A recording carries the saved values as `pref` lines: only those that read back as the same value.
TEST(PlatformScript, OnlySavedValuesThatReadBackAreWritable) {
    using Pref = AutomationScript::Pref;
    // The fields are the key, whether it is an integer, the integer and the text. A space would
    // split a word in two, a '#' opens a comment, and an empty text would leave "pref Name", which
    // the parser refuses for want of a value.
    struct Case {
        Pref pref;
        bool writable;
    } cases[] = {
        {{"PlayerIndex", true, -3, ""}, true},
        {{"LevelName", false, 0, "AirportLevel1"}, true},
        {{"Name", false, 0, "two words"}, false},
        {{"Name", false, 0, "a#b"}, false},
        {{"Name", false, 0, ""}, false},
        {{"Name", false, 0, "42"}, false},  // would come back as a number
        {{"two words", true, 1, ""}, false},
        {{"tab\tkey", true, 1, ""}, false},
        {{"", true, 1, ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("'" + c.pref.key + "' '" + c.pref.text + "'");
        // The prediction of writable() and a real trip through write() and parse() must both agree
        // with the table, so neither can change alone.
        EXPECT_EQ(c.pref.writable(), c.writable);
        AutomationScript s;
        s.prefs = {c.pref};
        AutomationScript back;
        std::string err;
        // The size is tested before prefs[0] is touched, because a refused or dropped line leaves
        // the list empty.
        const bool same = AutomationScript::parse(s.write(), back, err) && back.prefs.size() == 1 &&
                          back.prefs[0].key == c.pref.key && back.prefs[0].isInt == c.pref.isInt &&
                          back.prefs[0].intValue == c.pref.intValue && back.prefs[0].text == c.pref.text;
        EXPECT_EQ(same, c.writable) << s.write();
    }
}

TEST(PlatformScript, MalformedLinesNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"at 1 jump\n", "script:1: unknown command 'jump'"},
        {"\n\nat x dump\n", "script:3: bad time 'x'"},
        {"at 2 dump\nat 1 dump\n", "script:2: time 1 is earlier than the line before"},
        {"at 1 key press A\n", "script:1: expected 'key down NAME' or 'key up NAME'"},
        {"at 1 key down Jump\n", "script:1: unknown key 'Jump'"},
        {"at 0 dump\nat 1 key up UpArow\n", "script:2: unknown key 'UpArow'"},
        {"at 1 tap 10\n", "script:1: expected 'tap X Y'"},
        {"at 1 pointer drag 1 2\n", "script:1: expected 'pointer down|move|up X Y'"},
        {"at 1 touch down 12 1 2\n", "script:1: expected 'touch down|move|up ID X Y' with ID 0 to 9"},
        {"at 1 touch hold 1 1 2\n", "script:1: expected 'touch down|move|up ID X Y' with ID 0 to 9"},
        {"press A\n", "script:1: expected 'at T ...', got 'press'"},
        {"at 1 quit now\n", "script:1: 'quit' takes nothing"},
        {"seed -1\n", "script:1: bad number '-1'"},
        {"scene\n", "script:1: expected 'scene NAME'"},
        {"pref PlayerIndex\n", "script:1: expected 'pref KEY VALUE'"},
        {"rider -1\n", "script:1: 'rider' takes a whole number from 0"},
        {"tutorial two\n", "script:1: 'tutorial' takes a whole number from 0"},
        // Coordinates are floats: 1e39 would be recorded as inf and refused on replay.
        {"at 1 tap 1e39 5\n", "script:1: expected 'tap X Y'"},
        {"at 1e39 dump\n", "script:1: bad time '1e39'"},
        {"at 1 pad button jump down\n", "script:1: unknown pad button 'jump'"},
        {"at 1 pad button A down\n", "script:1: unknown pad button 'A'"},
        {"at 1 pad button a hold\n", "script:1: expected 'pad button NAME down|up'"},
        {"at 1 pad axis leftx 1.5\n", "script:1: a pad axis value is -1 to 1"},
        {"at 1 pad axis dpup 1\n", "script:1: unknown pad axis 'dpup'"},
        {"at 1 pad stick leftx 1\n", "script:1: expected 'pad button NAME down|up' or 'pad axis NAME VALUE'"},
        {"at 1 seek -2\n", "script:1: expected 'seek SECONDS'"},
        {"at 1 seek\n", "script:1: expected 'seek SECONDS'"},
        {"frames\n", "script:1: 'frames' takes microseconds"},
        {"frames 16000 0\n", "script:1: a frame is 1 to 3600000000 microseconds, not '0'"},
        {"frames 16000 1.5\n", "script:1: a frame is 1 to 3600000000 microseconds, not '1.5'"},
    };
    for (auto& c : cases) {
        AutomationScript s;
        std::string err;
        EXPECT_FALSE(AutomationScript::parse(c.text, s, err)) << c.text;
        EXPECT_EQ(err, c.error);
    }
}

TEST(PlatformScript, LoadRefusesWhatIsNotARegularFileOfSensibleSize) {
    AutomationScript s;
    std::string err;
    // /dev/zero never ends, so the kind of file has to be checked before any reading; a size limit
    // on the bytes read would give a different error. A directory is refused with the same words.
    EXPECT_FALSE(AutomationScript::load("/dev/zero", s, err));
    EXPECT_NE(err.find("is not a regular file"), std::string::npos) << err;
    EXPECT_FALSE(AutomationScript::load(std::filesystem::temp_directory_path().string(), s, err));
    EXPECT_NE(err.find("is not a regular file"), std::string::npos) << err;

    // The process id keeps test programs running at the same time from sharing the file.
    auto path = std::filesystem::temp_directory_path() / ("velk_big_script_" + std::to_string(::getpid()));
    {
        // The inner scope closes the stream, so the line is on disk before load() opens the file.
        std::ofstream f(path);
        f << "at 0 dump\n";
    }
    // Loading the small file first shows that the path and content are good, so the refusal below
    // can only come from the size.
    EXPECT_TRUE(AutomationScript::load(path.string(), s, err)) << err;
    // Growing the file by resizing puts it exactly one byte over the limit without writing all
    // that data.
    std::filesystem::resize_file(path, AutomationScript::kMaxFileBytes + 1);
    EXPECT_FALSE(AutomationScript::load(path.string(), s, err));
    EXPECT_NE(err.find("is larger than"), std::string::npos) << err;
    // Reached even when a check above fails, since EXPECT, unlike ASSERT, lets the test go on.
    std::filesystem::remove(path);
}
