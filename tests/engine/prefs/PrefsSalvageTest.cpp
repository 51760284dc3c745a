// A damaged store gives up only what no longer reads: rows are copied to a fresh store, the damaged file
// stays beside it, and a row whose checksum fails is left out and named. Saves written before rows had
// checksums load whole.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

constexpr int kRows = 23;

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file through a connection of its own; the first column of the first row, or "".
std::string sql(const std::filesystem::path& file, const std::string& statement) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, statement.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return out;
}

class PrefsSalvage : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velk-prefs-salvage-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path file() const { return dir_ / "prefs.db"; }

    // A save like a player's: coins, riders, upgrades; closed, so everything is in the main file.
    void seed() {
        auto p = Prefs::open(dir_);
        p->setInt("TotalCurrency", 99154);
        for (int i = 1; i < kRows - 1; ++i) p->setInt("Upgrade_" + std::to_string(i), i);
        p->setString("LevelName", "coins-for-the-rider");
    }

    std::filesystem::path aside() const {
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos)
                return e.path();
        }
        return {};
    }

    std::filesystem::path dir_;
};

TEST_F(PrefsSalvage, ADamagedSaveKeepsEveryRowThatStillReads) {
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
        int kept;
        const char* said;  // in the one error line
    } cases[] = {
        // The page's count of free fragments: the integrity check fails, every row still reads.
        {"bits flipped in a page's free-space bookkeeping",
         [](std::string& b) {
             const size_t pageSize =
                 (static_cast<unsigned char>(b[16]) << 8) | static_cast<unsigned char>(b[17]);
             const size_t page = b.find("Upgrade_1") / pageSize;
             ASSERT_GT(page, 0u);
             b[page * pageSize + 7] ^= 0x05;
         },
         kRows, "kept the 23 entries that still read"},
        // A value changed on the disk where SQLite checks nothing: only the row's checksum notices.
        {"a bit flipped in a stored text", [](std::string& b) { b[b.find("coins-for-the-rider")] ^= 0x01; },
         kRows - 1, "left out 1 whose checksum fails (LevelName)"},
        {"a zero-length file", [](std::string& b) { b.clear(); }, 0, "it is empty, 0 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        seed();
        std::string bytes = bytesOf(file());
        c.damage(bytes);
        if (HasFatalFailure()) return;
        writeBytes(file(), bytes);

        log::Capture capture;
        auto p = Prefs::open(dir_);
        int errors = 0;
        for (const LogLine& l : capture.lines()) {
            if (l.level != LogLevel::Error) continue;
            ++errors;
            EXPECT_NE(l.text.find(c.said), std::string::npos) << l.text;
            EXPECT_NE(l.text.find("moved it to"), std::string::npos) << l.text;
        }
        EXPECT_EQ(errors, 1);
        ASSERT_FALSE(aside().empty());
        EXPECT_EQ(bytesOf(aside()), bytes) << "the damaged file is kept as found";

        EXPECT_EQ(static_cast<int>(p->entries().size()), c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(p->getInt("TotalCurrency"), 99154);
            EXPECT_EQ(p->getInt("Upgrade_12"), 12);
        }
        EXPECT_EQ(p->getString("LevelName", "default"), c.kept == kRows ? "coins-for-the-rider" : "default");
        p.reset();
        EXPECT_EQ(sql(file(), "PRAGMA integrity_check"), "ok");
        log::Capture second;
        p = Prefs::open(dir_);
        EXPECT_EQ(static_cast<int>(p->entries().size()), c.kept) << "the rescued rows are in the fresh file";
        EXPECT_TRUE(second.lines().empty());
    }
}

// The same flip while the game runs: the row reads as absent with one error line, not as a wrong value.
TEST_F(PrefsSalvage, ARowDamagedDuringTheRunReadsAsItsDefault) {
    seed();
    auto p = Prefs::open(dir_);
    sql(file(), "UPDATE kv SET ival = 99999 WHERE key = 'TotalCurrency'");
    log::Capture capture;
    EXPECT_EQ(p->getInt("TotalCurrency", -1), -1);
    EXPECT_EQ(p->getInt("TotalCurrency", -1), -1);
    EXPECT_EQ(capture.count("\"TotalCurrency\" in " + file().string() + " fails its checksum"), 1);
    EXPECT_EQ(p->getInt("Upgrade_3"), 3);
}

// A save from before the checksums: every value loads, and the file gains them in place.
TEST_F(PrefsSalvage, ASaveWithoutChecksumsLoadsWholeAndGainsThem) {
    sql(file(), "CREATE TABLE kv(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, tval TEXT) WITHOUT ROWID");
    sql(file(),
        "INSERT INTO kv VALUES('TotalCurrency', 1, 4321, NULL), ('LevelName', 2, NULL, 'AirportLevel3'),"
        "('Player_Pucharse_status_of_2', 1, 1, NULL), ('', 1, -7, NULL)");
    {
        log::Capture capture;
        auto p = Prefs::open(dir_);
        EXPECT_TRUE(capture.lines().empty());
        EXPECT_EQ(p->getInt("TotalCurrency"), 4321);
        EXPECT_EQ(p->getString("LevelName"), "AirportLevel3");
        EXPECT_EQ(p->getInt("Player_Pucharse_status_of_2"), 1);
        EXPECT_EQ(p->getInt("", 0), -7);
        EXPECT_EQ(p->entries().size(), 4u);
        p->setInt("TotalCurrency", 4000);
    }
    EXPECT_EQ(sql(file(), "SELECT count(*) FROM kv WHERE rowsum IS NOT NULL"), "4");
    log::Capture capture;
    auto p = Prefs::open(dir_);
    EXPECT_EQ(p->getInt("TotalCurrency"), 4000);
    EXPECT_EQ(p->getString("LevelName"), "AirportLevel3");
    EXPECT_TRUE(capture.lines().empty());
}

}  // namespace
}  // namespace engine
