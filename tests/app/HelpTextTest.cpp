#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/HelpTables.h"
#include "app/HelpText.h"

using namespace velk;

namespace {

// Sets environment variables for one test and puts back what was there.
class Env {
  public:
    void set(const std::string& name, const char* value) {
        if (!saved_.count(name)) {
            const char* old = getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~Env() {
        for (auto& [name, value] : saved_)
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

TEST(HelpText, EveryOptionOfTheTableIsOneTheParserKnowsAndTheUsageLists) {
    const std::string usage = usageText();
    for (const OptionHelp& o : optionTable()) {
        SCOPED_TRACE(o.flag);
        std::vector<std::string> args = {o.flag};
        if (*o.value) {
            EXPECT_TRUE(has(parseCommandLine(args).error, "needs a value"));
            args.push_back(std::string(o.value) == "FILE|-" ? "-" : "12");
        }
        EXPECT_FALSE(has(parseCommandLine(args).error, "unknown option"));
        EXPECT_TRUE(has(usage, std::string("  ") + o.flag));
    }
}

TEST(HelpText, VersionAndStartModeFlags) {
    EXPECT_TRUE(parseCommandLine({"--version"}).options.version);
    EXPECT_EQ(parseCommandLine({"--headless", "--version"}).error, "") << "a version needs no frames";
    EXPECT_FALSE(parseCommandLine({}).options.fullscreen.has_value());
    EXPECT_EQ(parseCommandLine({"--fullscreen"}).options.fullscreen, true);
    EXPECT_EQ(parseCommandLine({"--windowed"}).options.fullscreen, false);
    EXPECT_EQ(parseCommandLine({"--fullscreen", "--windowed"}).options.fullscreen, false) << "the last wins";
    EXPECT_TRUE(
        has(parseCommandLine({"--headless", "--frames", "5", "--fullscreen"}).error, "for a window run"));

    const std::string v = versionText();
    EXPECT_EQ(v.rfind(std::string("velkmoto ") + gameVersion() + "\n", 0), 0u) << v;
    EXPECT_NE(std::string(gameVersion()), "");
    for (const char* lib :
         {"\nSDL 2.", "(built with 2.", "\nSDL_ttf 2.", "\nBullet 3.", "\nSQLite 3.", "\nnlohmann-json 3."})
        EXPECT_TRUE(has(v, lib)) << lib << " in " << v;
}

TEST(HelpText, TellsWhereThingsAreOnThisMachineTheEnvironmentAndTheControls) {
    Env env;
    env.set("VELKMOTO_SAVE_DIR", "/srv/rider/save");
    env.set("XDG_CACHE_HOME", "/srv/rider/cache");
    Options o;
    o.contentDir = "/opt/velk/content";
    std::string help = helpText(RunPaths::resolve(o, "velkmoto"));
    for (const char* place : {"/opt/velk/content", "/srv/rider/save/prefs.db", "/srv/rider/save/velkmoto.log",
                              "/srv/rider/save/ghosts", "/srv/rider/save/replays",
                              "/srv/rider/save/screenshots", "/srv/rider/cache/velkmoto"})
        EXPECT_TRUE(has(help, place)) << place;
    for (const NamedHelp& e : environmentTable()) EXPECT_TRUE(has(help, e.name)) << e.name;
    for (const NamedHelp& c : controlsTable()) EXPECT_TRUE(has(help, c.name)) << c.name;
    EXPECT_TRUE(has(help, "--fullscreen"));

    // --save-dir wins over the environment.
    o.saveDir = "/tmp/flag-save";
    EXPECT_TRUE(has(helpText(RunPaths::resolve(o, "velkmoto")), "/tmp/flag-save/replays"));

    // With no home at all there is no save folder to name: the help says what to do instead of a guess.
    o.saveDir.reset();
    for (const char* name : {"VELKMOTO_SAVE_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"})
        env.set(name, nullptr);
    help = helpText(RunPaths::resolve(o, "velkmoto"));
    EXPECT_TRUE(has(help, "pass --save-dir DIR or set VELKMOTO_SAVE_DIR")) << help;
    EXPECT_FALSE(has(help, "/velkmoto.log ")) << help;

    // One screen of controls: a terminal's 80 columns, and the whole table in 24 lines.
    std::string controls = help.substr(help.find("\nControls"));
    int lines = 0;
    for (size_t at = 0, next; (next = controls.find('\n', at + 1)) != std::string::npos; at = next) {
        EXPECT_LE(next - at - 1, 80u) << controls.substr(at + 1, next - at - 1);
        ++lines;
    }
    EXPECT_LE(lines, 24);
}
