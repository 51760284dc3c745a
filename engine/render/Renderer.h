#pragma once
// The renderer interface the game draws through: one call a frame with the frame's parameters, the
// scene draw list and the UI draw list. Backends: GlRenderer (OpenGL 3.3 core / ES 3.0) and NullRenderer.
#include <string>

#include "engine/render/FrameParams.h"
#include "engine/render/Image.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/UiDrawList.h"

namespace engine::render {

// Milliseconds of one frame's passes, measured by waiting for the GPU at each pass's end (no GPU timer
// queries, which neither ES 3.0 nor every driver has). Zero unless timing was asked for: the waits
// serialise CPU and GPU and cost a little of both.
struct PassTimes {
    double shadows = 0, sky = 0, opaque = 0, transparent = 0, post = 0, ui = 0, swap = 0;
};

struct FrameStats {
    int sceneItems = 0;  // items in the scene list
    int culled = 0;      // of those, outside the view
    int drawCalls = 0;   // world, shadow, post and UI together
    int uiItems = 0;
    int shadowCasters = 0;
    int movingShadowCasters = 0;  // of those, drawn this frame over the still casters' map
    int shadowBakes = 0;          // 1 when the still casters' shadow map was drawn anew this frame
    int shadowTexelsCopied = 0;   // of the still map, under the moving casters
    int skyBakes = 0;             // 1 when the sky's map was baked anew this frame
    bool sunDrawn = false;        // the sky was drawn with its sun (the view can see its glow)
    PassTimes passTimes;          // sky includes a bake; swap is filled in by whoever swaps
    int glErrors = 0;             // GL errors seen at the end of the frame; always 0 in a healthy frame
    CameraParams cullCamera;      // the camera culling used, after the pre-cull callback
    CameraParams drawCamera;      // the camera drawing used, after the pre-render callback
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;

    // Pre-cull callback, culling, pre-render callback, world, post effects, then the UI on top.
    virtual void render(const FrameParams& frame, const SceneDrawList& scene, const UiDrawList& ui) = 0;
    // The last frame's pixels (call before the window's swap when drawing to the screen).
    virtual bool readPixels(Image& out, std::string* error = nullptr) = 0;
    virtual const FrameStats& lastFrameStats() const = 0;

    // Writes the last frame as a PNG.
    bool screenshot(const std::string& path, std::string* error);
    // Renders the frame offscreen at `scale` times its size (UI scaled alike) and writes it as a PNG.
    bool renderScreenshot(FrameParams frame, const SceneDrawList& scene, const UiDrawList& ui, int scale,
                          const std::string& path, std::string* error);
};

}  // namespace engine::render
