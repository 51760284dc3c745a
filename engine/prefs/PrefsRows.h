#pragma once
// Reading the store's rows with their checksums, and rescuing what still reads from a damaged file.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"

namespace engine::prefsrows {

// Values of the kind column.
constexpr int kKindInt = 1;
constexpr int kKindText = 2;

// A checksum of a row's key, kind and value: any changed byte changes it.
std::int64_t checksum(const Prefs::Entry& entry);

enum class RowState { Ok, UnknownKind, BadChecksum };

// Reads kind, value and checksum from the four columns starting at `first` (kind, ival, tval, rowsum);
// a null checksum passes only when `unchecked` (a save written before rows carried one).
RowState read(sqlite3_stmt* stmt, int first, Prefs::Entry* out, bool unchecked = false);

struct Rows {
    std::map<std::string, Prefs::Entry> kept;
    std::vector<std::string> failed;  // keys whose checksum does not match
    bool partUnreadable = false;      // the scan stopped at a damaged page
    std::string reason;               // what stopped it
    int code = SQLITE_OK;             // and its SQLite result code
};

// Every row of the kv table that reads and passes its checksum. A scan that meets a damaged page is
// taken up again from the other end, so rows on both sides of it are kept.
Rows readAll(sqlite3* db);

// What a damaged file still holds, read without changing it.
Rows salvage(const std::filesystem::path& file);

// "kept 23 entries; left out 1 whose checksum fails (TotalCurrency)", for the log.
std::string summary(const Rows& rows);

}  // namespace engine::prefsrows
