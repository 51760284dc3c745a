#pragma once
// Facts about the device the game runs on, read from the system: memory, processors, model.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class SystemInfo {
  public:
    // Installed memory in megabytes (MemTotal of /proc/meminfo, else sysconf); 0 if neither can be read.
    // Read once and kept: it does not change while the game runs.
    static int systemMemorySize();
    // Logical processors online; at least 1.
    static int processorCount();
    // The maker's model name of the machine (DMI or device tree), else the kernel's machine type.
    static std::string deviceModel();

    // A device stand-in (or a test) that pretends to have this much memory; nullopt reads the system again.
    static void overrideSystemMemorySize(std::optional<int> megabytes) { memoryOverride_ = megabytes; }

    // MemTotal of a /proc/meminfo text in whole megabytes, or nullopt when the line is missing or bad.
    static std::optional<int> parseMemTotalMegabytes(std::string_view meminfo);

  private:
    static inline std::optional<int> memoryOverride_;
};

}  // namespace engine
