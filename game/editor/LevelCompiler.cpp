#include "game/editor/LevelCompiler.h"

#include <algorithm>
#include <cmath>

namespace game {

using json = nlohmann::json;

namespace {

constexpr int kArcSteps = 6;
constexpr float kCornerReach = 3.0f;  // how far along each side a rounded corner starts

json placement(float x, float y, float z, float rotZ = 0, std::optional<json> scale = std::nullopt) {
    json t = {{"position", {x, y, z}}};
    if (rotZ != 0) t["rotation"] = {0, 0, rotZ};
    if (scale) t["scale"] = *scale;
    return t;
}

json group(const std::string& name, json children) {
    return {{"name", name}, {"children", std::move(children)}};
}

void addComponent(json& object, json component) {
    if (!object.contains("components")) object["components"] = json::array();
    object["components"].push_back(std::move(component));
}

}  // namespace

std::vector<std::vector<std::pair<float, float>>> LevelCompiler::stretches(
    const std::vector<GroundPoint>& ground) {
    std::vector<std::vector<std::pair<float, float>>> out;
    std::vector<size_t> run;
    auto flush = [&] {
        if (run.size() >= 2) {
            std::vector<std::pair<float, float>> line;
            for (size_t k = 0; k < run.size(); ++k) {
                const GroundPoint& p = ground[run[k]];
                bool inner = k > 0 && k + 1 < run.size();
                if (!p.round || !inner) {
                    line.emplace_back(p.x, p.y);
                    continue;
                }
                // A quadratic curve from a point on each side, through the corner's pull.
                const GroundPoint& a = ground[run[k - 1]];
                const GroundPoint& b = ground[run[k + 1]];
                auto towards = [&](const GroundPoint& q) {
                    float dx = q.x - p.x, dy = q.y - p.y, len = std::sqrt(dx * dx + dy * dy);
                    float t = len > 0 ? std::min(0.45f, kCornerReach / len) : 0;
                    return std::pair<float, float>{p.x + dx * t, p.y + dy * t};
                };
                auto [x0, y0] = towards(a);
                auto [x2, y2] = towards(b);
                for (int s = 0; s <= kArcSteps; ++s) {
                    float t = static_cast<float>(s) / kArcSteps, u = 1 - t;
                    line.emplace_back(u * u * x0 + 2 * u * t * p.x + t * t * x2,
                                      u * u * y0 + 2 * u * t * p.y + t * t * y2);
                }
            }
            out.push_back(std::move(line));
        }
        run.clear();
    };
    for (size_t i = 0; i < ground.size(); ++i) {
        run.push_back(i);
        if (ground[i].gapAfter) flush();
    }
    flush();
    return out;
}

std::vector<const EditItem*> LevelCompiler::checkPoints(const EditLevel& level) {
    std::vector<const EditItem*> cps;
    for (const auto& it : level.items)
        if (it.kind == EditItem::kCheckPoint) cps.push_back(&it);
    std::stable_sort(cps.begin(), cps.end(), [](auto* a, auto* b) { return a->x < b->x; });
    return cps;
}

json LevelCompiler::compile(const EditLevel& level, const WorldLook& look, const std::string& sceneName,
                            int rideFrom) {
    json objects = json::array();
    for (const auto& o : look.base) objects.push_back(o);

    // Ground, and the extent of the course for the fall zone under it.
    float minX = 0, maxX = 0, minY = 0;
    bool any = false;
    json course = json::array();
    int n = 0;
    for (const auto& line : stretches(level.ground)) {
        float x0 = line.front().first;
        json pts = json::array();
        for (auto [x, y] : line) {
            pts.push_back({x - x0, y});
            minX = any ? std::min(minX, x) : x;
            maxX = any ? std::max(maxX, x) : x;
            minY = any ? std::min(minY, y) : y;
            any = true;
        }
        json comps = look.groundComponents;
        for (auto& c : comps)
            if (c.contains("points")) c["points"] = pts;
        course.push_back({{"name", "Ground" + std::to_string(++n)},
                          {"transform", placement(x0, 0, 0)},
                          {"components", comps}});
    }

    // The start, or the chosen checkpoint's spawn point for a ride from there.
    auto cps = checkPoints(level);
    const EditItem* start = level.firstOf(EditItem::kStart);
    if (rideFrom >= 0 && rideFrom < static_cast<int>(cps.size())) start = cps[static_cast<size_t>(rideFrom)];
    if (start)
        objects.push_back({{"name", "StartPoint"},
                           {"tag", "StartSpawnPoint"},
                           {"transform", placement(start->x, start->y + 0.6f, 0)}});

    json items = json::array();
    json gates = json::array();
    int counts[8] = {};
    for (size_t i = 0; i < cps.size(); ++i) {
        json cp = look.checkPoint;
        cp["name"] = "CheckPoint" + std::to_string(i + 1);
        cp["transform"] = placement(cps[i]->x, cps[i]->y, 0, cps[i]->rotation);
        // The respawn point is the gate's first child.
        if (cp.contains("children") && !cp["children"].empty())
            cp["children"][0]["name"] = "CP" + std::to_string(i + 1) + "Spawn";
        gates.push_back(cp);
    }
    for (const auto& it : level.items) {
        const std::string& k = it.kind;
        if (k == EditItem::kFinish) {
            json f = look.finish;
            f["transform"] = placement(it.x, it.y, 0, it.rotation);
            objects.push_back(f);
        } else if (k == EditItem::kFallZone) {
            items.push_back({{"name", "FallZone" + std::to_string(++counts[0])},
                             {"tag", "FallDownCollider"},
                             {"transform", placement(it.x, it.y, 0, it.rotation)},
                             {"components", json::array({{{"type", "BoxCollider"},
                                                          {"size", {it.scaleX, it.scaleY, 10.0}},
                                                          {"isTrigger", true}}})}});
        } else if (k == EditItem::kObstacle || k == EditItem::kMovingObstacle) {
            json o = look.obstacle;
            o["name"] =
                (k == EditItem::kObstacle ? "Obstacle" : "MovingObstacle") + std::to_string(++counts[1]);
            json scale = o.contains("transform") && o["transform"].contains("scale") ? o["transform"]["scale"]
                                                                                     : json{1, 1, 2.4};
            o["transform"] = placement(it.x, it.y, 0, it.rotation, json{it.scaleX, it.scaleY, scale[2]});
            if (k == EditItem::kMovingObstacle) {
                auto p = [&](const char* key) { return it.params.value(key, 0.0); };
                addComponent(o, {{"type", "TrignometricMovement"},
                                 {"MovementDistance", {p("moveX"), p("moveY"), 0}},
                                 {"MovementFrequency", {p("speedX"), p("speedY"), 0}},
                                 {"RoationAngle", {0, 0, p("swing")}},
                                 {"RotationFrequency", {0, 0, p("swingSpeed")}}});
            }
            items.push_back(o);
        } else if (k == EditItem::kCoins) {
            int count = std::clamp(static_cast<int>(it.params.value("count", 5.0)), 1, 50);
            float length = static_cast<float>(it.params.value("length", 8.0));
            float a = it.rotation * 3.14159265f / 180.f;
            for (int c = 0; c < count; ++c) {
                float t = count > 1 ? length * static_cast<float>(c) / static_cast<float>(count - 1) : 0;
                json coin = look.coin;
                coin["name"] = "Coin" + std::to_string(++counts[2]);
                coin["transform"] = placement(it.x + t * std::cos(a), it.y + t * std::sin(a), 0);
                items.push_back(coin);
            }
        } else if (k.rfind(EditItem::kPropPrefix, 0) == 0) {
            items.push_back(
                {{"name", "Prop" + std::to_string(++counts[3])},
                 {"template", k.substr(5)},
                 {"transform", placement(it.x, it.y, 0, it.rotation, json{it.scaleX, it.scaleY, 1})}});
        } else if (k == EditItem::kObject && it.object.is_object()) {
            json o = it.object;
            json& t = o["transform"];
            json pos = t.value("position", json{0, 0, 0});
            json rot = t.value("rotation", json{0, 0, 0});
            json scale = t.value("scale", json{1, 1, 1});
            t["position"] = {it.x, it.y, pos[2]};
            t["rotation"] = {rot[0], rot[1], it.rotation};
            t["scale"] = {scale[0].get<float>() * it.scaleX, scale[1].get<float>() * it.scaleY, scale[2]};
            items.push_back(o);
        }
    }
    objects.push_back(group("Course", course));
    objects.push_back(group("CheckPoints", gates));
    objects.push_back(group("Items", items));
    if (any) {
        // The zone under the whole course catches a bike that leaves it anywhere.
        float width = maxX - minX + 80;
        objects.push_back(
            {{"name", "FallZoneBelow"},
             {"tag", "FallDownCollider"},
             {"transform", placement((minX + maxX) / 2, minY - 14, 0)},
             {"components",
              json::array({{{"type", "BoxCollider"}, {"size", {width, 2, 12}}, {"isTrigger", true}}})}});
    }
    return {{"name", sceneName}, {"meta", {{"editor", level.toJson()}}}, {"objects", objects}};
}

}  // namespace game
