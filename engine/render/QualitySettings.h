#pragma once
// The quality level the renderer draws at, 0 (no specular, bloom or still shadows) or 1, and the scale
// of the world's drawing against the resolution chosen for it. Game code picks both from the device and
// may step them while frames miss the display.
namespace engine {

class QualitySettings {
  public:
    static int level() { return level_; }
    // Kept to 0 or 1.
    static void setLevel(int level) { level_ = level <= 0 ? 0 : 1; }

    // The world is drawn at this fraction of its resolution on each side and enlarged to the screen.
    static float worldScale() { return worldScale_; }
    // Kept within [kMinWorldScale, 1].
    static void setWorldScale(float scale) {
        worldScale_ = scale >= 1 ? 1 : scale <= kMinWorldScale ? kMinWorldScale : scale;
    }
    static constexpr float kMinWorldScale = 0.25f;

  private:
    static inline int level_ = 1;
    static inline float worldScale_ = 1;
};

}  // namespace engine
