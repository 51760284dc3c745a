#pragma once
// A frame-rate and accelerometer read-out in the UI text on its object, measured on real time every half
// second. Only small test builds show it: it hides itself in a build of kMaxTestBuildScenes scenes or more.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"

namespace engine {
class UiText;
}

namespace game {

class FPSCounter : public engine::Behaviour {
  public:
    static constexpr float fpsMeasurePeriod = 0.5f;
    static constexpr const char* display = "{0} FPS";
    static constexpr int kMaxTestBuildScenes = 9;

    // The read-out for a rate, the accelerometer and the screen size, as the counter writes it.
    static std::string readout(int fps, engine::Vec3 acceleration, int screenWidth, int screenHeight);

    void onEnable() override;
    void onStart() override;
    void onUpdate() override;

    int currentFps() const { return m_CurrentFps; }

  private:
    int m_FpsAccumulator = 0;
    double m_FpsNextPeriod = 0;
    int m_CurrentFps = 0;
    engine::Handle<engine::UiText> m_Text;
};

}  // namespace game
