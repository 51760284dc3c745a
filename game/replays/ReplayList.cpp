#include "game/replays/ReplayList.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/replays/ReplayControls.h"

namespace game {

namespace {

void setText(engine::Object* o, const std::string& s) {
    if (auto* t = o ? o->getComponent<engine::UiText>() : nullptr) t->text = s;
}

}  // namespace

std::string ReplayList::rowText(const ReplayInfo& r) {
    if (r.damaged) return "Damaged: " + r.fileName;
    std::string time = "-";
    // A negative time means unknown and keeps the dash; 0 counts as a real time.
    if (r.time >= 0) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f s", r.time);
        time = buf;
    }
    return r.level + "   " + (r.rider.empty() ? "?" : r.rider) + "   " + time + "   " + r.date;
}

void ReplayList::onEnable() {
    Velk::onEnable();
    ReplayHost* host = world().service<ReplayHost>();
    // Read anew on each enable, so replays saved since the last visit appear. Without a host the
    // list is empty.
    entries_ = host ? host->listReplays() : std::vector<ReplayInfo>{};
    page_ = 0;
    showPage();
}

void ReplayList::showPage() {
    const int rows = std::max(1, RowCount);
    // Rounds up: 13 entries at 6 rows give (13 + 5) / 6 = 3 pages. An empty list still counts as
    // one page, which keeps the clamp below valid.
    const int pages = std::max<int>(1, (static_cast<int>(entries_.size()) + rows - 1) / rows);
    // The page buttons change page_ without a check; this brings a step past either end back into
    // range.
    page_ = std::clamp(page_, 0, pages - 1);
    engine::Object* self = object();
    for (int i = 0; i < rows; ++i) {
        const std::string name = "ReplayRow" + std::to_string(i);
        engine::Object* row = findInTree(self, name);
        if (!row) continue;
        const size_t index = static_cast<size_t>(page_ * rows + i);
        // On a short last page the spare rows are hidden, and their old labels stay unread behind
        // them.
        row->setActive(index < entries_.size());
        if (index >= entries_.size()) continue;
        setText(findInTree(row, name + "Label"), rowText(entries_[index]));
        if (auto* b = row->getComponent<engine::UiButton>()) b->interactable = !entries_[index].damaged;
    }
    if (engine::Object* empty = findInTree(self, "ReplayListEmpty")) empty->setActive(entries_.empty());
    setText(findInTree(self, "ReplayListPage"), std::to_string(page_ + 1) + " / " + std::to_string(pages));
}

void ReplayList::OnButtonClick(const Sender& sender, const EventArgs&) {
    // A click that arrives while the list is hidden must neither turn the page nor start a replay.
    if (!object()->activeInHierarchy()) return;
    const std::string& name = sender.text();
    if (name == "ReplayListNext" || name == "ReplayListPrev") {
        page_ += name == "ReplayListNext" ? 1 : -1;
        showPage();
        return;
    }
    const std::string prefix = "ReplayRow";
    // rfind limited to position 0 tests for the prefix alone. The rest must be digits, so
    // "ReplayRow2" gives row 2 while "ReplayRow2Label" is dropped.
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return;
    int row = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return;
        row = row * 10 + (c - '0');
    }
    // The same sum as in showPage: page_ 1 with 6 rows and row 2 gives entry 8. If the two
    // differed, a press would play another row's file.
    const size_t index = static_cast<size_t>(page_ * std::max(1, RowCount) + row);
    ReplayHost* host = world().service<ReplayHost>();
    if (host && index < entries_.size() && !entries_[index].damaged) host->play(entries_[index].path);
}

VELK_REFLECT(ReplayList, Velk) {
    t.field("RowCount", &ReplayList::RowCount);
}

}  // namespace game
