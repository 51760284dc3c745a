#include "game/editor/MyLevelsList.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/progression/LevelStats.h"
#include "game/replays/ReplayControls.h"

namespace game {

namespace {
void setText(engine::Object* o, const std::string& s) {
    if (auto* t = o ? o->getComponent<engine::UiText>() : nullptr) t->text = s;
}

bool rideable(const CustomLevel& l) {
    return l.loads && l.draftReason != "no start";
}
}  // namespace

std::string MyLevelsList::rowText(const CustomLevel& l) {
    if (!l.loads) return "Cannot load " + l.file.filename().string() + ": " + l.problem;
    std::string s = l.name;
    if (!l.author.empty()) s += "   by " + l.author;
    if (!l.world.empty()) s += "   " + l.world;
    const LevelStats stats = LevelStats::read(l.sceneName);
    if (stats.finished()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "   Best %.2f s", static_cast<double>(stats.bestSeconds()));
        s += buf;
        if (l.medals)
            if (Medal m = Medals::medalFor(*l.medals, stats.bestSeconds()); m != Medal::None)
                s += std::string("   ") + (m == Medal::Gold     ? "Gold"
                                           : m == Medal::Silver ? "Silver"
                                                                : "Bronze");
    } else {
        s += "   Not ridden yet";
    }
    if (l.draft) s += "   Draft (" + l.draftReason + ")";
    return s;
}

void MyLevelsList::onEnable() {
    Velk::onEnable();
    // Read afresh each time the list opens, so a file copied in meanwhile shows.
    entries_ = CustomLevels::list();
    for (const auto& l : entries_)
        if (!l.loads)
            engine::log::warning("level file '" + l.file.string() + "' does not load: " + l.problem);
    if (auto* scenes = world().service<engine::SceneManager>()) CustomLevels::publish(*scenes, entries_);
    page_ = 0;
    showPage();
}

void MyLevelsList::onUpdate() {
    auto* input = world().service<engine::Input>();
    if (!input || !input->getKeyUp(engine::Key::Escape)) return;
    if (engine::Object* back = BackTo.get()) back->setActive(true);
    object()->setActive(false);
}

void MyLevelsList::showPage() {
    const int rows = std::max(1, RowCount);
    const int pages = std::max<int>(1, (static_cast<int>(entries_.size()) + rows - 1) / rows);
    page_ = std::clamp(page_, 0, pages - 1);
    engine::Object* self = object();
    for (int i = 0; i < rows; ++i) {
        const std::string name = "MyLevelRow" + std::to_string(i);
        engine::Object* row = findInTree(self, name);
        if (!row) continue;
        const size_t index = static_cast<size_t>(page_ * rows + i);
        row->setActive(index < entries_.size());
        if (index >= entries_.size()) continue;
        setText(findInTree(row, name + "Label"), rowText(entries_[index]));
        if (auto* b = row->getComponent<engine::UiButton>()) b->interactable = rideable(entries_[index]);
    }
    if (engine::Object* empty = findInTree(self, "MyLevelsEmpty")) empty->setActive(entries_.empty());
    setText(findInTree(self, "MyLevelsPage"), std::to_string(page_ + 1) + " / " + std::to_string(pages));
}

void MyLevelsList::OnButtonClick(const Sender& sender, const EventArgs&) {
    if (!object()->activeInHierarchy()) return;
    const std::string& name = sender.text();
    if (name == "MyLevelsNext" || name == "MyLevelsPrev") {
        page_ += name == "MyLevelsNext" ? 1 : -1;
        showPage();
        return;
    }
    const std::string prefix = "MyLevelRow";
    if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size()) return;
    int row = 0;
    for (char c : name.substr(prefix.size())) {
        if (c < '0' || c > '9') return;
        row = row * 10 + (c - '0');
    }
    const size_t index = static_cast<size_t>(page_ * std::max(1, RowCount) + row);
    if (index < entries_.size() && rideable(entries_[index])) LoadScene(entries_[index].sceneName);
}

VELK_REFLECT(MyLevelsList, Velk) {
    t.field("RowCount", &MyLevelsList::RowCount).field("BackTo", &MyLevelsList::BackTo);
}

}  // namespace game
