#pragma once
#include <cstdint>

namespace engine {

// The clocks of a running world. Game time is scaled and stops while timeScale is 0.
struct Time {
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    double time = 0;                // game time since start
    double timeSinceLevelLoad = 0;  // game time since the active scene loaded
    double realTime = 0;            // real seconds since start
    float deltaTime = 0;            // this frame's scaled time (kFixedStep inside physics steps)
    float unscaledDeltaTime = 0;
    float frameDeltaTime = 0;  // this frame's scaled time, also inside physics steps
    float fixedDeltaTime = kFixedStep;
    float timeScale = 1;
    std::int64_t frameCount = 0;
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

}  // namespace engine
