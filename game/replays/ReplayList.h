#pragma once
// The menu's list of saved replays: a page of rows "ReplayRow0".. under its object, each a button whose
// label shows level, rider, time and date; pressing one plays it. "ReplayListPrev" / "ReplayListNext" turn
// the page, "ReplayListPage" shows it, "ReplayListEmpty" shows when there are none. Damaged files are listed
// greyed.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "game/core/Velk.h"
#include "game/replays/ReplayHost.h"

namespace game {

class ReplayList : public Velk {
  public:
    int RowCount = 6;

    void onEnable() override;
    void OnButtonClick(const Sender& sender, const EventArgs& args) override;

    // What a row says about one replay.
    static std::string rowText(const ReplayInfo& info);
    const std::vector<ReplayInfo>& entries() const { return entries_; }

  private:
    void showPage();
    std::vector<ReplayInfo> entries_;
    int page_ = 0;
};

}  // namespace game
