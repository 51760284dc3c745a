#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/SettingsFile.h"

namespace fs = std::filesystem;
using velk::readContentSettings;

namespace {

// A null `text` leaves the folder without settings.json, which makes the missing-file case. The
// process id in the name keeps runs at the same time apart, and a folder left under the same name
// is deleted first.
fs::path folderWith(const std::string& name, const std::string* text) {
    fs::path dir = fs::temp_directory_path() / ("velk-settings-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    if (text) std::ofstream(dir / "settings.json") << *text;
    return dir;
}

}  // namespace

TEST(ContentSettings, TheShippedFileReadsCompletely) {
    std::string error, warning;
    auto s = readContentSettings(fs::path(VELKMOTO_SOURCE_DIR) / "content", &error, &warning);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(warning.empty());
    EXPECT_EQ(s->productName, "VelkMoto");
    EXPECT_EQ(s->identifier, "com.velkmoto.game");
    EXPECT_FALSE(s->adGameId.empty());
    EXPECT_EQ(s->links.at("storePagePrefix"), "market://details?id=");
}

TEST(ContentSettings, AMissingFileGivesDefaultsAndABrokenOneAnErrorNamingIt) {
    std::string error, warning;
    auto none = readContentSettings(folderWith("none", nullptr), &error, &warning);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->productName, "VelkMoto");
    EXPECT_NE(warning.find("settings.json"), std::string::npos);

    struct Case {
        std::string name, text, message;
    } cases[] = {
        {"malformed", "{\"productName\": ", "not valid JSON"},
        {"array", "[1, 2]", "expected an object"},
        {"number", "{\"productName\": 7}", "'productName' must be a non-empty text"},
        {"empty", "{\"identifier\": \"\"}", "'identifier' must be a non-empty text"},
        {"links", "{\"links\": {\"store\": 3}}", "'links.store' must be a text"},
        {"overflowing number", "{\"ads\": {\"fillRate\": 1e999}}", "not valid JSON"},
        {"past a float", "{\"ads\": {\"reloadDelay\": 1e300}}", "'ads.reloadDelay' must be a number"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        error.clear();
        fs::path dir = folderWith(c.name, &c.text);
        EXPECT_FALSE(readContentSettings(dir, &error));
        EXPECT_NE(error.find((dir / "settings.json").string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    auto renamed = std::string("{\"productName\": \"Other\", \"adGameId\": \"9\"}");
    auto s = readContentSettings(folderWith("renamed", &renamed), &error);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->productName, "Other");
    EXPECT_EQ(s->identifier, "com.velkmoto.game");
    EXPECT_EQ(s->adGameId, "9");
}

// In place of the file, a folder would fail to read and a pipe would wait for a writer for ever.
TEST(ContentSettings, ASettingsPathThatIsNoRegularFileIsAnError) {
    for (const char* kind : {"folder", "pipe"}) {
        SCOPED_TRACE(kind);
        fs::path dir = folderWith(kind, nullptr);
        const fs::path file = dir / "settings.json";
        if (std::string(kind) == "folder") {
            fs::create_directory(file);
        } else {
            ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        }
        std::string error;
        EXPECT_FALSE(readContentSettings(dir, &error));
        EXPECT_EQ(error, file.string() + ": not a regular file");
        fs::remove_all(dir);
    }
}
