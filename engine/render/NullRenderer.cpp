/*
 * Counts the two draw lists and runs the camera callbacks, cull before render, issuing no draw
 * call.
 */
#include "engine/render/NullRenderer.h"

namespace engine::render {

void NullRenderer::render(const FrameParams& frame, const SceneDrawList& scene, const UiDrawList& ui) {
    stats_ = {};
    stats_.sceneItems = static_cast<int>(scene.items.size());
    stats_.uiItems = static_cast<int>(ui.items.size());
    // The callbacks get this local copy, and each snapshot in the stats is taken just after its
    // own callback.
    CameraParams camera = frame.camera;
    if (frame.onPreCull) frame.onPreCull(camera);
    stats_.cullCamera = camera;
    if (frame.onPreRender) frame.onPreRender(camera);
    stats_.drawCamera = camera;
    ++frames_;
}

bool NullRenderer::readPixels(Image& out, std::string* error) {
    out = Image();
    if (error) *error = "the null renderer draws no pixels";
    return false;
}

}  // namespace engine::render
