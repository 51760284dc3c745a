#include "engine/prefs/PrefsDatabase.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <system_error>

#include "engine/core/Log.h"

namespace engine::prefsdb {
namespace {

OpenStatus classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
            return OpenStatus::Failed;
        default:
            return OpenStatus::Unusable;
    }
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
constexpr Column kColumns[] = {
    {"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"ival", "INTEGER", 0}, {"tval", "TEXT", 0}};

// Empty when the kv table has exactly the columns this code reads and writes.
std::string schemaProblem(sqlite3* db) {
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
    if (problem.empty() && n != std::size(kColumns)) problem = "table kv lacks expected columns";
    sqlite3_finalize(stmt);
    return problem;
}

OpenResult fail(sqlite3* db, OpenStatus status, std::string reason) {
    if (db && status == OpenStatus::Unusable) {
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
    return {nullptr, status, std::move(reason)};
}

OpenResult failRc(sqlite3* db, int rc, const std::string& step) {
    std::string reason = step + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return fail(db, classify(rc), std::move(reason));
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

OpenResult open(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return failRc(db, rc, "cannot open");
    // Another instance of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db, 2000);

    std::string text;
    // The first read of the header: a file that is not a database fails here.
    rc = singleText(db, "PRAGMA quick_check", &text);
    if (rc != SQLITE_OK) return failRc(db, rc, "check failed");
    if (text != "ok") return fail(db, OpenStatus::Unusable, "check failed: " + text);
    if (sqlite3_db_readonly(db, "main") == 1) return fail(db, OpenStatus::Unusable, "the file is read-only");

    rc = singleText(db, "PRAGMA journal_mode=WAL", &text);
    if (rc != SQLITE_OK) return failRc(db, rc, "cannot set the journal mode");
    if (text != "wal")
        log::warning("prefs: " + file.string() + " runs in journal mode " + text + ", not WAL");

    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, kind INTEGER, ival INTEGER, tval TEXT) WITHOUT "
        "ROWID;";
    rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failRc(db, rc, "cannot set up the table");

    if (std::string problem = schemaProblem(db); !problem.empty()) {
        return fail(db, OpenStatus::Unusable, problem);
    }
    return {db, OpenStatus::Ok, {}};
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
