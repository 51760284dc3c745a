#pragma once
// The level menu's "My levels": a page of rows "MyLevelRow0".. under its object, one for each level file in
// levels/ of the save folder (the player's own and those copied in from others), with its name, author,
// world, best time and medal, and "Draft" where it is one; pressing a row rides it. A file that does not
// load is listed greyed with the reason. "MyLevelsPrev" / "MyLevelsNext" turn the page, "MyLevelsPage"
// shows it, "MyLevelsEmpty" shows when there are none.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"
#include "game/editor/CustomLevels.h"

namespace game {

class MyLevelsList : public Velk {
  public:
    int RowCount = 6;
    engine::Handle<engine::Object> BackTo;  // shown again by Escape or a pad's B

    void onEnable() override;
    void onUpdate() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    static std::string rowText(const CustomLevel& level);
    const std::vector<CustomLevel>& entries() const { return entries_; }

  private:
    void showPage();
    std::vector<CustomLevel> entries_;
    int page_ = 0;
};

}  // namespace game
