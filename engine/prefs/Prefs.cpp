#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/SaveDir.h"
#include "engine/prefs/PrefsDatabase.h"

namespace engine {
namespace {

// Values of the kind column.
constexpr int kKindInt = 1;
constexpr int kKindText = 2;

constexpr const char* kSelect = "SELECT kind, ival, tval FROM kv WHERE key = ?1";
constexpr const char* kUpsertInt =
    "INSERT INTO kv(key, kind, ival, tval) VALUES(?1, 1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, tval = excluded.tval";
constexpr const char* kUpsertText =
    "INSERT INTO kv(key, kind, ival, tval) VALUES(?1, 2, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, tval = excluded.tval";
constexpr const char* kDeleteAll = "DELETE FROM kv";
constexpr const char* kSelectAll = "SELECT key, kind, ival, tval FROM kv ORDER BY key";

std::string quoted(const std::string& key) {
    return "\"" + key + "\"";
}

void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_STATIC: the string outlives the step, and the bindings are cleared right after it.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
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

// Reads kind, ival, tval from the current row; false for a kind this code never writes.
bool readRow(sqlite3_stmt* stmt, int kindColumn, Prefs::Entry* out) {
    const int kind = sqlite3_column_int(stmt, kindColumn);
    if (kind == kKindInt) {
        out->isInt = true;
        out->intValue = clampToInt(sqlite3_column_int64(stmt, kindColumn + 1));
        out->text.clear();
        return true;
    }
    if (kind == kKindText) {
        out->isInt = false;
        out->intValue = 0;
        out->text = columnText(stmt, kindColumn + 2);
        return true;
    }
    return false;
}

// Leaves a statement ready for its next use.
void finish(sqlite3_stmt* stmt) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

}  // namespace

std::unique_ptr<Prefs> Prefs::open(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "prefs.db";
    std::string error;
    if (!ensureDir(dir, &error)) {
        log::error("prefs: " + error + "; progress is kept in memory only this run");
        return inMemory();
    }
    prefsdb::OpenResult result = prefsdb::open(file);
    if (result.status == prefsdb::OpenStatus::Unusable) {
        const std::filesystem::path aside = prefsdb::setAside(file, &error);
        if (aside.empty()) {
            log::error("prefs: " + file.string() + " is corrupt or unreadable (" + result.reason + ") and " +
                       error + "; progress is kept in memory only this run");
            return inMemory();
        }
        log::error("prefs: " + file.string() + " is corrupt or unreadable (" + result.reason +
                   "); moved it to " + aside.string() + " and started from defaults");
        result = prefsdb::open(file);
    }
    if (result.status != prefsdb::OpenStatus::Ok) {
        log::error("prefs: cannot use " + file.string() + " (" + result.reason +
                   "); progress is kept in memory only this run");
        return inMemory();
    }
    std::unique_ptr<Prefs> store(new Prefs(result.db, file));
    if (!store->prepareStatements()) {
        log::error("prefs: cannot prepare statements on " + file.string() + " (" + sqlite3_errmsg(result.db) +
                   "); progress is kept in memory only this run");
        return inMemory();
    }
    return store;
}

std::unique_ptr<Prefs> Prefs::inMemory() {
    return std::unique_ptr<Prefs>(new Prefs(nullptr, {}));
}

Prefs::Prefs(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

Prefs::~Prefs() {
    for (sqlite3_stmt* stmt : {select_, upsertInt_, upsertText_, deleteAll_, selectAll_})
        sqlite3_finalize(stmt);
    // The last connection to close checkpoints the WAL into the main file.
    if (db_) sqlite3_close(db_);
}

bool Prefs::prepareStatements() {
    // Kept for the store's lifetime: parsed once, not on every call.
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    return sqlite3_prepare_v3(db_, kSelect, -1, flags, &select_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kUpsertInt, -1, flags, &upsertInt_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kUpsertText, -1, flags, &upsertText_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kDeleteAll, -1, flags, &deleteAll_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, kSelectAll, -1, flags, &selectAll_, nullptr) == SQLITE_OK;
}

bool Prefs::lookup(const std::string& key, Entry* out) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) {
        *out = it->second;
        return true;
    }
    if (!db_) return false;
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        found = readRow(select_, 0, out);
        if (!found)
            log::warning("prefs: key " + quoted(key) + " holds an entry of unknown kind; ignoring it");
    } else if (rc != SQLITE_DONE) {
        log::error("prefs: cannot read key " + quoted(key) + " from " + path_.string() + ": " +
                   sqlite3_errmsg(db_));
    }
    finish(select_);
    return found;
}

