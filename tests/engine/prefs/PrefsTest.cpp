#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <fstream>
#include <functional>
#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

// Gives each test a directory of its own, so stored keys and set-aside files cannot leak from one
// test into the next.
class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/velk-prefs-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path file() const { return dir_ / "prefs.db"; }

    // Runs one pragma on the file through a connection of its own.
    std::string pragma(const char* sql) const {
        // Without the create flag a missing file gives "cannot open" instead of a new empty
        // database. Each failure has its own text, so a failed comparison shows which step went
        // wrong.
        sqlite3* db = nullptr;
        std::string out = "cannot open";
        if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            out = "cannot prepare";
            if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
                // The text belongs to the statement, so it is copied into the string before the
                // statement is finalized.
                out = sqlite3_step(stmt) == SQLITE_ROW
                          ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                          : "no row";
            }
            // Finalizing comes first because sqlite3_close refuses to close a connection that
            // still has open statements. A null statement is accepted here, which covers the
            // failed prepare.
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return out;
    }

    // Directory order is unspecified, so the names are sorted. A name sorts before any longer name
    // that starts with it, which puts a set-aside database ahead of its own "-wal" file, and
    // callers rely on that when they take element 0.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_)) {
            const std::string name = e.path().filename().string();
            if (name.find(".corrupt-") != std::string::npos) names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::filesystem::path dir_;
};

// Counts lines that are warnings and also contain the fragment; each comparison adds 0 or 1.
int countWarnings(const log::Capture& capture, const std::string& fragment) {
    int n = 0;
    for (const LogLine& l : capture.lines())
        n += l.level == LogLevel::Warning && l.text.find(fragment) != std::string::npos;
    return n;
}

TEST_F(PrefsTest, EmptyStoreGivesDefaults) {
    // Both kinds of store run through the same checks; only the path tells them apart, and it is
    // empty for the one in memory.
    std::unique_ptr<Prefs> stores[] = {Prefs::open(dir_), Prefs::inMemory()};
    EXPECT_EQ(stores[0]->path(), file());
    EXPECT_TRUE(stores[1]->path().empty());
    for (auto& p : stores) {
        log::Capture capture;
        EXPECT_EQ(p->getInt("TotalCurrency"), 0);
        EXPECT_EQ(p->getInt("AirportLevels", 1), 1);
        EXPECT_EQ(p->getString("LevelName", "MainMenu"), "MainMenu");
        EXPECT_EQ(p->getString("nothing"), "");
        EXPECT_FALSE(p->hasKey("TotalCurrency"));
        EXPECT_TRUE(p->entries().empty());
        // Reading a missing key is ordinary use, so none of the reads above may log anything.
        EXPECT_TRUE(capture.lines().empty());
    }
}

