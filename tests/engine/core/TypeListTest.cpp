// Every reflected type in the engine's and the game's sources is on its library's list: one left off would be
// unknown to every scene that names it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace fs = std::filesystem;

// Reads the source tree at run time and looks up each type it finds in the registry of the running
// program, so the sources have to be present where the test runs.
TEST(TypeList, EveryReflectedTypeOfTheEngineAndTheGameIsRegistered) {
    // Anchored to the line start, so an indented or commented-out macro doesn't count.
    // VELK_REFLECT(Foo, Bar) yields "REFLECT" and "Foo".
    const std::regex macro(R"(^VELK_(REFLECT|RECORD|ENUM)\((\w+))");
    std::vector<std::string> missing;
    int seen = 0;
    for (const char* lib : {"engine", "game"})
        for (auto& e : fs::recursive_directory_iterator(fs::path(VELKMOTO_SOURCE_DIR) / lib)) {
            if (e.path().extension() != ".cpp") continue;
            std::ifstream in(e.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                if (!std::regex_search(line, m, macro)) continue;
                ++seen;
                const std::string kind = m[1], name = m[2];
                const auto& registry = engine::Registry::instance();
                // Enums are looked up through a separate call from the other two kinds.
                const bool known = kind == "ENUM" ? registry.hasEnum(name) : registry.find(name) != nullptr;
                if (!known) missing.push_back(name + " (" + e.path().filename().string() + ")");
            }
        }
    // Without a minimum, a scan that matched nothing would pass with an empty list of missing
    // types.
    EXPECT_GT(seen, 50) << "the scan found the sources";
    EXPECT_TRUE(missing.empty()) << "not on engine/core/EngineTypes.cpp or game/GameTypes.cpp: "
                                 << ::testing::PrintToString(missing);
}
