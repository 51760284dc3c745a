#pragma once
// The quality level the renderer draws at: 0 (no shadows, specular or bloom) or 1. Game code picks it
// once from the device; it lasts for the run.
namespace engine {

class QualitySettings {
  public:
    static int level() { return level_; }
    // Kept to 0 or 1.
    static void setLevel(int level) { level_ = level <= 0 ? 0 : 1; }

  private:
    static inline int level_ = 1;
};

}  // namespace engine
