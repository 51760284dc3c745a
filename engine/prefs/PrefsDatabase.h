#pragma once
// Opening, checking and setting aside the SQLite file behind the persistent store.
#include <filesystem>
#include <string>

struct sqlite3;

namespace engine::prefsdb {

enum class OpenStatus {
    Ok,
    Unusable,  // not a database, damaged, wrong schema, unreadable: set it aside and start fresh
    Failed,    // locked by another process or out of memory: the file itself is fine, leave it alone
};

struct OpenResult {
    sqlite3* db = nullptr;  // owned by the caller when status is Ok, else null
    OpenStatus status = OpenStatus::Failed;
    std::string reason;
};

// Opens (creating if missing) the store file in WAL mode with synchronous FULL, runs a quick check
// and makes sure the kv table exists with the expected columns.
OpenResult open(const std::filesystem::path& file);

// Renames the file, and its -wal and -shm files, to "<file>.corrupt-<unix time>". Returns the new
// path of the main file, or an empty path (and a reason) when it could not be moved.
std::filesystem::path setAside(const std::filesystem::path& file, std::string* error);

}  // namespace engine::prefsdb
