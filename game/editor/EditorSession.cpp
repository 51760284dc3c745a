#include "game/editor/EditorSession.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scenes/SceneManager.h"
#include "game/editor/CustomLevels.h"
#include "game/editor/LevelCompiler.h"
#include "game/editor/LevelImporter.h"

namespace game {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
std::unique_ptr<EditorSession>& instance() {
    static std::unique_ptr<EditorSession> s;
    return s;
}

bool readJson(const fs::path& file, json& out, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read '" + file.string() + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    out = json::parse(text.str(), nullptr, false);
    if (out.is_discarded()) {
        error = "'" + file.string() + "' is not JSON";
        return false;
    }
    return true;
}
}  // namespace

EditorSession& EditorSession::current() {
    if (!instance()) instance() = std::make_unique<EditorSession>();
    return *instance();
}

void EditorSession::reset() {
    instance().reset();
}

fs::path EditorSession::contentDir() const {
    return contentDir_.empty() ? fs::path(engine::Application::contentDir()) : contentDir_;
}

bool EditorSession::load(const std::string& sceneName, const json& scene, std::string& error) {
    EditLevel level;
    WorldLook look;
    if (!LevelImporter::open(scene, sceneName, level, look, error)) return false;
    editor_ = LevelEditor(std::move(level));
    look_ = std::move(look);
    provenState_.reset();
    selectedItem = 0;
    selectedPoint = -1;
    const auto& g = editor_.level().ground;
    viewX = g.empty() ? 0 : g.front().x + 20;
    viewY = g.empty() ? 2 : g.front().y + 2;
    return true;
}

bool EditorSession::newLevel(const std::string& world, std::string& error) {
    const std::string scene = WorldLook::sceneOf(world);
    json doc;
    if (!readJson(contentDir() / "scenes" / (scene + ".json"), doc, error)) return false;
    // The look and the course's pieces of that level; its course itself is left behind.
    if (!load(scene, doc, error)) return false;
    LevelInfo info;
    info.world = world;
    info.name = "New " + world + " level";
    editor_ = LevelEditor(EditLevel{info, {}, {}, 1});
    viewX = 20;
    viewY = 2;
    return true;
}

bool EditorSession::open(const std::string& sceneName, std::string& error) {
    fs::path file = CustomLevels::isCustom(sceneName)
                        ? CustomLevels::folder() / (sceneName.substr(3) + ".json")
                        : contentDir() / "scenes" / (sceneName + ".json");
    if (std::string p = CustomLevels::stemProblem(file.stem().string());
        !p.empty() && CustomLevels::isCustom(sceneName)) {
        error = p;
        return false;
    }
    json doc;
    if (!readJson(file, doc, error) || !load(sceneName, doc, error)) return false;
    json info = doc.contains("meta") && doc["meta"].is_object() ? doc["meta"].value("level", json::object())
                                                                : json::object();
    EditLevel level = editor_.level();
    if (CustomLevels::isCustom(sceneName)) {
        // A level reopened as it was saved: its proof stands until the first edit.
        if (info.is_object() && info.value("draft", true) == false && info.contains("authorBest") &&
            info["authorBest"].is_number()) {
            provenState_ = editor_.history().state();
            provenBest_ = info["authorBest"].get<float>();
        }
    } else {
        level.info.name = sceneName + " copy";
        editor_ = LevelEditor(std::move(level));
    }
    return true;
}

std::string EditorSession::sceneName() const {
    return std::string(CustomLevels::kPrefix) + CustomLevels::fileNameFor(editor_.level().info.name);
}

std::string EditorSession::prepareRide(engine::SceneManager& scenes, std::optional<float> nearX,
                                       std::string& error) {
    int from = -1;
    if (nearX) {
        auto cps = LevelCompiler::checkPoints(editor_.level());
        float best = 0;
        for (size_t i = 0; i < cps.size(); ++i)
            if (from < 0 || std::fabs(cps[i]->x - *nearX) < best) {
                from = static_cast<int>(i);
                best = std::fabs(cps[i]->x - *nearX);
            }
    }
    if (from < 0 && !editor_.level().firstOf(EditItem::kStart)) {
        error = "the level has no start";
        return {};
    }
    rideFromStart_ = from < 0;
    const std::string name = sceneName();
    json scene = LevelCompiler::compile(editor_.level(), look_, name, from);
    scene["objects"].push_back(
        {{"name", "EditorRide"}, {"components", json::array({{{"type", "EditorRide"}}})}});
    fs::path dir = CustomLevels::folder();
    if (dir.empty()) dir = fs::temp_directory_path();
    const fs::path file = dir / ".ride.json";
    if (!engine::writeFileAtomically(file, scene.dump(), error)) return {};
    scenes.addExternalScene(name, file);
    return name;
}

void EditorSession::recordFinish(float seconds) {
    if (!rideFromStart_ || !(seconds > 0)) return;
    const auto state = editor_.history().state();
    if (provenState_ != state) {
        provenState_ = state;
        provenBest_ = seconds;
    } else {
        provenBest_ = std::min(provenBest_, seconds);
    }
    engine::log::info("editor: '" + editor_.level().info.name + "' finished from the start in " +
                      std::to_string(seconds) + " s");
}

std::optional<float> EditorSession::provenBest() const {
    if (provenState_ && *provenState_ == editor_.history().state()) return provenBest_;
    return std::nullopt;
}

std::string EditorSession::draftReason() const {
    if (!editor_.level().firstOf(EditItem::kStart)) return "no start";
    if (!editor_.level().firstOf(EditItem::kFinish)) return "no finish";
    if (!provenBest()) return "finish never reached";
    return {};
}

std::string EditorSession::save(engine::SceneManager* scenes, std::string& error) {
    LevelFileInfo info;
    const auto& l = editor_.level();
    info.name = l.info.name;
    info.author = l.info.author;
    info.world = l.info.world;
    info.draftReason = draftReason();
    info.draft = !info.draftReason.empty();
    if (!info.draft) info.authorBest = provenBest();
    fs::path file = CustomLevels::save(LevelCompiler::compile(l, look_, sceneName()), info, error);
    if (file.empty()) return {};
    engine::log::info("level saved: " + file.string() +
                      (info.draft ? " (draft: " + info.draftReason + ")" : ""));
    if (scenes) CustomLevels::publish(*scenes, {CustomLevels::read(file)});
    return file.string();
}

}  // namespace game
