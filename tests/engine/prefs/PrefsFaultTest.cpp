// The store under faults that are not damage: a full disk, permissions, a lock held elsewhere, stray
// -wal and -shm files. The save must never be set aside or lose a key, and what this run writes must
// reach the file once the fault is gone.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

constexpr uid_t kNobody = 65534;
constexpr int kSeedKeys = 40;

std::string seedKey(int i) {
    return "Level_" + std::to_string(i);
}

// One "key=value" line; long values show as their length, so a failure prints readably.
std::string line(const std::string& key, const std::string& value) {
    return key + "=" + (value.size() > 32 ? "<" + std::to_string(value.size()) + " bytes>" : value) + "\n";
}

// Contents plus one more line, in key order as the store lists them.
std::string plus(const std::string& contents, const std::string& extra) {
    std::vector<std::string> lines;
    std::istringstream in(contents + extra);
    for (std::string l; std::getline(in, l);) lines.push_back(l + "\n");
    std::sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        return a.substr(0, a.find('=')) < b.substr(0, b.find('='));
    });
    std::string out;
    for (const auto& l : lines) out += l;
    return out;
}

// The file's entries read straight through SQLite, as "key=value" lines, or an error text.
std::string fileContents(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    const std::string uri = "file:" + file.string() + "?mode=ro";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "cannot open";
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, coalesce(ival, tval) FROM kv ORDER BY key", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        out = std::string("cannot read: ") + sqlite3_errmsg(db);
    }
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        out += line(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)),
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1)));
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

std::string storeContents(Prefs& p) {
    std::string out;
    for (const auto& e : p.entries())
        out += e.key + "=" + (e.isInt ? std::to_string(e.intValue) : e.text) + "\n";
    return out;
}

// Runs body in a child process (as an unprivileged user when this one is root, so that permissions
// bite) and returns what it reported: empty for success, else what went wrong.
std::string inChild(bool unprivileged, const std::filesystem::path& dir,
                    const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t pid = fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        close(fds[0]);
        log::setStderr(false);
        std::string report;
        if (unprivileged && geteuid() == 0) {
            if (chown(dir.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)
                report = "cannot drop privileges";
        }
        try {
            if (report.empty()) report = body();
        } catch (const std::exception& e) {
            report += e.what();
        }
        if (write(fds[1], report.data(), report.size()) < 0) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        report += " (child status " + std::to_string(status) + ")";
    return report;
}

class PrefsFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/velk-prefs-fault-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        // The unprivileged user of the permission cases must reach the save folder inside.
        std::filesystem::permissions(root_, std::filesystem::perms::owner_all |
                                                std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_exec);
        dir_ = root_ / "save";
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
        std::error_code ec;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root_, ec);
    }

    std::filesystem::path file() const { return dir_ / "prefs.db"; }

    // A small disk: true when it could be mounted (as root), else the test skips.
    bool mountSmallDisk() {
        mounted_ = mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") == 0;
        return mounted_;
    }

    // Writes the seeded save and returns its contents.
    std::string seed() {
        auto p = Prefs::open(dir_);
        for (int i = 0; i < kSeedKeys; ++i) {
            if (i % 4 == 3) {
                p->setString(seedKey(i), "text" + std::to_string(i));
            } else {
                p->setInt(seedKey(i), i * 7);
            }
        }
        return storeContents(*p);
    }

    // Fills the disk with one file; removing it frees the space again.
    void fillDisk() {
        std::ofstream out(dir_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (out.write(block.data(), block.size())) {
        }
    }
    void freeDisk() { std::filesystem::remove(dir_ / "filler"); }

    bool nothingSetAside() const {
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) return false;
        return true;
    }

    std::filesystem::path root_;
    std::filesystem::path dir_;
    bool mounted_ = false;
};

TEST_F(PrefsFaultTest, FullDiskAtStartKeepsTheSaveAndWritesOnceThereIsSpace) {
    if (!mountSmallDisk())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): full-disk case not run";
    const std::string before = seed();
    fillDisk();
    log::Capture capture;
    auto p = Prefs::open(dir_);
    EXPECT_EQ(storeContents(*p), before);
    EXPECT_EQ(capture.count("free some disk space"), 1);
    EXPECT_EQ(capture.count("damaged"), 0);
    p->setInt("TotalCurrency", 10);
    EXPECT_EQ(p->getInt("TotalCurrency"), 10);
    EXPECT_EQ(p->pendingCount(), 1u);
    freeDisk();
    p->setInt("TotalCurrency", 20);
    EXPECT_EQ(p->pendingCount(), 0u);
    EXPECT_EQ(capture.count("the save works again"), 1);
    p.reset();
    EXPECT_TRUE(nothingSetAside());
    EXPECT_EQ(fileContents(file()), plus(before, "TotalCurrency=20\n"));
}

// No save yet and no space: the file SQLite leaves behind is empty, holds nothing to lose, and takes the
// run's values once space comes back, during the run or at exit.
TEST_F(PrefsFaultTest, FirstStartOnAFullDiskWritesOnceThereIsSpace) {
    if (!mountSmallDisk())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): full-disk case not run";
    for (const bool spaceBeforeExit : {false, true}) {
        SCOPED_TRACE(spaceBeforeExit ? "space back at exit" : "space back during the run");
        std::filesystem::remove(file());
        std::filesystem::remove(file().string() + "-wal");
        std::filesystem::remove(file().string() + "-shm");
        fillDisk();
        log::Capture capture;
        auto p = Prefs::open(dir_);
        p->setInt("TotalCurrency", 10);
        p->setString("LevelName", "AirportLevel2");
        EXPECT_EQ(p->getInt("TotalCurrency"), 10);
        EXPECT_GT(p->pendingCount(), 0u);
        EXPECT_EQ(capture.count("will not write"), 0);
        freeDisk();
        if (!spaceBeforeExit) {
            p->setInt("TotalCurrency", 20);
            EXPECT_EQ(p->pendingCount(), 0u);
        }
        p.reset();
        EXPECT_EQ(capture.count("are lost"), 0);
        EXPECT_EQ(fileContents(file()), std::string("LevelName=AirportLevel2\nTotalCurrency=") +
                                            (spaceBeforeExit ? "10" : "20") + "\n");
    }
}

TEST_F(PrefsFaultTest, DiskFillingDuringPlayLosesNothingAtTheNextWriteOrAtExit) {
    if (!mountSmallDisk())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): full-disk case not run";
    const std::string before = seed();
    auto p = Prefs::open(dir_);
    fillDisk();
    const std::string big(8192, 'b');
    for (int i = 0; i < 20; ++i) p->setString("big" + std::to_string(i), big);
    ASSERT_GT(p->pendingCount(), 0u) << "the disk never filled";
    for (int i = 0; i <= 155; ++i) p->setInt("counter", i);
    EXPECT_EQ(p->getInt("counter"), 155);
    freeDisk();
    p->setInt("counter", 156);
    EXPECT_EQ(p->pendingCount(), 0u);
    std::string expected = before;
    for (int i = 0; i < 20; ++i) expected = plus(expected, line("big" + std::to_string(i), big));
    EXPECT_EQ(fileContents(file()), plus(expected, "counter=156\n"));

    // Full again, and the space only comes back before exit.
    fillDisk();
    for (int i = 157; i <= 300; ++i) p->setInt("counter", i);
    EXPECT_GT(p->pendingCount(), 0u);
    freeDisk();
    p.reset();
    EXPECT_EQ(fileContents(file()), plus(expected, "counter=300\n"));
    EXPECT_TRUE(nothingSetAside());
}

// Each fault is applied to a seeded save, the store is opened and written in a child, the fault is
// (where the user can) taken away, and the file must hold every seeded key plus what was written.
TEST_F(PrefsFaultTest, FaultsThatAreNotDamageNeverCostAKey) {
    const bool root = geteuid() == 0;
    struct Case {
        const char* name;
        bool needsRoot;
        std::function<void()> fault;  // applied as root (or the owner) before the child runs
        std::function<void()> mend;   // run in the child before the last write; null if it cannot be mended
        bool readable;                // the child can read the save
        const char* advice;
    };
    const auto chmodTo = [](const std::filesystem::path& p, std::filesystem::perms perms) {
        std::filesystem::permissions(p, perms);
    };
    using std::filesystem::perms;
    const Case cases[] = {
        {"read-only file", false, [&] { chmodTo(file(), perms::owner_read | perms::group_read); },
         [&] { chmodTo(file(), perms::owner_read | perms::owner_write); }, true, "writable by this user"},
        {"read-only folder", false, [&] { chmodTo(dir_, perms::owner_read | perms::owner_exec); },
         [&] { chmodTo(dir_, perms::owner_all); }, true, "writable by this user"},
        {"foreign owner, readable", true,
         [&] {
             chmodTo(file(), perms::owner_read | perms::owner_write | perms::group_read | perms::others_read);
         },
         nullptr, true, "writable by this user"},
        {"foreign owner, unreadable", true, [&] { chmodTo(file(), perms::owner_read | perms::owner_write); },
         nullptr, false, "writable by this user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !root) {
            std::printf("skipped \"%s\": needs root to make a file of another owner\n", c.name);
            continue;
        }
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const std::string before = seed();
        // The seeded file belongs to the user the child runs as, unless the case is about its owner.
        if (root && !c.needsRoot) {
            ASSERT_EQ(chown(file().c_str(), kNobody, kNobody), 0);
        }
        c.fault();
        const std::string report = inChild(true, dir_, [&]() -> std::string {
            log::Capture capture;
            auto p = Prefs::open(dir_);
            std::string problems;
            if (storeContents(*p) != (c.readable ? before : "")) problems += "wrong entries; ";
            if (capture.count(c.advice) != 1) problems += "no advice; ";
            if (capture.count("damaged") != 0) problems += "called damaged; ";
            p->setInt("TotalCurrency", 10);
            if (p->getInt("TotalCurrency") != 10 || p->pendingCount() != 1) problems += "write not kept; ";
            if (c.mend) {
                c.mend();
                p->setInt("TotalCurrency", 20);
                if (p->pendingCount() != 0) {
                    problems += "not written once mended; ";
                    for (const LogLine& l : capture.lines()) problems += l.text + "\n";
                }
            }
            return problems;
        });
        EXPECT_EQ(report, "");
        std::error_code ec;
        std::filesystem::permissions(dir_, perms::owner_all, ec);
        EXPECT_TRUE(nothingSetAside());
        EXPECT_EQ(fileContents(file()), c.mend ? plus(before, "TotalCurrency=20\n") : before);
    }
}

// The error line names the real trouble, not what SQLite made of it.
TEST_F(PrefsFaultTest, TheErrorSaysWhatIsWrong) {
    const struct {
        const char* name;
        std::function<void()> fault;
        const char* said;
        const char* misleading;
    } cases[] = {
        {"the save linked to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file()); },
         "is not a regular file", "no such table"},
        {"a folder that cannot be read",
         [&] {
             seed();
             std::filesystem::permissions(dir_, std::filesystem::perms::none);
         },
         "cannot look into its folder: Permission denied", "there is no file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        c.fault();
        const std::string report = inChild(true, dir_, [&]() -> std::string {
            log::Capture capture;
            auto p = Prefs::open(dir_);
            std::string all;
            for (const LogLine& l : capture.lines()) all += l.text + "\n";
            if (capture.count(c.said) != 1 || capture.count(c.misleading) != 0) return all;
            return "";
        });
        EXPECT_EQ(report, "");
    }
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
}

TEST_F(PrefsFaultTest, LockHeldByAnotherProcessKeepsTheSave) {
    const std::string before = seed();
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        sqlite3* db = nullptr;
        sqlite3_open(file().c_str(), &db);
        const int rc =
            sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE kv SET kind = kind",
                         nullptr, nullptr, nullptr);
        const char ok = rc == SQLITE_OK ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(2);
        char c;
        if (read(release[0], &c, 1) < 0) _exit(3);
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    {
        log::Capture capture;
        auto p = Prefs::open(dir_);
        EXPECT_EQ(storeContents(*p), before);
        EXPECT_EQ(capture.count("close the other program"), 1);
        p->setInt("TotalCurrency", 10);
        EXPECT_EQ(p->pendingCount(), 1u);
        ASSERT_EQ(write(release[1], "x", 1), 1);
        int status = 0;
        waitpid(pid, &status, 0);
        p->setInt("TotalCurrency", 20);
        EXPECT_EQ(p->pendingCount(), 0u);
    }
    for (int fd : {ready[0], ready[1], release[0], release[1]}) close(fd);
    EXPECT_TRUE(nothingSetAside());
    EXPECT_EQ(fileContents(file()), plus(before, "TotalCurrency=20\n"));
}

TEST_F(PrefsFaultTest, StrayFilesBesideTheSaveAreNotDamage) {
    const struct {
        const char* name;
        std::function<void()> fault;
        bool seeded;
    } cases[] = {
        {"garbage -wal and -shm",
         [&] {
             std::ofstream(file().string() + "-wal", std::ios::binary) << std::string(5000, '\x5a');
             std::ofstream(file().string() + "-shm", std::ios::binary) << std::string(32768, '\xa5');
         },
         true},
        // A zero-length prefs.db is announced and set aside, not taken quietly: PrefsSalvage.
        {"an empty -wal beside the save", [&] { std::ofstream(file().string() + "-wal", std::ios::binary); },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        const std::string before = c.seeded ? seed() : "";
        c.fault();
        {
            log::Capture capture;
            auto p = Prefs::open(dir_);
            EXPECT_EQ(storeContents(*p), before);
            EXPECT_TRUE(capture.lines().empty());
            p->setInt("TotalCurrency", 20);
            EXPECT_EQ(p->pendingCount(), 0u);
        }
        EXPECT_TRUE(nothingSetAside());
        EXPECT_EQ(fileContents(file()), plus(before, "TotalCurrency=20\n"));
    }
}

}  // namespace
}  // namespace engine
