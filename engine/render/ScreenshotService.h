#pragma once
// The one way game code and the automation script ask for a picture: the render system, a world
// service, writes the next frame it draws as a PNG once the frame is done.
#include <string>

namespace engine {

class ScreenshotService {
  public:
    virtual ~ScreenshotService() = default;
    // scale multiplies the screen size (the UI keeps its layout); the PNG is written at the end of
    // the next rendered frame, and a failure is logged as an error naming the path.
    virtual void requestScreenshot(const std::string& path, int scale) = 0;
};

}  // namespace engine
