#pragma once
// One game per save folder: a lock on "prefs.lock" in it, held for the life of the process and let go
// by the system when it ends, however it ends.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SaveLock {
  public:
    // The folder's lock for this process; null, with who holds it in *holder, when another process has
    // it. A folder where no lock file can be made (read-only, full) is not held against the run: nothing
    // can be written there either until that changes.
    static std::unique_ptr<SaveLock> take(const std::filesystem::path& dir, std::string* holder);
    ~SaveLock();
    // False where no lock file could be made: another copy may then be writing here too.
    bool held() const { return fd_ >= 0; }
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

  private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
