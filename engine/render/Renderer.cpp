/*
 * Builds the picture-writing calls on a backend's render() and readPixels(): the frame is
 * enlarged, drawn offscreen, read back and saved.
 */
#include "engine/render/Renderer.h"

namespace engine::render {

bool Renderer::screenshot(const std::string& path, std::string* error) {
    Image image;
    if (!readPixels(image, error)) return false;
    return image.writePng(path, error);
}

bool Renderer::renderScreenshot(FrameParams frame, const SceneDrawList& scene, const UiDrawList& ui,
                                int scale, const std::string& path, std::string* error) {
    if (scale < 1) scale = 1;
    // `frame` is a copy; output, world and UI grow together, so the layout keeps its proportions.
    frame.width *= scale;
    frame.height *= scale;
    frame.worldWidth *= scale;
    frame.worldHeight *= scale;
    frame.uiScale *= static_cast<float>(scale);
    frame.toScreen = false;
    render(frame, scene, ui);
    return screenshot(path, error);
}

}  // namespace engine::render
