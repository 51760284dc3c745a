#include "game/editor/EditorPreview.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/scenes/SceneBuilder.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneParser.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelCompiler.h"

namespace game {

using json = nlohmann::json;

namespace {

constexpr float kMarkerZ = -3.4f;  // just in front of the track, towards the camera

json cube(const std::string& name, float x, float y, float sx, float sy, const json& color,
          float z = kMarkerZ) {
    return {{"name", name},
            {"transform", {{"position", {x, y, z}}, {"scale", {sx, sy, 0.1}}}},
            {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", "Box"}, {"color", color}}})}};
}

void frame(json& out, const std::string& name, float x, float y, float w, float h, const json& color) {
    const float t = 0.12f;
    out.push_back(cube(name + "T", x, y + h / 2, w, t, color));
    out.push_back(cube(name + "B", x, y - h / 2, w, t, color));
    out.push_back(cube(name + "L", x - w / 2, y, t, h, color));
    out.push_back(cube(name + "R", x + w / 2, y, t, h, color));
}

}  // namespace

namespace {

// False for an object a still editor leaves out whole; strips the dropped components below it.
bool still(json& o) {
    static const char* kDropped[] = {"Tutorial", "InputController", "RestartLevel", "CameraController",
                                     "ObjectCreatorOnScene"};
    json comps = json::array();
    for (const auto& c : o.value("components", json::array())) {
        const std::string type = c.value("type", "");
        // A canvas is the ride's controls or tutorial; the controller would spawn the bike.
        if (type == "Canvas" || type == "GameController") return false;
        bool dropped = false;
        for (const char* d : kDropped) dropped |= type == d;
        if (!dropped) comps.push_back(c);
    }
    if (o.contains("components")) o["components"] = comps;
    if (o.contains("children")) {
        json kids = json::array();
        for (json c : o["children"])
            if (still(c)) kids.push_back(c);
        o["children"] = kids;
    }
    return true;
}

}  // namespace

json EditorPreview::stillLook(const json& objects) {
    json out = json::array();
    for (json o : objects)
        if (still(o)) out.push_back(o);
    return out;
}

json EditorPreview::markers(const EditorSession& session, float cx, float cy) {
    const auto& level = session.editor().level();
    const json white = {0.95, 0.95, 0.95, 1}, yellow = {1, 0.85, 0.1, 1}, red = {0.9, 0.15, 0.1, 1},
               green = {0.2, 0.85, 0.3, 1}, cyan = {0.2, 0.9, 1, 1}, blue = {0.3, 0.5, 1, 1};
    json kids = json::array();
    for (size_t i = 0; i < level.ground.size(); ++i) {
        const auto& p = level.ground[i];
        const bool sel = session.selectedPoint == static_cast<int>(i);
        const float s = sel ? 0.7f : 0.45f;
        kids.push_back(cube("Point" + std::to_string(i), p.x, p.y, s, s,
                            sel       ? yellow
                            : p.round ? blue
                                      : white));
        if (p.gapAfter && i + 1 < level.ground.size())
            kids.push_back(cube("Gap" + std::to_string(i), (p.x + level.ground[i + 1].x) / 2, p.y - 0.6f,
                                level.ground[i + 1].x - p.x, 0.12f, red));
    }
    for (const auto& it : level.items) {
        const std::string id = std::to_string(it.id);
        if (it.kind == EditItem::kStart)
            kids.push_back(cube("Start" + id, it.x, it.y + 1.5f, 0.3f, 3, green));
        if (it.kind == EditItem::kFallZone)
            frame(kids, "FallZone" + id, it.x, it.y, it.scaleX, it.scaleY, red);
        if (it.id == session.selectedItem) {
            float w = std::max(1.5f, it.scaleX + 0.6f), h = std::max(1.5f, it.scaleY + 0.6f);
            if (it.kind == EditItem::kCheckPoint || it.kind == EditItem::kFinish) h = 7;
            frame(kids, "Selected", it.x,
                  it.kind == EditItem::kCheckPoint || it.kind == EditItem::kFinish ? it.y + 3 : it.y, w, h,
                  yellow);
        }
    }
    kids.push_back(cube("Cursor", cx, cy, 0.3f, 0.3f, cyan));
    return {{"name", "EditorMarkers"}, {"children", kids}};
}

bool EditorPreview::build(engine::World& world, const json& objects, const std::string& rootName,
                          engine::Handle<engine::Object>& root, std::string& error) {
    auto* scenes = world.service<engine::SceneManager>();
    if (!scenes) {
        error = "no scene manager";
        return false;
    }
    try {
        json doc = {{"name", rootName}, {"objects", objects}};
        engine::SceneDesc desc = engine::SceneParser::parseScene(doc.dump(), "editor:" + rootName, rootName);
        engine::SceneBuilder builder(desc, scenes->assets());
        builder.prepare();
        if (engine::Object* old = root.get()) world.destroy(old);
        engine::Object* r = world.createObject(rootName);
        builder.build(world, r);
        root = engine::Handle<engine::Object>(r);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

bool EditorPreview::buildLook(engine::World& world, const EditorSession& session, std::string& error) {
    if (!build(world, stillLook(json(session.look().base)), "EditorLook", look_, error)) return false;
    camera_ = engine::Handle<engine::Object>(world.findWithTag("MainCamera"));
    return true;
}

bool EditorPreview::buildCourse(engine::World& world, const EditorSession& session, float cx, float cy,
                                std::string& error) {
    WorldLook pieces = session.look();
    pieces.base.clear();
    json scene = LevelCompiler::compile(session.editor().level(), pieces, "EditorCourse");
    json objects = json::array();
    for (const auto& o : scene["objects"])
        if (o.value("name", "") != "StartPoint") objects.push_back(o);
    objects.push_back(markers(session, cx, cy));
    return build(world, objects, "EditorCourse", course_, error);
}

}  // namespace game
