#include "game/editor/EditLevel.h"

#include <cmath>

namespace game {

EditItem* EditLevel::item(int id) {
    int i = indexOf(id);
    return i < 0 ? nullptr : &items[static_cast<size_t>(i)];
}

const EditItem* EditLevel::item(int id) const {
    int i = indexOf(id);
    return i < 0 ? nullptr : &items[static_cast<size_t>(i)];
}

int EditLevel::indexOf(int id) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].id == id) return static_cast<int>(i);
    return -1;
}

const EditItem* EditLevel::firstOf(const std::string& kind) const {
    for (const auto& it : items)
        if (it.kind == kind) return &it;
    return nullptr;
}

int EditLevel::count(const std::string& kind) const {
    int n = 0;
    for (const auto& it : items) n += it.kind == kind;
    return n;
}

nlohmann::json EditLevel::toJson() const {
    nlohmann::json j;
    j["name"] = info.name;
    j["author"] = info.author;
    j["world"] = info.world;
    auto& g = j["ground"] = nlohmann::json::array();
    for (const auto& p : ground) {
        nlohmann::json q = {p.x, p.y};
        if (p.round || p.gapAfter)
            q.push_back((p.round ? "round" : "sharp") + std::string(p.gapAfter ? "+gap" : ""));
        g.push_back(q);
    }
    auto& its = j["items"] = nlohmann::json::array();
    for (const auto& it : items) {
        nlohmann::json o = {{"kind", it.kind}, {"x", it.x}, {"y", it.y}};
        if (it.rotation != 0) o["rotation"] = it.rotation;
        if (it.scaleX != 1 || it.scaleY != 1) o["scale"] = {it.scaleX, it.scaleY};
        if (!it.params.empty()) o["params"] = it.params;
        if (!it.object.is_null()) o["object"] = it.object;
        its.push_back(o);
    }
    return j;
}

namespace {
bool finite(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}
}  // namespace

bool EditLevel::fromJson(const nlohmann::json& j, EditLevel& out, std::string& error) {
    out = {};
    if (!j.is_object()) return error = "the editor block is not an object", false;
    auto text = [&](const char* key, std::string& to) {
        if (auto v = j.find(key); v != j.end() && v->is_string()) to = v->get<std::string>();
    };
    text("name", out.info.name);
    text("author", out.info.author);
    text("world", out.info.world);
    if (auto g = j.find("ground"); g != j.end()) {
        if (!g->is_array()) return error = "'ground' is not a list of points", false;
        for (const auto& q : *g) {
            if (!q.is_array() || q.size() < 2 || !finite(q[0]) || !finite(q[1]))
                return error = "a ground point is not [x, y]", false;
            GroundPoint p{q[0].get<float>(), q[1].get<float>()};
            if (q.size() > 2 && q[2].is_string()) {
                const auto& s = q[2].get_ref<const std::string&>();
                p.round = s.rfind("round", 0) == 0;
                p.gapAfter = s.find("+gap") != std::string::npos;
            }
            out.ground.push_back(p);
        }
    }
    if (auto its = j.find("items"); its != j.end()) {
        if (!its->is_array()) return error = "'items' is not a list", false;
        for (const auto& o : *its) {
            if (!o.is_object() || !o.contains("kind") || !o["kind"].is_string() ||
                !finite(o.value("x", nlohmann::json())) || !finite(o.value("y", nlohmann::json())))
                return error = "an item is not {\"kind\": ..., \"x\": ..., \"y\": ...}", false;
            EditItem it;
            it.id = out.nextId++;
            it.kind = o["kind"].get<std::string>();
            it.x = o["x"].get<float>();
            it.y = o["y"].get<float>();
            if (auto r = o.find("rotation"); r != o.end() && finite(*r)) it.rotation = r->get<float>();
            if (auto s = o.find("scale");
                s != o.end() && s->is_array() && s->size() == 2 && finite((*s)[0]) && finite((*s)[1])) {
                it.scaleX = (*s)[0].get<float>();
                it.scaleY = (*s)[1].get<float>();
            }
            if (auto p = o.find("params"); p != o.end() && p->is_object()) it.params = *p;
            if (auto ob = o.find("object"); ob != o.end() && ob->is_object()) it.object = *ob;
            out.items.push_back(std::move(it));
        }
    }
    return true;
}

}  // namespace game
