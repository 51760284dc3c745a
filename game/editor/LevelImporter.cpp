#include "game/editor/LevelImporter.h"

namespace game {

using json = nlohmann::json;

namespace {

float at(const json& v, size_t i, float fallback) {
    return v.is_array() && v.size() > i && v[i].is_number() ? v[i].get<float>() : fallback;
}

struct Placed {
    float x = 0, y = 0, rot = 0;
};

Placed placeOf(const json& o) {
    json t = o.value("transform", json::object());
    json pos = t.value("position", json::array());
    json rot = t.value("rotation", json::array());
    return {at(pos, 0, 0), at(pos, 1, 0), at(rot, 2, 0)};
}

EditItem object(EditLevel& level, const json& o) {
    Placed p = placeOf(o);
    EditItem it;
    it.id = level.nextId++;
    it.kind = EditItem::kObject;
    it.x = p.x;
    it.y = p.y;
    it.rotation = p.rot;
    it.object = o;
    return it;
}

}  // namespace

void LevelImporter::importObjects(const json& scene, EditLevel& level) {
    auto add = [&](EditItem it) { level.items.push_back(std::move(it)); };
    auto gate = [&](const json& o, const char* kind) {
        Placed p = placeOf(o);
        EditItem it;
        it.id = level.nextId++;
        it.kind = kind;
        it.x = p.x;
        it.y = p.y;
        add(it);
    };
    for (const auto& o : scene["objects"]) {
        const std::string name = o.value("name", "");
        const json children = o.value("children", json::array());
        if (name == "StartPoint") {
            gate(o, EditItem::kStart);
            level.items.back().y -= 0.6f;
        } else if (name == "LevelComplete") {
            gate(o, EditItem::kFinish);
        } else if (name == "CheckPoints") {
            for (const auto& c : children) gate(c, EditItem::kCheckPoint);
        } else if (name == "Course") {
            for (const auto& c : children) {
                const json comps = c.value("components", json::array());
                bool ground = !comps.empty() && comps[0].value("type", "") == "ProfileCollider";
                if (!ground) {
                    add(object(level, c));
                    continue;
                }
                float x0 = placeOf(c).x, y0 = placeOf(c).y;
                // A stretch after another is across a gap from it.
                if (!level.ground.empty()) level.ground.back().gapAfter = true;
                for (const auto& q : comps[0].value("points", json::array()))
                    level.ground.push_back({x0 + at(q, 0, 0), y0 + at(q, 1, 0)});
            }
        } else if (name == "FallZoneBelow") {
            // Made anew under the course as it is edited.
        } else if (o.value("tag", "") == "FallDownCollider") {
            Placed p = placeOf(o);
            json size = json::array();
            for (const auto& c : o.value("components", json::array()))
                if (c.value("type", "") == "BoxCollider") size = c.value("size", json::array());
            EditItem it;
            it.id = level.nextId++;
            it.kind = EditItem::kFallZone;
            it.x = p.x;
            it.y = p.y;
            it.scaleX = at(size, 0, 1);
            it.scaleY = at(size, 1, 1);
            add(it);
        } else if (name == "Obstacles" || name == "Coins" || name == "Items") {
            for (const auto& c : children) add(object(level, c));
        }
    }
}

bool LevelImporter::open(const json& scene, const std::string& sceneName, EditLevel& level, WorldLook& look,
                         std::string& error) {
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        error = "not a scene: expected {\"name\": ..., \"objects\": [...]}";
        return false;
    }
    look = WorldLook::fromScene(scene);
    const json* model = nullptr;
    if (auto m = scene.find("meta"); m != scene.end() && m->is_object() && m->contains("editor"))
        model = &(*m)["editor"];
    if (model) {
        if (!EditLevel::fromJson(*model, level, error)) return false;
        return true;
    }
    level = {};
    level.info.world = WorldLook::worldOf(sceneName);
    importObjects(scene, level);
    return true;
}

}  // namespace game
