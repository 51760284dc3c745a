#include "engine/prefs/PrefsRows.h"

#include <algorithm>
#include <limits>

#include "engine/prefs/PrefsDatabase.h"

namespace engine::prefsrows {
namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;

void mix(std::uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * kFnvPrime;
}

void mixNumber(std::uint64_t& h, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        const unsigned char b = static_cast<unsigned char>(v >> (8 * i));
        mix(h, &b, 1);
    }
}

std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

int clampToInt(sqlite3_int64 v) {
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// The layout before rows had checksums has no rowsum column: its rows are taken as they read.
bool hasChecksums(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    const bool ok = sqlite3_prepare_v2(db, "SELECT rowsum FROM kv LIMIT 0", -1, &stmt, nullptr) == SQLITE_OK;
    sqlite3_finalize(stmt);
    return ok;
}

// Scans in one direction until the end, a damaged page or a key already seen; false when it stopped early.
bool scan(sqlite3* db, bool checked, bool descending, Rows& rows, std::string* reason, int* code) {
    std::string sql = std::string("SELECT key, kind, ival, tval, ") + (checked ? "rowsum" : "NULL") +
                      " FROM kv ORDER BY key" + (descending ? " DESC" : "");
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Prefs::Entry e;
        e.key = columnText(stmt, 0);
        if (descending && (rows.kept.count(e.key) ||
                           std::find(rows.failed.begin(), rows.failed.end(), e.key) != rows.failed.end())) {
            rc = SQLITE_DONE;
            break;
        }
        const RowState state = read(stmt, 1, &e, !checked);
        if (state == RowState::Ok) {
            rows.kept[e.key] = std::move(e);
        } else if (state == RowState::BadChecksum) {
            rows.failed.push_back(e.key);
        }
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_DONE) {
        *reason = sqlite3_errmsg(db);
        *code = sqlite3_extended_errcode(db);
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

}  // namespace

std::int64_t checksum(const Prefs::Entry& entry) {
    std::uint64_t h = kFnvOffset;
    mixNumber(h, entry.key.size());
    mix(h, entry.key.data(), entry.key.size());
    if (entry.isInt) {
        mixNumber(h, kKindInt);
        mixNumber(h, static_cast<std::uint64_t>(static_cast<std::int64_t>(entry.intValue)));
    } else {
        mixNumber(h, kKindText);
        mixNumber(h, entry.text.size());
        mix(h, entry.text.data(), entry.text.size());
    }
    return static_cast<std::int64_t>(h);
}

RowState read(sqlite3_stmt* stmt, int first, Prefs::Entry* out, bool unchecked) {
    const int kind = sqlite3_column_int(stmt, first);
    const sqlite3_int64 ival = sqlite3_column_int64(stmt, first + 1);
    if (kind == kKindInt) {
        out->isInt = true;
        out->intValue = clampToInt(ival);
        out->text.clear();
        // A value past 32 bits was never written by this code: the checksum below fails it.
        if (out->intValue != ival && !unchecked) return RowState::BadChecksum;
    } else if (kind == kKindText) {
        out->isInt = false;
        out->intValue = 0;
        out->text = columnText(stmt, first + 2);
    } else {
        return unchecked ? RowState::UnknownKind : RowState::BadChecksum;
    }
    if (sqlite3_column_type(stmt, first + 3) == SQLITE_NULL)
        return unchecked ? RowState::Ok : RowState::BadChecksum;
    return sqlite3_column_int64(stmt, first + 3) == checksum(*out) ? RowState::Ok : RowState::BadChecksum;
}

Rows readAll(sqlite3* db) {
    Rows rows;
    const bool checked = hasChecksums(db);
    if (!scan(db, checked, false, rows, &rows.reason, &rows.code)) {
        rows.partUnreadable = true;
        std::string ignored;
        int ignoredCode = 0;
        scan(db, checked, true, rows, &ignored, &ignoredCode);
    }
    return rows;
}

Rows salvage(const std::filesystem::path& file) {
    Rows rows;
    std::error_code ec;
    if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) == 0 && !ec) return rows;
    sqlite3* db = prefsdb::openReadOnly(file, &rows.reason, &rows.code);
    if (!db) {
        rows.partUnreadable = true;
        return rows;
    }
    rows = readAll(db);
    sqlite3_close(db);
    return rows;
}

std::string summary(const Rows& rows) {
    std::string out = "kept the " + std::to_string(rows.kept.size()) + " entries that still read";
    if (!rows.failed.empty()) {
        out += "; left out " + std::to_string(rows.failed.size()) + " whose checksum fails (";
        for (size_t i = 0; i < rows.failed.size() && i < 8; ++i) out += (i ? ", " : "") + rows.failed[i];
        if (rows.failed.size() > 8) out += ", ...";
        out += "), still in the set-aside file";
    }
    if (rows.partUnreadable) out += "; the rest could not be read (" + rows.reason + ") and is lost";
    return out;
}

}  // namespace engine::prefsrows
