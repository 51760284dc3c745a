#pragma once
// The menu scene's loading view: a second after it shows, it loads the level stored under "LevelName" in
// the background and shows the load's progress as a fill, a percentage and a header of growing dots.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

namespace engine {
class AsyncLoad;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Loading : public engine::Behaviour {
  public:
    engine::Handle<engine::UiImage> progressBallImage;
    engine::Handle<engine::UiText> loadinTextCount;
    engine::Handle<engine::UiText> loadingHeader;

    void onEnable() override;
    void onUpdate() override;
    engine::Routine loadLevel();

    // Shows a load's progress p (0 … 0.9 while parsing, 1 once active) on the three widgets.
    void showProgress(float p);
    const std::vector<std::string>& headers() const { return loadingStrings; }

  private:
    std::shared_ptr<engine::AsyncLoad> async;
    std::vector<std::string> loadingStrings;
};

}  // namespace game
