#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/SaveDir.h"
#include "engine/prefs/PrefsDatabase.h"
#include "engine/prefs/PrefsRows.h"

namespace engine {
namespace {

constexpr const char* kSelect = "SELECT kind, ival, tval, rowsum FROM kv WHERE key = ?1";
constexpr const char* kUpsertInt =
    "INSERT INTO kv(key, kind, ival, tval, rowsum) VALUES(?1, 1, ?2, NULL, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, tval = excluded.tval, "
    "rowsum = excluded.rowsum";
constexpr const char* kUpsertText =
    "INSERT INTO kv(key, kind, ival, tval, rowsum) VALUES(?1, 2, NULL, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, tval = excluded.tval, "
    "rowsum = excluded.rowsum";
constexpr const char* kDeleteAll = "DELETE FROM kv";
constexpr const char* kSelectAll = "SELECT key, kind, ival, tval, rowsum FROM kv ORDER BY key";

std::string quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// The length is passed explicitly, so the text needs no terminator. The caller must keep `text`
// alive and unchanged until finish.
void bindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_STATIC: the string outlives the step, and the bindings are cleared right after it.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The text is fetched before its byte count, since fetching may convert the value and change the
// count. NULL reads as an empty string.
std::string columnText(sqlite3_stmt* stmt, int column) {
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// Leaves a statement ready for its next use.
void finish(sqlite3_stmt* stmt) {
    // Resetting also ends the statement's read or autocommit write, so no lock lingers between
    // calls.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

// Another instance of the game may hold the write lock for a moment; a store already failing does not
// wait on every write.
constexpr int kBusyMs = 2000;

}  // namespace

namespace {

// A zero-length file holds nothing, but a save that was there is gone: say so rather than start quietly.
bool emptyFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) != 0 || ec) return false;
    const auto wal = std::filesystem::file_size(file.string() + "-wal", ec);
    return ec || wal == 0;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::open(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "prefs.db";
    std::string error;
    if (!ensureDir(dir, &error)) {
        log::error("prefs: " + error + "; progress is kept in memory only this run");
        return inMemory();
    }
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (!ec && status.type() != std::filesystem::file_type::not_found &&
        !std::filesystem::is_regular_file(status)) {
        // A device (a link to /dev/zero), a folder or a pipe: SQLite would read nothing sensible from it.
        log::error(
            "prefs: " + file.string() +
            " is not a regular file (a device, a folder or a pipe is in the save's place); progress is "
            "kept in memory only this run: remove it, or put the save back");
        return inMemory();
    }
    prefsdb::OpenResult result;
    std::string damage;
    if (emptyFile(file)) {
        damage = "it is empty, 0 bytes";
    } else {
        result = prefsdb::open(file, kBusyMs);
        if (result.status == prefsdb::OpenStatus::Corrupt) damage = result.reason;
    }
    std::map<std::string, Entry> rescued;
    if (!damage.empty()) {
        // Whatever still reads goes into the fresh store; the damaged file stays beside it as found.
        prefsrows::Rows rows = prefsrows::salvage(file);
        const std::string kept = prefsrows::summary(rows);
        rescued = std::move(rows.kept);
        const std::filesystem::path aside = prefsdb::setAside(file, &error);
        if (aside.empty()) {
            log::error("prefs: " + file.string() + " is damaged (" + damage + ") and " + error + "; " + kept +
                       " into memory, kept only this run");
            auto store = inMemory();
            store->pending_ = std::move(rescued);
            return store;
        }
        log::error("prefs: " + file.string() + " is damaged (" + damage + "); moved it to " + aside.string() +
                   " and started a fresh store: " + kept);
        result = prefsdb::open(file, kBusyMs);
    }
    std::unique_ptr<Prefs> store(new Prefs(nullptr, file));
    store->pending_ = std::move(rescued);
    if (result.status == prefsdb::OpenStatus::Ok && store->attach(result.db)) {
        store->flush(false);
        return store;
    }
    if (result.status == prefsdb::OpenStatus::Ok) {
        result.code = sqlite3_errcode(result.db);
        result.reason = std::string("cannot prepare statements: ") + sqlite3_errmsg(result.db);
        sqlite3_close(result.db);
    }
    // The file stays exactly as it is; this run works on what could be read from it.
    store->loadCopy();
    store->noteFailure(result.code, result.reason);
    return store;
}

std::unique_ptr<Prefs> Prefs::inMemory() {
    return std::unique_ptr<Prefs>(new Prefs(nullptr, {}));
}

Prefs::Prefs(sqlite3* db, std::filesystem::path path) : db_(db), path_(std::move(path)) {}

// The final flush needs the connection and its statements, so detach comes last. With an
// unreadable file flush returns false, and the pending changes are reported as lost.
Prefs::~Prefs() {
    std::lock_guard lock(mutex_);
    if (!flush(true)) {
        log::error("prefs: " + std::to_string(pending_.size() + (pendingErase_ ? 1 : 0)) +
                   " changes of this run could not be saved to " + path_.string() + " and are lost");
    }
    detach();
}

// Takes over `db` only on success. On failure db_ is null again and the caller still has to close
// the connection.
bool Prefs::attach(sqlite3* db) {
    db_ = db;
    // Kept for the store's lifetime: parsed once, not on every call.
    const unsigned flags = SQLITE_PREPARE_PERSISTENT;
    const bool ok = sqlite3_prepare_v3(db_, kSelect, -1, flags, &select_, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v3(db_, kUpsertInt, -1, flags, &upsertInt_, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v3(db_, kUpsertText, -1, flags, &upsertText_, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v3(db_, kDeleteAll, -1, flags, &deleteAll_, nullptr) == SQLITE_OK &&
                    sqlite3_prepare_v3(db_, kSelectAll, -1, flags, &selectAll_, nullptr) == SQLITE_OK;
    if (!ok) {
        // The list holds references, so the null assignment reaches the members themselves.
        // Finalizing a statement that was not prepared does nothing.
        for (sqlite3_stmt*& stmt : {std::ref(select_), std::ref(upsertInt_), std::ref(upsertText_),
                                    std::ref(deleteAll_), std::ref(selectAll_)}) {
            sqlite3_finalize(stmt);
            stmt = nullptr;
        }
        db_ = nullptr;
        return false;
    }
    // Lookups now go to the file, so the copy would only grow stale.
    copy_.clear();
    return true;
}

// Statements are finalized first because sqlite3_close refuses a connection that still has some.
void Prefs::detach() {
    for (sqlite3_stmt*& stmt : {std::ref(select_), std::ref(upsertInt_), std::ref(upsertText_),
                                std::ref(deleteAll_), std::ref(selectAll_)}) {
        sqlite3_finalize(stmt);
        stmt = nullptr;
    }
    // The last connection to close checkpoints the WAL into the main file.
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

void Prefs::loadCopy() {
    std::error_code ec;
    if (!std::filesystem::exists(path_, ec) && !ec) return;  // nothing to lose: pending values may go there
    std::string reason;
    sqlite3* db = prefsdb::openReadOnly(path_, &reason);
    bool read = false;
    if (db) {
        // No table yet (a first start on a full disk leaves an empty file): nothing to lose either.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE name = 'kv'", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            const int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) {
                sqlite3_finalize(stmt);
                sqlite3_close(db);
                return;
            }
            read = rc == SQLITE_ROW;
        }
        sqlite3_finalize(stmt);
        if (!read) reason = sqlite3_errmsg(db);
    }
    if (read) {
        prefsrows::Rows rows = prefsrows::readAll(db);
        read = !rows.partUnreadable;
        if (read) {
            copy_ = std::move(rows.kept);
            log::info("prefs: loaded " + std::to_string(copy_.size()) + " entries from " + path_.string() +
                      " into memory" +
                      (rows.failed.empty() ? ""
                                           : "; " + std::to_string(rows.failed.size()) +
                                                 " fail their checksum and are left out"));
        } else {
            reason = rows.reason;
        }
    }
    sqlite3_close(db);
    if (read) return;
    copy_.clear();
    writeBack_ = false;
    log::error("prefs: cannot read " + path_.string() + " (" + reason +
               "); this run starts from defaults and will not write to that file, which is left as it is");
}

// Logs once per run of failures. flush clears failing_ after a successful save, so a later failure
// is logged again.
void Prefs::noteFailure(int code, const std::string& reason) {
    if (failing_) return;
    failing_ = true;
    std::string what = writeBack_ ? "; this run's changes are kept in memory and saved once the file can be "
                                    "written again (tried at the next change and at exit)"
                                  : "; this run's changes are kept in memory only";
    log::error("prefs: cannot save to " + path_.string() + " (" + reason + ")" + what + ": " +
               prefsdb::advice(code, path_));
}

bool Prefs::lookup(const std::string& key, Entry* out) {
    if (auto it = pending_.find(key); it != pending_.end()) {
        *out = it->second;
        return true;
    }
    if (pendingErase_) return false;
    if (!db_) {
        auto it = copy_.find(key);
        if (it == copy_.end()) return false;
        *out = it->second;
        return true;
    }
    bindText(select_, 1, key);
    const int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        out->key = key;
        found = prefsrows::read(select_, 0, out) == prefsrows::RowState::Ok;
        if (!found && reportedBad_.insert(key).second) {
            log::error("prefs: key " + quoted(key) + " in " + path_.string() +
                       " fails its checksum (damaged on the disk); using the default, and the next start "
                       "sets the file aside and keeps what still reads");
        }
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

// True for either kind, so getInt may still return its default for a key that exists.
bool Prefs::hasKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    Entry e;
    return lookup(key, &e);
}

// An unsaved erase counts as one change: with three values set after it, the result is 4.
size_t Prefs::pendingCount() {
    std::lock_guard lock(mutex_);
    return path_.empty() ? 0 : pending_.size() + (pendingErase_ ? 1 : 0);
}

void Prefs::setInt(const std::string& key, int value) {
    store({key, true, value, {}});
}

void Prefs::setString(const std::string& key, const std::string& value) {
    store({key, false, 0, value});
}

// If a key occurs twice, the later value wins. Older pending changes are saved in the same
// transaction.
void Prefs::setInts(const std::vector<std::pair<std::string, int>>& values) {
    std::lock_guard lock(mutex_);
    // Everything pending goes in one transaction, so these land together or not at all.
    for (const auto& [key, value] : values) pending_[key] = {key, true, value, {}};
    flush(false);
}

int Prefs::Transaction::getInt(const std::string& key, int def) {
    if (auto it = writes_.find(key); it != writes_.end()) return it->second.intValue;
    Entry e;
    if (!store_.lookup(key, &e) || !e.isInt) return def;
    return e.intValue;
}

void Prefs::Transaction::setInt(const std::string& key, int value) {
    writes_[key] = {key, true, value, {}};
}

bool Prefs::update(const std::function<void(Transaction&)>& change) {
    std::lock_guard lock(mutex_);
    Transaction t(*this);
    // Older pending values go first, so the transaction reads what the file will hold.
    const bool clean = flush(false) && db_;
    if (clean) sqlite3_busy_timeout(db_, kBusyMs);
    if (clean && sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {
        change(t);
        bool ok = true;
        for (auto it = t.writes_.begin(); ok && it != t.writes_.end(); ++it) ok = writeRow(it->second);
        if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
        noteFailure(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        for (auto& [key, e] : t.writes_) pending_[key] = e;
        return false;
    }
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // No transaction to be had: the change is made on what this run holds and waits with the rest.
    change(t);
    for (auto& [key, e] : t.writes_) pending_[key] = e;
    return flush(false);
}

// The key is copied out first because the entry is moved into the map. The result of flush is not
// needed: on failure the value simply stays pending.
void Prefs::store(Entry entry) {
    std::lock_guard lock(mutex_);
    std::string key = entry.key;
    pending_[key] = std::move(entry);
    flush(false);
}

bool Prefs::writeRow(const Entry& entry) {
    sqlite3_stmt* stmt = entry.isInt ? upsertInt_ : upsertText_;
    bindText(stmt, 1, entry.key);
    if (entry.isInt) {
        sqlite3_bind_int64(stmt, 2, entry.intValue);
    } else {
        bindText(stmt, 2, entry.text);
    }
    sqlite3_bind_int64(stmt, 3, prefsrows::checksum(entry));
    const int rc = sqlite3_step(stmt);
    finish(stmt);
    return rc == SQLITE_DONE;
}

// One transaction for everything pending, so a retry lands whole or not at all.
bool Prefs::writePending() {
    if (pending_.size() == 1 && !pendingErase_) {
        // Autocommit: the step is the whole transaction, durable when it returns.
        return writeRow(pending_.begin()->second);
    }
    // IMMEDIATE takes the write lock up front, so a lock held elsewhere shows before any row is
    // written.
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    // The erase runs before the rows, or it would delete the values set after it.
    if (ok && pendingErase_) {
        ok = sqlite3_step(deleteAll_) == SQLITE_DONE;
        finish(deleteAll_);
    }
    // Stops at the first failed row. The transaction then stays open for flush to roll back.
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) ok = writeRow(it->second);
    ok = ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return ok;
}

// True when nothing is left to save, false when changes remain pending. Each failure leaves
// pending_ and pendingErase_ untouched, which is what makes the next call a retry.
bool Prefs::flush(bool atExit) {
    if (path_.empty()) return true;  // a store in memory keeps everything in pending_
    if (pending_.empty() && !pendingErase_) return true;
    if (!writeBack_) return false;
    if (!db_) {
        // A reopen during play does not wait for a lock, so a setter cannot stall the game. At
        // exit there is no later chance, so it waits up to kBusyMs.
        prefsdb::OpenResult result = prefsdb::open(path_, atExit ? kBusyMs : 0);
        if (result.status != prefsdb::OpenStatus::Ok || !attach(result.db)) {
            if (result.status == prefsdb::OpenStatus::Ok) sqlite3_close(result.db);
            return false;
        }
    }
    // A working store waits up to 2000 ms for a lock. Once failing it waits 0 ms until a save
    // succeeds, except at exit.
    sqlite3_busy_timeout(db_, failing_ && !atExit ? 0 : kBusyMs);
    if (!writePending()) {
        // Both are read before the rollback, which would replace them with its own result.
        const int code = sqlite3_extended_errcode(db_);
        const std::string reason = sqlite3_errmsg(db_);
        // Some I/O errors leave a transaction open; end it so the next write starts clean.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        noteFailure(code, reason);
        return false;
    }
    if (failing_) {
        log::info("prefs: saved " + std::to_string(pending_.size()) + " pending changes to " +
                  path_.string() + "; the save works again");
        failing_ = false;
    }
    pending_.clear();
    pendingErase_ = false;
    return true;
}

// Pending values are dropped first, so the flush cannot write them back after the erase. copy_ is
// cleared as well, since it answers lookups while there is no connection.
void Prefs::deleteAll() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    copy_.clear();
    if (path_.empty()) return;
    pendingErase_ = true;
    flush(false);
}

std::vector<Prefs::Entry> Prefs::entries() {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    if (db_ && !pendingErase_) {
        int rc;
        while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
            Entry e;
            e.key = columnText(selectAll_, 0);
            if (prefsrows::read(selectAll_, 1, &e) == prefsrows::RowState::Ok) out.push_back(std::move(e));
        }
        if (rc != SQLITE_DONE) {
            log::error("prefs: cannot list the entries of " + path_.string() + ": " + sqlite3_errmsg(db_));
        }
        finish(selectAll_);
    } else if (!pendingErase_) {
        for (const auto& [key, e] : copy_) out.push_back(e);
    }
    if (pending_.empty()) return out;
    // Both lists are sorted by key: merge, the pending value winning.
    std::vector<Entry> merged;
    merged.reserve(out.size() + pending_.size());
    auto it = pending_.begin();
    for (Entry& e : out) {
        while (it != pending_.end() && it->first < e.key) merged.push_back((it++)->second);
        if (it != pending_.end() && it->first == e.key) {
            merged.push_back((it++)->second);
        } else {
            merged.push_back(std::move(e));
        }
    }
    for (; it != pending_.end(); ++it) merged.push_back(it->second);
    return merged;
}

namespace {
// Created at first use and destroyed at normal program exit, when the store's destructor makes its
// last attempt to save.
std::unique_ptr<Prefs>& current() {
    static std::unique_ptr<Prefs> store;
    return store;
}
}  // namespace

// The reference holds only until setPrefs or exchangePrefs replaces the store, so callers should
// not keep it.
Prefs& prefs() {
    auto& store = current();
    if (!store) store = Prefs::inMemory();
    return *store;
}

// The replaced store is destroyed here, which saves its pending changes and closes its file. After
// a null argument, the next prefs() call creates the store in memory.
void setPrefs(std::unique_ptr<Prefs> store) {
    current() = std::move(store);
}

std::unique_ptr<Prefs> exchangePrefs(std::unique_ptr<Prefs> store) {
    // Moved out first, so the assignment below does not destroy it. It is null if no store had
    // been installed or used yet.
    std::unique_ptr<Prefs> old = std::move(current());
    current() = store ? std::move(store) : Prefs::inMemory();
    return old;
}

}  // namespace engine
