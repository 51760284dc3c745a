#pragma once
// The persistent key-value store: whole numbers and texts under case-sensitive text keys, kept in
// prefs.db (SQLite, WAL, synchronous FULL) in the save directory. Every write is its own transaction,
// committed before the call returns, so neither a crash nor a power cut loses a write that returned.
//
// A key keeps the kind it was last written with: writing a text to a key that holds a whole number
// (or the reverse) replaces the entry, kind and all. Reading a key as the other kind returns the
// caller's default and logs a warning naming the key.
//
// Every row carries a checksum of its key and value, checked on read. Nothing here throws into game code,
// and nothing sets a healthy save aside. Only a file SQLite calls damaged (and a full check agrees), an
// empty file, or one with a row whose checksum fails is renamed aside, and every row that still reads and
// passes its checksum is copied into the fresh store. Any other trouble (a full disk,
// permissions, a lock held elsewhere, an I/O error) leaves the file as it is: the store runs on a copy
// loaded from it, logs what happened and what to do, and writes the changes still pending at the next
// write and at exit. A file that cannot even be read is never written this run, so a run that started
// from defaults cannot overwrite real progress.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class Prefs {
  public:
    struct Entry {
        std::string key;
        bool isInt = false;
        int intValue = 0;
        std::string text;
    };

    // The store in dir/prefs.db, creating the directory and the file as needed. Never null: when no
    // usable file can be had, an error is logged and the store lives in memory for this run.
    static std::unique_ptr<Prefs> open(const std::filesystem::path& dir);
    // A store that keeps nothing after it is destroyed.
    static std::unique_ptr<Prefs> inMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int getInt(const std::string& key, int def = 0);
    void setInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& def = "");
    void setString(const std::string& key, const std::string& value);
    // Writes several whole numbers in one transaction: after a crash either all of them are stored or
    // none (a purchase's balance and ownership). A failed commit keeps them pending, as setInt does.
    void setInts(const std::vector<std::pair<std::string, int>>& values);
    bool hasKey(const std::string& key);
    void deleteAll();

    // A read-modify-write of whole numbers: what it reads is the file's value inside the write
    // transaction, so a change another process committed meanwhile is built on, never written over.
    class Transaction {
      public:
        int getInt(const std::string& key, int def = 0);
        void setInt(const std::string& key, int value);

      private:
        friend class Prefs;
        explicit Transaction(Prefs& store) : store_(store) {}
        Prefs& store_;
        std::map<std::string, Entry> writes_;
    };
    // Runs `change` and commits what it set in one transaction; false when the file could not take it
    // (the values stay pending, as setInt's do, and the store reads them back).
    bool update(const std::function<void(Transaction&)>& change);
    // Every entry, sorted by key (byte order).
    std::vector<Entry> entries();

    // The database file; empty for a store in memory.
    std::filesystem::path path() const { return path_; }
    // Changes not yet in the file (always 0 for a store in memory).
    size_t pendingCount();

  private:
    Prefs(sqlite3* db, std::filesystem::path path);
    bool attach(sqlite3* db);
    void detach();
    bool lookup(const std::string& key, Entry* out);
    void store(Entry entry);
    bool writeRow(const Entry& entry);
    bool writePending();
    bool flush(bool atExit);
    void noteFailure(int code, const std::string& reason);
    void loadCopy();

    sqlite3* db_ = nullptr;  // null for a store in memory, and while the file cannot be opened for writing
    std::filesystem::path path_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsertInt_ = nullptr;
    sqlite3_stmt* upsertText_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    // While db_ is null: what the file held when it was read.
    std::map<std::string, Entry> copy_;
    // Values not in the file yet: the whole store when in memory, else writes that failed.
    std::map<std::string, Entry> pending_;
    // An erase-all the file has not seen: older entries there no longer count.
    bool pendingErase_ = false;
    // Pending values may be written to the file: false when it could not be read, so this run started
    // from defaults and must not overwrite what it holds.
    bool writeBack_ = true;
    bool failing_ = false;
    // Keys whose checksum failed, reported once each.
    std::set<std::string> reportedBad_;
    // A background loader may read while the main thread writes; the statements are shared.
    std::mutex mutex_;
};

// The store game code uses: one in memory until setPrefs installs another. Main thread only for
// setPrefs; a null argument goes back to a fresh store in memory.
Prefs& prefs();
void setPrefs(std::unique_ptr<Prefs> store);
// Installs `store` and hands back the one it replaces, open and unchanged (a replay plays on a store of its
// own and gives the player's back when it ends).
std::unique_ptr<Prefs> exchangePrefs(std::unique_ptr<Prefs> store);

}  // namespace engine
