#pragma once
// The replay folder in the save directory: file names and safe writes; the file format is the app's
// automation script.
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace game {

class ReplayStore {
  public:
    static constexpr const char* kExtension = ".replay";

    // <save dir>/replays
    static std::filesystem::path folder(const std::filesystem::path& saveDir);
    // "AirportLevel1.RiderBike2.20261225-004000.replay": level, rider, then the time it was saved (UTC),
    // so a plain listing sorts by level and then by age. Characters that do not belong in a file name
    // become '_'.
    static std::string fileName(const std::string& level, const std::string& rider, std::time_t savedAt);
    // The replay files of the folder (regular files with the extension), newest first by the time in
    // their name, then by name.
    static std::vector<std::filesystem::path> files(const std::filesystem::path& folder);
    // Writes `text` to folder/name through a temporary file that is flushed to the disk and then renamed,
    // so a crash leaves either the old file or the whole new one. A name already taken gets "-2", "-3", ...
    // before the extension. Returns the path written, or empty with the reason.
    static std::filesystem::path writeNew(const std::filesystem::path& folder, const std::string& name,
                                          const std::string& text, std::string& error);
    // "2026-12-25 00:40" (UTC)
    static std::string dateText(std::time_t t);
};

}  // namespace game