TEST_F(PrefsTest, ValuesAndAwkwardKeysSurviveReopen) {
    const std::string longText(20000, 'x');
    // The explicit length of 10 keeps the zero byte and what follows it. A store that treated keys
    // as C strings would cut this one down to "nul".
    const std::string nulKey("nul\0inside", 10);
    const std::vector<std::pair<std::string, int>> ints = {{"TotalCurrency", 1234},
                                                           {"totalcurrency", -5},
                                                           {"Level_0", 3},
                                                           {"min", INT_MIN},
                                                           {"max", INT_MAX},
                                                           {"it's", 1},
                                                           {"a;b", 2},
                                                           {"'; DROP TABLE kv; --", 3},
                                                           {"", 4},
                                                           {nulKey, 5}};
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"LevelName", "Level_12"},
        {"ключ \"quoted\"", "Ünïcødé 🏍 value; with 'quotes'"},
        {"empty", ""},
        {"long", longText}};
    {
        // The inner scope closes the store, so everything checked below comes from the file and
        // not from memory.
        auto p = Prefs::open(dir_);
        for (const auto& [k, v] : ints) p->setInt(k, v);
        for (const auto& [k, v] : texts) p->setString(k, v);
        p->setInt("TotalCurrency", 99);  // overwrite
    }
    // WAL mode is recorded in the database file, so an unrelated connection sees it as well.
    EXPECT_EQ(pragma("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(pragma("SELECT count(*) FROM sqlite_schema WHERE name = 'kv' AND sql LIKE '%WITHOUT ROWID%'"),
              "1");

    log::Capture capture;
    auto p = Prefs::open(dir_);
    for (const auto& [k, v] : ints) {
        EXPECT_TRUE(p->hasKey(k)) << k;
        // The fallback -777 is not among the stored values, so a lost key cannot pass for a found
        // one. "TotalCurrency" must read 99 while "totalcurrency" keeps -5, which shows that keys
        // differ by case.
        EXPECT_EQ(p->getInt(k, -777), k == "TotalCurrency" ? 99 : v) << k;
    }
    // The non-empty fallback tells a stored empty string apart from a missing key.
    for (const auto& [k, v] : texts) EXPECT_EQ(p->getString(k, "default"), v) << k;
    EXPECT_FALSE(p->hasKey("TOTALCURRENCY"));

    const auto all = p->entries();
    // Ten integers and four texts make 14 entries; the overwrite of "TotalCurrency" must not add a
    // fifteenth.
    ASSERT_EQ(all.size(), ints.size() + texts.size());
    // Strictly less, so this proves both the sort order and the absence of duplicate keys.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LT(all[i - 1].key, all[i].key);
    EXPECT_EQ(all.front().key, "");
    EXPECT_TRUE(all.front().isInt);
    EXPECT_EQ(all.front().intValue, 4);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(PrefsTest, KindMismatchReadsDefaultWithOneWarning) {
    auto p = Prefs::open(dir_);
    p->setString("name", "text");
    p->setInt("count", 3);
    {
        log::Capture capture;
        EXPECT_EQ(p->getInt("name", 7), 7);
        EXPECT_EQ(countWarnings(capture, "\"name\""), 1);
        EXPECT_EQ(p->getString("count", "def"), "def");
        EXPECT_EQ(countWarnings(capture, "\"count\""), 1);
        // The total rules out further lines of other levels or wording that the two counts above
        // would miss.
        EXPECT_EQ(capture.lines().size(), 2u);
    }
    // Writing the other kind replaces the entry, kind and all.
    p->setInt("name", 5);
    p->setString("count", "three");
    log::Capture capture;
    EXPECT_EQ(p->getInt("name", 7), 5);
    EXPECT_EQ(p->getString("count"), "three");
    EXPECT_TRUE(capture.lines().empty());
    // Assigning straight away would open the new store before the old one is destroyed, leaving
    // two open on one file.
    p.reset();
    p = Prefs::open(dir_);
    EXPECT_EQ(p->getString("name", "def"), "def");
    EXPECT_EQ(p->getInt("count", -1), -1);
    EXPECT_EQ(p->getInt("name"), 5);
    const auto all = p->entries();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].key, "count");
    EXPECT_FALSE(all[0].isInt);
    EXPECT_EQ(all[0].text, "three");
    EXPECT_TRUE(all[1].isInt);
}

TEST_F(PrefsTest, DeleteAllErasesEverythingDurably) {
    std::unique_ptr<Prefs> stores[] = {Prefs::open(dir_), Prefs::inMemory()};
    for (auto& p : stores) {
        p->setInt("TotalCurrency", 500);
        p->setString("LevelName", "Level_3");
        p->deleteAll();
        EXPECT_EQ(p->getInt("TotalCurrency"), 0);
        EXPECT_EQ(p->getString("LevelName", "MainMenu"), "MainMenu");
        EXPECT_TRUE(p->entries().empty());
        // The store must stay usable after being emptied, and this later write must be the only
        // entry found on reopening.
        p->setInt("after", 1);
        EXPECT_EQ(p->getInt("after"), 1);
    }
    stores[0].reset();
    auto reopened = Prefs::open(dir_);
    EXPECT_FALSE(reopened->hasKey("TotalCurrency"));
    EXPECT_EQ(reopened->getInt("after"), 1);
    EXPECT_EQ(reopened->entries().size(), 1u);
}

TEST_F(PrefsTest, GlobalStoreIsInMemoryUntilReplaced) {
    // Starts from a known state, whatever an earlier test left in the process-wide store.
    setPrefs(nullptr);
    EXPECT_TRUE(prefs().path().empty());
    prefs().setInt("k", 1);
    setPrefs(Prefs::open(dir_));
    EXPECT_EQ(prefs().path(), file());
    // Values do not move across when the store is replaced: the 1 written in memory is absent from
    // the file, and the 2 written to the file is later absent from memory.
    EXPECT_FALSE(prefs().hasKey("k"));
    prefs().setInt("k", 2);
    setPrefs(nullptr);
    EXPECT_FALSE(prefs().hasKey("k"));
    EXPECT_EQ(Prefs::open(dir_)->getInt("k"), 2);
}

