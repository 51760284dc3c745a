#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "engine/platform/SystemInfo.h"

using engine::SystemInfo;

TEST(PlatformSystemInfo, MemTotalIsReadInWholeMegabytesFromMeminfoText) {
    struct Case {
        const char* text;
        std::optional<int> megabytes;
    };
    const Case cases[] = {
        {"MemTotal:        2097152 kB\nMemFree:  1 kB\n", 2048},
        {"MemFree:   100 kB\nMemTotal:\t1572864 kB\n", 1536},  // not the first line, tab separated
        {"MemTotal:        2097151 kB", 2047},                 // truncated, never rounded up to 2048
        {"MemTotal: 1024 MB\n", std::nullopt},                 // an unknown unit is no answer
        {"MemTotalX: 1024 kB\nMemFree: 5 kB\n", std::nullopt},
        {"MemTotal: lots kB\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(SystemInfo::parseMemTotalMegabytes(c.text), c.megabytes) << c.text;
}

// The kernel's page count and MemTotal come from the same figure, so the two readings agree.
TEST(PlatformSystemInfo, TheMachinesMemoryMatchesSysconfAndCanBeOverridden) {
    const long long fromPages = static_cast<long long>(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGE_SIZE);
    const int mb = SystemInfo::systemMemorySize();
    EXPECT_GT(mb, 0);
    EXPECT_NEAR(mb, fromPages / (1024 * 1024), 1);

    SystemInfo::overrideSystemMemorySize(1536);
    EXPECT_EQ(SystemInfo::systemMemorySize(), 1536);
    SystemInfo::overrideSystemMemorySize(std::nullopt);
    EXPECT_EQ(SystemInfo::systemMemorySize(), mb);
}

TEST(PlatformSystemInfo, ProcessorsAndModelAreReported) {
    EXPECT_EQ(SystemInfo::processorCount(), sysconf(_SC_NPROCESSORS_ONLN));
    const std::string model = SystemInfo::deviceModel();
    EXPECT_FALSE(model.empty());
    EXPECT_EQ(model.find('\n'), std::string::npos);
}
