#include "game/editor/CustomLevels.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneParser.h"

namespace game {

namespace fs = std::filesystem;
using json = nlohmann::json;

fs::path CustomLevels::folder() {
    const std::string& save = engine::Application::saveDir();
    return save.empty() ? fs::path() : fs::path(save) / "levels";
}

std::string CustomLevels::fileNameFor(const std::string& levelName) {
    std::string out;
    for (unsigned char c : levelName) {
        if (out.size() >= kMaxFileName) break;
        if (std::isalnum(c))
            out += static_cast<char>(c);
        else if (!out.empty() && out.back() != '-')
            out += '-';
    }
    while (!out.empty() && out.back() == '-') out.pop_back();
    return out.empty() ? "level" : out;
}

std::string CustomLevels::stemProblem(const std::string& stem) {
    if (stem.empty() || stem.size() > kMaxFileName)
        return "the file name must be 1 to " + std::to_string(kMaxFileName) + " characters";
    for (unsigned char c : stem)
        if (!std::isalnum(c) && c != '-' && c != '_')
            return "the file name may hold only letters, digits, - and _";
    return {};
}

CustomLevel CustomLevels::read(const fs::path& file) {
    CustomLevel l;
    l.file = file;
    l.name = file.stem().string();
    l.sceneName = kPrefix + l.name;
    if (std::string p = stemProblem(l.name); !p.empty()) {
        l.problem = p;
        return l;
    }
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes) {
        l.problem = ec ? "cannot be read: " + ec.message() : "larger than 16 MB";
        return l;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        l.problem = "cannot be read";
        return l;
    }
    try {
        // The same checks a load makes, so a level listed as fine never fails when it is chosen.
        engine::SceneParser::parseScene(text.str(), file.string(), "");
    } catch (const std::exception& e) {
        l.problem = e.what();
        return l;
    }
    json doc = json::parse(text.str(), nullptr, false);
    json info = doc.is_object() && doc.contains("meta") && doc["meta"].is_object()
                    ? doc["meta"].value("level", json::object())
                    : json::object();
    if (!info.is_object()) info = json::object();
    l.loads = true;
    if (info.contains("name") && info["name"].is_string() && !info["name"].get<std::string>().empty())
        l.name = info["name"].get<std::string>();
    l.author = info.value("author", json()).is_string() ? info["author"].get<std::string>() : "";
    l.world = info.value("world", json()).is_string() ? info["world"].get<std::string>() : "";
    l.draft = info.value("draft", json()).is_boolean() ? info["draft"].get<bool>() : false;
    l.draftReason =
        info.value("draftReason", json()).is_string() ? info["draftReason"].get<std::string>() : "";
    if (auto m = info.find("medals"); m != info.end() && m->is_object()) {
        std::string why;
        Medals table = Medals::parse(json{{l.sceneName, *m}}.dump(), file.string(), &why);
        if (const MedalTimes* t = table.times(l.sceneName)) l.medals = *t;
    }
    return l;
}

std::vector<CustomLevel> CustomLevels::list() {
    std::vector<CustomLevel> out;
    const fs::path dir = folder();
    if (dir.empty()) return out;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        // Hidden files are the editor's own (a ride of an unsaved level) and temporary files.
        if (p.extension() != ".json" || p.filename().string().front() == '.' || !it->is_regular_file(ec))
            continue;
        out.push_back(read(p));
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.file.filename() < b.file.filename(); });
    return out;
}

void CustomLevels::publish(engine::SceneManager& scenes, const std::vector<CustomLevel>& levels) {
    for (const auto& l : levels) {
        if (!l.loads) continue;
        scenes.addExternalScene(l.sceneName, l.file);
        if (l.medals) Medals::setLevelTimes(l.sceneName, *l.medals);
    }
}

fs::path CustomLevels::save(json scene, const LevelFileInfo& info, std::string& error) {
    const fs::path dir = folder();
    if (dir.empty()) {
        error = "no save folder to keep levels in";
        return {};
    }
    const std::string stem = fileNameFor(info.name);
    json level = {{"name", info.name}, {"author", info.author}, {"world", info.world}, {"draft", info.draft}};
    if (info.draft) level["draftReason"] = info.draftReason;
    if (info.authorBest) {
        MedalTimes t = Medals::fromBestFinish(*info.authorBest);
        level["authorBest"] = *info.authorBest;
        level["medals"] = {{"gold", t.gold}, {"silver", t.silver}, {"bronze", t.bronze}};
    }
    scene["name"] = stem;
    scene["meta"]["level"] = level;
    const fs::path file = dir / (stem + ".json");
    if (!engine::writeFileAtomically(file, scene.dump(1), error)) return {};
    return file;
}

}  // namespace game
