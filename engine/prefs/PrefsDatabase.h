#pragma once
// Opening, checking and setting aside the SQLite file behind the persistent store.
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine::prefsdb {

enum class OpenStatus {
    Ok,
    Corrupt,  // SQLite says it is not a database or is damaged, and a full check agrees; or not our table
    Failed,   // full disk, permissions, a lock held elsewhere, an I/O error: the file itself is fine
};

struct OpenResult {
    sqlite3* db = nullptr;  // owned by the caller when status is Ok, else null
    OpenStatus status = OpenStatus::Failed;
    int code = 0;  // the SQLite result code behind a failure
    std::string reason;
};

// Opens (creating if missing) the store file in WAL mode with synchronous FULL, runs a quick check
// and makes sure the kv table exists with the expected columns. busyMs is how long to wait for a lock
// another process holds.
OpenResult open(const std::filesystem::path& file, int busyMs);

// A read-only connection to an existing file, for loading its entries when it cannot be written; falls
// back to reading the main file as immutable where the -shm cannot be made (full disk, read-only folder).
// Null, with a reason, when the file cannot be read at all.
sqlite3* openReadOnly(const std::filesystem::path& file, std::string* reason, int* code = nullptr);

// What the player can do about a failure with this SQLite result code, as the end of a sentence.
std::string advice(int code, const std::filesystem::path& file);

// Renames the file, and its -wal and -shm files, to "<file>.corrupt-<unix time>". Returns the new
// path of the main file, or an empty path (and a reason) when it could not be moved.
std::filesystem::path setAside(const std::filesystem::path& file, std::string* error);

}  // namespace engine::prefsdb
