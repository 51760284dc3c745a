#pragma once
// The editor scene's behaviour: shows the session's level (EditorPreview), turns the mouse and the keys
// into edits, fills the panels (tools, palette, a moving obstacle's motion, the keys) and rides the level.
#include <string>
#include <vector>

#include "engine/math/Vec.h"
#include "game/core/Velk.h"
#include "game/editor/EditorPalette.h"
#include "game/editor/EditorPreview.h"

namespace game {

class EditorView : public Velk {
  public:
    int PaletteSlots = 8;

    void onStart() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    // The point of the ride plane under a screen position, for the camera as the view has it.
    engine::Vec2 toWorld(engine::Vec2 screen) const;
    // The keys, as the panel lists them.
    static const char* keysText();
    // The moving obstacle's values the panel's rows step, in order.
    static const std::vector<std::pair<std::string, float>>& paramSteps();

  private:
    void handleKeys();
    void handlePointer();
    void act(const std::string& action);
    void ride(bool nearCursor);
    void refreshUi();
    void placeCamera();
    bool overUi(engine::Vec2 screen) const;

    EditorPreview preview_;
    std::vector<PaletteEntry> palette_;
    int paletteChoice_ = 0;
    int palettePage_ = 0;
    engine::Vec2 cursor_{0, 0};
    bool dragging_ = false;
    std::uint64_t shownState_ = ~0ull;
    int shownItem_ = -2, shownPoint_ = -2;
    engine::Vec2 shownCursor_{1e9f, 1e9f};
    std::string message_;
};

}  // namespace game