int Prefs::getInt(const std::string& key, int def) {
    std::lock_guard lock(mutex_);
    Entry e;
    if (!lookup(key, &e)) return def;
    if (!e.isInt) {
        log::warning("prefs: key " + quoted(key) +
                     " holds a text, read as a whole number; using the default");
        return def;
    }
    return e.intValue;
}

std::string Prefs::getString(const std::string& key, const std::string& def) {
    std::lock_guard lock(mutex_);
    Entry e;
    if (!lookup(key, &e)) return def;
    if (e.isInt) {
        log::warning("prefs: key " + quoted(key) +
                     " holds a whole number, read as a text; using the default");
        return def;
    }
    return e.text;
}

bool Prefs::hasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    Entry e;
    return lookup(key, &e);
}

void Prefs::setInt(const std::string& key, int value) {
    store({key, true, value, {}});
}

void Prefs::setString(const std::string& key, const std::string& value) {
    store({key, false, 0, value});
}

void Prefs::store(Entry entry) {
    std::lock_guard lock(mutex_);
    if (!db_) {
        unsaved_[entry.key] = std::move(entry);
        return;
    }
    if (writeRow(entry, true)) {
        unsaved_.erase(entry.key);
        retryUnsaved();
    } else {
        unsaved_[entry.key] = std::move(entry);
    }
}

bool Prefs::writeRow(const Entry& entry, bool logFailure) {
    sqlite3_stmt* stmt = entry.isInt ? upsertInt_ : upsertText_;
    bindText(stmt, 1, entry.key);
    if (entry.isInt) {
        sqlite3_bind_int64(stmt, 2, entry.intValue);
    } else {
        bindText(stmt, 2, entry.text);
    }
    // Autocommit: the step is the whole transaction, durable when it returns.
    const int rc = sqlite3_step(stmt);
    finish(stmt);
    if (rc == SQLITE_DONE) return true;
    if (logFailure) {
        log::error("prefs: cannot write key " + quoted(entry.key) + " to " + path_.string() + ": " +
                   sqlite3_errmsg(db_) + "; keeping it in memory for this run");
    }
    // Some I/O errors leave a transaction open; end it so the next write starts clean.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

void Prefs::retryUnsaved() {
    for (auto it = unsaved_.begin(); it != unsaved_.end();) {
        // Already reported when it first failed; stop at the first one that still fails.
        if (!writeRow(it->second, false)) return;
        it = unsaved_.erase(it);
    }
}

void Prefs::deleteAll() {
    std::lock_guard lock(mutex_);
    unsaved_.clear();
    if (!db_) return;
    const int rc = sqlite3_step(deleteAll_);
    finish(deleteAll_);
    if (rc != SQLITE_DONE) {
        log::error("prefs: cannot erase the entries of " + path_.string() + ": " + sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

std::vector<Prefs::Entry> Prefs::entries() {
    std::lock_guard lock(mutex_);
    std::map<std::string, Entry> all;
    if (db_) {
        int rc;
        while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
            Entry e;
            e.key = columnText(selectAll_, 0);
            if (readRow(selectAll_, 1, &e)) all[e.key] = std::move(e);
        }
        if (rc != SQLITE_DONE) {
            log::error("prefs: cannot list the entries of " + path_.string() + ": " + sqlite3_errmsg(db_));
        }
        finish(selectAll_);
    }
    for (const auto& [key, e] : unsaved_) all[key] = e;
    std::vector<Entry> out;
    out.reserve(all.size());
    for (auto& [key, e] : all) out.push_back(std::move(e));
    return out;
}

namespace {
std::unique_ptr<Prefs>& current() {
    static std::unique_ptr<Prefs> store;
    return store;
}
}  // namespace

Prefs& prefs() {
    auto& store = current();
    if (!store) store = Prefs::inMemory();
    return *store;
}

void setPrefs(std::unique_ptr<Prefs> store) {
    current() = std::move(store);
}

}  // namespace engine
