#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>

#include "engine/platform/SaveDir.h"

namespace engine {
namespace {

// Sets the variables for one test and puts the old values back afterwards.
class EnvGuard {
  public:
    explicit EnvGuard(const std::map<std::string, const char*>& vars) {
        for (const auto& [name, value] : vars) {
            const char* old = getenv(name.c_str());
            // Copied into a string because setenv may invalidate the pointer getenv returned;
            // nullopt marks a variable that was unset, as opposed to set but empty.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            if (value) {
                setenv(name.c_str(), value, 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(SaveDirTest, PrecedenceOfFlagAndEnvironment) {
    const struct {
        std::optional<std::string> flag;
        const char* saveDir;
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/flag", "/env", "/xdg", "/home/u", "/flag"},
        {std::nullopt, "/env", "/xdg", "/home/u", "/env"},
        {std::nullopt, "", "/xdg", "/home/u", "/xdg/velkmoto"},
        {std::nullopt, nullptr, "/xdg", "/home/u", "/xdg/velkmoto"},
        {std::nullopt, nullptr, "", "/home/u", "/home/u/.local/share/velkmoto"},
        {std::nullopt, nullptr, nullptr, "/home/u", "/home/u/.local/share/velkmoto"},
        {std::string("rel/dir"), nullptr, nullptr, "/home/u", "rel/dir"},
        {std::nullopt, nullptr, nullptr, nullptr, ""},  // nowhere to keep saves: no guess
        {std::nullopt, "", "", "", ""},
        // Relative base folders are ignored: the save must not follow the folder the game started in.
        {std::nullopt, nullptr, "data", "/home/u", "/home/u/.local/share/velkmoto"},
        {std::nullopt, nullptr, "./data", "home", ""},
        {std::nullopt, nullptr, nullptr, "home/u", ""},
    };
    for (const auto& c : cases) {
        EnvGuard env({{"VELKMOTO_SAVE_DIR", c.saveDir}, {"XDG_DATA_HOME", c.xdg}, {"HOME", c.home}});
        EXPECT_EQ(resolveSaveDir(c.flag), std::filesystem::path(c.expected));
    }
}

TEST(SaveDirTest, ResolveCreatesNothingAndEnsureDirDoes) {
    // A writable array, since mkdtemp replaces the X's in place; afterwards tmpl holds the real
    // path.
    char tmpl[] = "/tmp/velk-savedir-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::filesystem::path root = tmpl;
    {
        EnvGuard env({{"VELKMOTO_SAVE_DIR", nullptr}, {"XDG_DATA_HOME", tmpl}});
        const auto dir = resolveSaveDir(std::nullopt);
        EXPECT_FALSE(std::filesystem::exists(dir));
        std::string error;
        // Neither dir nor "a" exists yet, so the parents have to be created too.
        ASSERT_TRUE(ensureDir(dir / "a" / "b", &error)) << error;
        EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
        EXPECT_TRUE(ensureDir(dir, &error));  // already there

        // The temporary stream closes at the end of the statement, so a regular file is in the way
        // before ensureDir runs.
        std::ofstream(root / "file") << "x";
        EXPECT_FALSE(ensureDir(root / "file", &error));
        EXPECT_NE(error.find((root / "file").string()), std::string::npos) << error;
        EXPECT_FALSE(ensureDir(root / "file" / "sub", &error));
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine
