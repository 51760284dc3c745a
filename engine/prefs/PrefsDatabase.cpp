#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/prefs/PrefsRows.h"

namespace engine::prefsdb {
namespace {

bool saysCorrupt(int rc) {
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

bool equalsNoCase(const unsigned char* text, std::string_view expected) {
    if (!text) return false;
    std::string_view s(reinterpret_cast<const char*>(text));
    return std::equal(s.begin(), s.end(), expected.begin(), expected.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

// Runs a statement that returns one text row (a pragma) and gives that text back.
int singleText(sqlite3* db, const char* sql, std::string* out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *out = t ? reinterpret_cast<const char*>(t) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out->clear();
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    return rc;
}

struct Column {
    const char* name;
    const char* type;
    int pk;
};
constexpr Column kColumns[] = {{"key", "TEXT", 1},
                               {"kind", "INTEGER", 0},
                               {"ival", "INTEGER", 0},
                               {"tval", "TEXT", 0},
                               {"rowsum", "INTEGER", 0}};
// Saves written before rows carried a checksum have the first four columns only.
constexpr size_t kColumnsBeforeChecksums = 4;

// Empty when the kv table has exactly the columns this code reads and writes (or those of the layout
// before checksums, then *old is set).
std::string schemaProblem(sqlite3* db, bool* old) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &stmt, nullptr) != SQLITE_OK) {
        return std::string("cannot read the table layout: ") + sqlite3_errmsg(db);
    }
    std::string problem;
    size_t n = 0;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (n >= std::size(kColumns)) {
            problem = "table kv has more columns than expected";
            break;
        }
        const Column& want = kColumns[n++];
        if (!equalsNoCase(sqlite3_column_text(stmt, 1), want.name) ||
            !equalsNoCase(sqlite3_column_text(stmt, 2), want.type) ||
            sqlite3_column_int(stmt, 5) != want.pk) {
            problem = std::string("table kv has an unexpected column where ") + want.name + " should be";
            break;
        }
    }
    if (problem.empty() && rc != SQLITE_ROW && rc != SQLITE_DONE) {
        problem = std::string("cannot read the table layout: ") + sqlite3_errmsg(db);
    }
    *old = n == kColumnsBeforeChecksums;
    if (problem.empty() && n != std::size(kColumns) && !*old) problem = "table kv lacks expected columns";
    sqlite3_finalize(stmt);
    return problem;
}

// Gives a save of the layout before checksums its checksum column, every row summed as it reads now; one
// transaction, so a cut leaves the old layout whole.
int addChecksums(sqlite3* db) {
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; ALTER TABLE kv ADD COLUMN rowsum INTEGER", nullptr, nullptr,
                          nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* update = nullptr;
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "SELECT key, kind, ival, tval, NULL FROM kv", -1, &select, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v2(db, "UPDATE kv SET rowsum = ?2 WHERE key = ?1", -1, &update, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        Prefs::Entry e;
        const auto* key = static_cast<const char*>(sqlite3_column_blob(select, 0));
        e.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        // A row of a kind this code never wrote keeps no checksum, so it stays unread as before.
        if (prefsrows::read(select, 1, &e, true) != prefsrows::RowState::Ok) {
            rc = SQLITE_OK;
            continue;
        }
        sqlite3_bind_text(update, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update, 2, prefsrows::checksum(e));
        rc = sqlite3_step(update) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
        sqlite3_reset(update);
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(select);
    sqlite3_finalize(update);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

OpenResult fail(sqlite3* db, OpenStatus status, int code, std::string reason) {
    if (db && status == OpenStatus::Corrupt) {
        // Closing would otherwise delete (or checkpoint into the bad file) the -wal we want set aside as
        // found.
        int keep = 1;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    }
    sqlite3_close(db);
    // A check can report many damaged pages over many lines; the log wants one short line.
    for (char& ch : reason) {
        if (ch == '\n' || ch == '\r') ch = ' ';
    }
    if (reason.size() > 200) reason = reason.substr(0, 200) + "...";
    return {nullptr, status, code, std::move(reason)};
}

// Only a file SQLite itself calls damaged counts as damaged; everything else leaves the file alone.
OpenResult failRc(sqlite3* db, int rc, const std::string& step) {
    std::string reason = step + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return fail(db, saysCorrupt(rc) ? OpenStatus::Corrupt : OpenStatus::Failed, rc, std::move(reason));
}

// A second opinion before a file is moved: a full integrity check on a connection of its own. A check
// that cannot run (locked, unreadable, no space) confirms nothing.
bool confirmedCorrupt(const std::filesystem::path& file) {
    std::string reason;
    int code = SQLITE_OK;
    sqlite3* db = openReadOnly(file, &reason, &code);
    if (!db) return saysCorrupt(code);
    std::string text;
    const int rc = singleText(db, "PRAGMA integrity_check", &text);
    sqlite3_close(db);
    return rc == SQLITE_OK ? text != "ok" : saysCorrupt(rc);
}

// The check found damage (rc is a corrupt code, or text is its report): Corrupt only if confirmed.
OpenResult checkFailed(sqlite3* db, const std::filesystem::path& file, int rc, std::string reason) {
    // Keep the -wal as found, whatever the outcome: it may hold the newest writes.
    int keep = 1;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep);
    sqlite3_close(db);
    const OpenStatus status = confirmedCorrupt(file) ? OpenStatus::Corrupt : OpenStatus::Failed;
    return fail(nullptr, status, rc, std::move(reason));
}

bool moveOrRemove(const std::filesystem::path& from, const std::filesystem::path& to, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(from, ec)) return true;
    std::filesystem::rename(from, to, ec);
    if (!ec) return true;
    // A stale -wal left beside a fresh file would be replayed into it: better gone than left.
    std::error_code removeEc;
    if (std::filesystem::remove(from, removeEc)) return true;
    if (error) *error = "cannot move or remove " + from.string() + ": " + ec.message();
    return false;
}

}  // namespace

OpenResult open(const std::filesystem::path& file, int busyMs) {
    // SQLite would quietly open such a file read-only and make its -shm as read-only as the file, which
    // keeps the store read-only even after the file is mended: find out first.
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && access(file.c_str(), R_OK | W_OK) != 0) {
        const int err = errno;
        const bool readable = access(file.c_str(), R_OK) == 0;
        return fail(nullptr, OpenStatus::Failed, readable ? SQLITE_READONLY : SQLITE_CANTOPEN,
                    std::string(readable ? "the file cannot be written: " : "the file cannot be read: ") +
                        std::strerror(err));
    }
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return fail(nullptr, OpenStatus::Failed, SQLITE_CANTOPEN,
                    "cannot create files in the folder: " + std::string(std::strerror(errno)));
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return failRc(db, rc, "cannot open");
    // Another instance of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db, busyMs);
    sqlite3_extended_result_codes(db, 1);

    std::string text;
    // The first read of the header: a file that is not a database fails here.
    rc = singleText(db, "PRAGMA quick_check", &text);
    if (saysCorrupt(rc)) return checkFailed(db, file, rc, std::string("check failed: ") + sqlite3_errmsg(db));
    if (rc != SQLITE_OK) return failRc(db, rc, "check failed");
    if (text != "ok") return checkFailed(db, file, SQLITE_CORRUPT, "check failed: " + text);
    if (sqlite3_db_readonly(db, "main") == 1) {
        return fail(db, OpenStatus::Failed, SQLITE_READONLY, "the file cannot be written");
    }

    rc = singleText(db, "PRAGMA journal_mode=WAL", &text);
    if (rc != SQLITE_OK) return failRc(db, rc, "cannot set the journal mode");
    if (text != "wal")
        log::warning("prefs: " + file.string() + " runs in journal mode " + text + ", not WAL");

    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, tval TEXT, rowsum "
        "INTEGER) WITHOUT ROWID;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failRc(db, rc, "cannot set up the table");

    bool old = false;
    if (std::string problem = schemaProblem(db, &old); !problem.empty()) {
        return fail(db, OpenStatus::Corrupt, SQLITE_CORRUPT, problem);
    }
    if (old && (rc = addChecksums(db)) != SQLITE_OK)
        return failRc(db, rc, "cannot add checksums to the save");
    // A row whose checksum fails (or a page that no longer reads) is damage the integrity check misses.
    const prefsrows::Rows rows = prefsrows::readAll(db);
    if (rows.partUnreadable && !saysCorrupt(rows.code)) return failRc(db, rows.code, "cannot read the rows");
    if (!rows.failed.empty() || rows.partUnreadable) {
        return fail(db, OpenStatus::Corrupt, SQLITE_CORRUPT,
                    rows.partUnreadable ? "cannot read every row: " + rows.reason
                                        : std::to_string(rows.failed.size()) + " rows fail their checksum");
    }
    return {db, OpenStatus::Ok, SQLITE_OK, {}};
}

sqlite3* openReadOnly(const std::filesystem::path& file, std::string* reason, int* code) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        if (reason) *reason = ec ? "cannot look into its folder: " + ec.message() : "there is no file";
        if (code) *code = ec ? SQLITE_CANTOPEN : SQLITE_NOTFOUND;
        return nullptr;
    }
    // Without a -wal the main file holds everything, and reading it as immutable creates no -shm (which
    // would be made as read-only as the file, and keep it read-only once the file is mended). With one,
    // the immutable form is the last resort: it misses the writes still in the -wal.
    const std::string uri = "file:" + file.string();
    const bool hasWal = std::filesystem::file_size(file.string() + "-wal", ec) > 0 && !ec;
    const std::string first = hasWal ? uri + "?mode=ro" : uri + "?immutable=1";
    for (const std::string& name : {first, uri + "?immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, 500);
            // Opening is lazy: read the schema to find out whether the file can really be read.
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
            if (rc == SQLITE_OK) return db;
        }
        if (reason) *reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        if (code) *code = rc;
        sqlite3_close(db);
        // Not a database either way: the immutable form would say the same.
        if (saysCorrupt(rc)) break;
    }
    return nullptr;
}

std::string advice(int code, const std::filesystem::path& file) {
    const std::string folder = file.parent_path().string();
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "free some disk space";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "close the other program (or the other copy of the game) that holds " + file.string();
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_CANTOPEN:
            return "make " + file.string() + " and the folder " + folder +
                   " writable by this user (check their owner and permissions)";
        case SQLITE_NOMEM:
            return "close other programs to free memory";
        default: {
            // A full disk often shows as an I/O error while the shared-memory file is made.
            std::error_code ec;
            const auto space = std::filesystem::space(file.parent_path(), ec);
            if (!ec && space.available == 0) return "free some disk space";
            return "check the disk that holds " + folder + " (it may be full or failing)";
        }
    }
}

std::filesystem::path setAside(const std::filesystem::path& file, std::string* error) {
    const auto now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::string base = file.string() + ".corrupt-" + std::to_string(now);
    std::string aside = base;
    std::error_code ec;
    // Two bad files within one second must not overwrite each other.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);

    std::filesystem::rename(file, aside, ec);
    if (ec) {
        if (error) *error = "cannot rename " + file.string() + " to " + aside + ": " + ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!moveOrRemove(file.string() + suffix, aside + suffix, error)) return {};
    }
    return aside;
}

}  // namespace engine::prefsdb
