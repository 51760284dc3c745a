#include "game/editor/EditorStartMenu.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/UiText.h"
#include "game/editor/CustomLevels.h"
#include "game/editor/EditorSession.h"
#include "game/progression/Worlds.h"
#include "game/replays/ReplayControls.h"

namespace game {

void EditorStartMenu::onEnable() {
    Velk::onEnable();
    levels_.clear();
    if (auto* scenes = world().service<engine::SceneManager>())
        for (const auto& s : scenes->buildScenes())
            if (Worlds::ofLevel(s) && Worlds::levelNumber(s)) levels_.push_back(s);
    for (const auto& l : CustomLevels::list())
        if (l.loads) levels_.push_back(l.sceneName);
    chosen_ = 0;
    show();
}

void EditorStartMenu::show() {
    engine::Object* label = findInTree(object(), "EditorCopyName");
    if (auto* t = label ? label->getComponent<engine::UiText>() : nullptr)
        t->text = levels_.empty() ? "No level" : levels_[static_cast<size_t>(chosen_)];
}

void EditorStartMenu::OnButtonClick(const Sender& sender, const EventArgs&) {
    if (!object()->activeInHierarchy()) return;
    const std::string& name = sender.text();
    const int n = static_cast<int>(levels_.size());
    if ((name == "EditorCopyNext" || name == "EditorCopyPrev") && n > 0) {
        chosen_ = (chosen_ + (name == "EditorCopyNext" ? 1 : n - 1)) % n;
        show();
        return;
    }
    std::string error;
    bool ok = false;
    if (auto* scenes = world().service<engine::SceneManager>())
        EditorSession::current().setContentDir(scenes->contentDir());
    const std::string prefix = "EditorNew";
    if (name.rfind(prefix, 0) == 0)
        ok = EditorSession::current().newLevel(name.substr(prefix.size()), error);
    else if (name == "EditorOpenCopy" && n > 0)
        ok = EditorSession::current().open(levels_[static_cast<size_t>(chosen_)], error);
    else
        return;
    if (!ok) {
        engine::log::error("editor: " + error);
        return;
    }
    LoadScene(EditorSession::kEditorScene);
}

VELK_REFLECT(EditorStartMenu, Velk) {}

}  // namespace game
