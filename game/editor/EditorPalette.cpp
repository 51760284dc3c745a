#include "game/editor/EditorPalette.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/editor/EditLevel.h"

namespace game {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

void scan(const json& o, bool& meshes, bool& refused, bool& hazard) {
    if (!o.is_object()) return;
    const std::string tag = o.value("tag", "");
    if (tag == "Player") refused = true;
    if (tag == "Obstacle") hazard = true;
    for (const auto& c : o.value("components", json::array())) {
        const std::string type = c.is_object() ? c.value("type", "") : "";
        if (type == "MeshRenderer") meshes = true;
        if (type == "Canvas" || type == "AudioSource" || type == "SoundController") refused = true;
    }
    for (const auto& c : o.value("children", json::array())) scan(c, meshes, refused, hazard);
}

// The world a template is named after; empty for one of no world.
std::string worldOfTemplate(const std::string& name) {
    for (const char* w : {"Airport", "Jungle", "Water"})
        if (name.rfind(w, 0) == 0) return w;
    return {};
}

}  // namespace

bool EditorPalette::placeable(const std::string& text, bool& hazard) {
    json doc = json::parse(text, nullptr, false);
    bool meshes = false, refused = false;
    hazard = false;
    if (doc.is_discarded()) return false;
    scan(doc, meshes, refused, hazard);
    return !refused && (meshes || hazard);
}

std::vector<PaletteEntry> EditorPalette::forWorld(const std::string& world, const fs::path& templates) {
    std::vector<PaletteEntry> out = {
        {EditItem::kStart, "Start"},
        {EditItem::kCheckPoint, "Checkpoint"},
        {EditItem::kFinish, "Finish"},
        {EditItem::kFallZone, "Fall zone", true},
        {EditItem::kObstacle, "Obstacle", true},
        {EditItem::kMovingObstacle, "Moving obstacle", true},
        {EditItem::kCoins, "Coins"},
    };
    std::vector<PaletteEntry> found;
    std::error_code ec;
    for (fs::directory_iterator it(templates, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        const std::string name = p.stem().string();
        const std::string of = worldOfTemplate(name);
        if (p.extension() != ".json" || (!of.empty() && of != world)) continue;
        std::ifstream in(p, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bool hazard = false;
        if (placeable(text.str(), hazard)) found.push_back({EditItem::kPropPrefix + name, name, hazard});
    }
    // Hazards first, then props, each by name: the list reads the same on every machine.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.hazard != b.hazard ? a.hazard : a.label < b.label;
    });
    out.insert(out.end(), found.begin(), found.end());
    return out;
}

}  // namespace game