// A child commits keys in a loop and reports each write that returned; SIGKILL lands mid-burst.
TEST_F(PrefsTest, EveryReturnedWriteSurvivesSigkill) {
    // The rounds share one directory, so each later round writes to a file that has already been
    // through a kill. The prefix keeps their keys apart.
    for (int round = 0; round < 3; ++round) {
        const std::string prefix = "round" + std::to_string(round) + "_";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            log::setStderr(false);
            auto p = Prefs::open(dir_);
            for (int i = 0; i < 1000000; ++i) {
                if (i % 2) {
                    p->setString(prefix + std::to_string(i), "v" + std::to_string(i));
                } else {
                    p->setInt(prefix + std::to_string(i), i);
                }
                // The index is sent only after the set call has returned, so each number in the
                // pipe stands for a finished write. A write this small to a pipe is never split.
                // The child leaves through _exit so that it does not run the test runner's exit
                // handlers.
                if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
            }
            _exit(0);
        }
        // The parent must drop its copy of the write end, or read would never report the end of
        // the stream after the child dies.
        close(fds[1]);
        std::string bytes;
        char buf[4096];
        // The thresholds are 150, 270 and 390 reported writes for rounds 0, 1 and 2.
        const size_t killAfter = (150 + 120 * round) * sizeof(int);
        bool killed = false;
        for (;;) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            // Reading goes on after the kill until the pipe is empty, because reports already in
            // it also count as returned writes.
            if (n <= 0) break;
            bytes.append(buf, static_cast<size_t>(n));
            if (!killed && bytes.size() >= killAfter) {
                // Land at a different point of the commit each round.
                usleep(37 * round);
                kill(pid, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;

        const int reported = static_cast<int>(bytes.size() / sizeof(int));
        // Guards against a hollow pass in which too few writes were reported to prove anything.
        ASSERT_GT(reported, 100);
        EXPECT_EQ(pragma("PRAGMA integrity_check"), "ok");
        log::Capture capture;
        auto p = Prefs::open(dir_);
        for (int i = 0; i < reported; ++i) {
            const std::string key = prefix + std::to_string(i);
            if (i % 2) {
                ASSERT_EQ(p->getString(key), "v" + std::to_string(i)) << key;
            } else {
                ASSERT_EQ(p->getInt(key, -1), i) << key;
            }
        }
        // At most the one write that returned before its report could be written is extra: no gaps.
        int present = 0;
        // rfind with position 0 matches only at the start of the key, so entries from earlier
        // rounds are left out. With 150 reports, 150 or 151 entries are accepted.
        for (const auto& e : p->entries()) present += e.key.rfind(prefix, 0) == 0;
        EXPECT_GE(present, reported);
        EXPECT_LE(present, reported + 1);
        EXPECT_TRUE(capture.lines().empty());
        p.reset();
        EXPECT_TRUE(asideFiles().empty());
    }
}

TEST_F(PrefsTest, UnusableFileIsSetAsideAndAFreshStoreStarts) {
    const std::string garbage(3000, '\x5a');
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"garbage bytes",
         [&] {
             std::ofstream(file(), std::ios::binary) << garbage;
             std::ofstream(file().string() + "-wal", std::ios::binary) << "stale wal";
         }},
        {"wrong schema",
         [&] {
             sqlite3* db = nullptr;
             sqlite3_open(file().c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE kv(k TEXT, v BLOB)", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         }},
        {"damaged pages",
         [&] {
             {
                 auto p = Prefs::open(dir_);
                 for (int i = 0; i < 600; ++i) p->setString("key" + std::to_string(i), std::string(200, 'v'));
             }
             std::fstream f(file(), std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(4096 * 5);
             f << std::string(4096 * 4, '\xab');
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.damage();

        const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
        log::Capture capture;
        auto p = Prefs::open(dir_);
        const auto after = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();

        int errors = 0;
        for (const LogLine& l : capture.lines()) {
            errors += l.level == LogLevel::Error && l.text.find(file().string()) != std::string::npos;
        }
        EXPECT_EQ(errors, 1);

        const auto aside = asideFiles();
        ASSERT_FALSE(aside.empty());
        const std::string stem = "prefs.db.corrupt-";
        ASSERT_EQ(aside[0].rfind(stem, 0), 0u) << aside[0];
        const std::string digits = aside[0].substr(stem.size());
        ASSERT_TRUE(!digits.empty() && std::all_of(digits.begin(), digits.end(), ::isdigit)) << aside[0];
        const long long stamp = std::stoll(digits);
        EXPECT_GE(stamp, before);
        EXPECT_LE(stamp, after);
        if (std::string(c.name) == "garbage bytes") {
            std::ifstream in(dir_ / aside[0], std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
            EXPECT_TRUE(std::filesystem::exists(dir_ / (aside[0] + "-wal")));
        }

        EXPECT_EQ(p->path(), file());
        // What still reads of the damaged pages' file is kept, as written; nothing of the others.
        const auto kept = p->entries();
        if (std::string(c.name) == "damaged pages") {
            EXPECT_LT(kept.size(), 600u);
            for (const auto& e : kept) EXPECT_EQ(e.text, std::string(200, 'v')) << e.key;
        } else {
            EXPECT_TRUE(kept.empty());
        }
        p->setInt("fresh", 1);
        p.reset();
        log::Capture second;
        p = Prefs::open(dir_);
        EXPECT_EQ(p->getInt("fresh"), 1);
        EXPECT_TRUE(second.lines().empty());
        EXPECT_EQ(pragma("PRAGMA integrity_check"), "ok");
    }
}

// Disk full, by a file-size limit in a child: the failed write is logged, still read back in this run,
// and written once space comes back.
TEST_F(PrefsTest, FailedWriteIsLoggedKeptAndRetried) {
    const std::string big(64 * 1024, 'b');
    // The size limit and the ignored signal affect the whole process, so they are confined to a
    // child. Its results come back as exit codes: 10 to 14 name a failed check, and 100 or more
    // means success.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        log::setStderr(false);
        auto p = Prefs::open(dir_);
        p->setInt("before", 1);
        // By default this signal ends the process when a file passes the limit. Once it is
        // ignored, the write fails with an error that the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        // Only the soft limit is lowered, so the child may raise it again later without special
        // rights.
        small.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        int failedAt = -1;
        {
            log::Capture capture;
            // Sixteen values of 64 KiB come to 1 MiB against a limit of 256 KiB, so a write should
            // fail well before the loop runs out.
            for (int i = 0; i < 16 && failedAt < 0; ++i) {
                p->setString("big" + std::to_string(i), big);
                if (p->pendingCount() > 0) failedAt = i;
            }
            if (capture.count("cannot save to " + file().string()) != 1) _exit(14);
        }
        if (failedAt < 0) _exit(10);
        const std::string failedKey = "big" + std::to_string(failedAt);
        if (p->getString(failedKey) != big) _exit(11);
        // The entries are "before" plus big0 up to the failed one. If big3 failed, that is 1 + 4 =
        // 5, or failedAt + 2.
        if (p->entries().size() != static_cast<size_t>(failedAt + 2)) _exit(12);
        setrlimit(RLIMIT_FSIZE, &old);
        log::Capture capture;
        // An unrelated write is enough to bring the waiting one along, after which nothing may be
        // pending.
        p->setInt("after", 2);
        if (capture.count("the save works again") != 1 || p->pendingCount() != 0) _exit(13);
        // Leaving this way skips the store's destructor, so what the parent finds was saved by the
        // writes themselves. The index is at most 15, so the code stays within the eight bits of
        // an exit status.
        _exit(100 + failedAt);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const int code = WEXITSTATUS(status);
    ASSERT_GE(code, 100) << "child failed check " << code;
    const int failedAt = code - 100;
    auto p = Prefs::open(dir_);
    EXPECT_EQ(p->getInt("before"), 1);
    EXPECT_EQ(p->getInt("after"), 2);
    // The range includes failedAt, the value whose first save failed.
    for (int i = 0; i <= failedAt; ++i) EXPECT_EQ(p->getString("big" + std::to_string(i)), big) << i;
    EXPECT_EQ(pragma("PRAGMA integrity_check"), "ok");
}

}  // namespace
}  // namespace engine
