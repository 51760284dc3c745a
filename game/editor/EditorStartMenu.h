#pragma once
// The main menu's editor page: a new empty course of a world's look ("EditorNewAirport", "EditorNewJungle",
// "EditorNewWater"), or a copy of a built-in or player's level chosen with "EditorCopyPrev" /
// "EditorCopyNext" (shown in "EditorCopyName") and opened by "EditorOpenCopy". Either opens the editor.
#include <string>
#include <vector>

#include "game/core/Velk.h"

namespace game {

class EditorStartMenu : public Velk {
  public:
    void onEnable() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;
    const std::vector<std::string>& levels() const { return levels_; }

  private:
    void show();
    std::vector<std::string> levels_;
    int chosen_ = 0;
};

}  // namespace game
