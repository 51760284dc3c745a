#pragma once
// The headless renderer: draws nothing, but still runs the camera callbacks so behaviours that hook
// them act as they would in a window.
#include "engine/render/Renderer.h"

namespace engine::render {

class NullRenderer final : public Renderer {
  public:
    const char* name() const override { return "null"; }
    void render(const FrameParams& frame, const SceneDrawList& scene, const UiDrawList& ui) override;
    bool readPixels(Image& out, std::string* error = nullptr) override;
    const FrameStats& lastFrameStats() const override { return stats_; }
    long frames() const { return frames_; }

  private:
    FrameStats stats_;
    long frames_ = 0;
};

}  // namespace engine::render
