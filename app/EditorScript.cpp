#include "app/EditorScript.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

#include "engine/core/World.h"
#include "engine/scenes/SceneManager.h"
#include "game/editor/EditorSession.h"

namespace velk {

namespace {

// How many numbers follow the verb (and the words before them); a text verb takes the rest of the line.
struct Form {
    int words;    // words after the verb that are not numbers (a kind, a scene, a key)
    int numbers;  // then this many numbers
    bool optionalNumber = false;
};

const std::map<std::string, Form>& forms() {
    static const std::map<std::string, Form> f = {
        {"new", {1, 0}},          {"open", {1, 0}},  {"point", {0, 2}},  {"move-point", {0, 3}},
        {"delete-point", {0, 1}}, {"round", {0, 1}}, {"sharp", {0, 1}},  {"gap", {0, 1}},
        {"close-gap", {0, 1}},    {"place", {1, 2}}, {"move", {0, 3}},   {"rotate", {0, 2}},
        {"scale", {0, 3}},        {"copy", {0, 3}},  {"delete", {0, 1}}, {"grid", {0, 1}},
        {"undo", {0, 0}},         {"redo", {0, 0}},  {"save", {0, 0}},   {"ride", {0, 0, true}},
        {"back", {0, 0}}};
    return f;
}

bool number(const std::string& s, float& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream in(line);
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

}  // namespace

bool EditorScript::check(const std::vector<std::string>& w, std::string& error) {
    if (w.empty()) {
        error = "expected 'editor VERB ...'";
        return false;
    }
    if (w[0] == "name" || w[0] == "author") {
        if (w.size() < 2) error = "expected 'editor " + w[0] + " TEXT'";
        return w.size() >= 2;
    }
    if (w[0] == "param") {
        float v;
        if (w.size() != 4 || !number(w[1], v) || !number(w[3], v)) {
            error = "expected 'editor param ID KEY VALUE'";
            return false;
        }
        return true;
    }
    auto f = forms().find(w[0]);
    if (f == forms().end()) {
        error = "unknown editor command '" + w[0] + "'";
        return false;
    }
    const Form& form = f->second;
    size_t want = 1 + static_cast<size_t>(form.words + form.numbers);
    bool sizeOk = w.size() == want || (form.optionalNumber && w.size() == want + 1);
    float v;
    for (size_t i = 1 + static_cast<size_t>(form.words); sizeOk && i < w.size(); ++i)
        sizeOk = number(w[i], v);
    if (!sizeOk) {
        error = "editor " + w[0] + " takes " + (form.words ? "a name and " : "") +
                std::to_string(form.numbers) + (form.optionalNumber ? " or 1" : "") + " numbers";
        return false;
    }
    return true;
}

bool EditorScript::apply(const std::string& line, engine::World& world, std::string& error) {
    auto w = split(line);
    if (!check(w, error)) return false;
    auto& session = game::EditorSession::current();
    auto& ed = session.editor();
    auto* scenes = world.service<engine::SceneManager>();
    if (scenes) session.setContentDir(scenes->contentDir());
    std::vector<float> n;
    for (const auto& s : w) {
        float v = 0;
        n.push_back(number(s, v) ? v : 0);
    }
    auto id = [&](size_t i) { return static_cast<int>(n[i]); };
    auto done = [&](bool ok, const std::string& why) {
        ed.endGesture();
        if (!ok) error = "editor " + w[0] + ": " + why;
        return ok;
    };
    const std::string& verb = w[0];
    if (verb == "new") return session.newLevel(w[1], error);
    if (verb == "open") return session.open(w[1], error);
    if (verb == "point") return done(ed.addPoint(n[1], n[2]) >= 0, "");
    if (verb == "move-point") return done(ed.movePoint(id(1), n[2], n[3]), "no such point");
    if (verb == "delete-point") return done(ed.deletePoint(id(1)), "no such point");
    if (verb == "round" || verb == "sharp") return done(ed.setRound(id(1), verb == "round"), "no such point");
    if (verb == "gap" || verb == "close-gap")
        return done(ed.setGapAfter(id(1), verb == "gap"), "no such point, or the last point");
    if (verb == "place") return done(ed.place(w[1], n[2], n[3]) > 0, "unknown kind '" + w[1] + "'");
    if (verb == "move") return done(ed.move(id(1), n[2], n[3]), "no such item");
    if (verb == "rotate") return done(ed.rotate(id(1), n[2]), "no such item");
    if (verb == "scale") return done(ed.scale(id(1), n[2], n[3]), "no such item, or not a size");
    if (verb == "copy") return done(ed.copy(id(1), n[2], n[3]) > 0, "no such item, or one of a kind");
    if (verb == "delete") return done(ed.remove(id(1)), "no such item");
    if (verb == "param") return done(ed.setParam(id(1), w[2], n[3]), "no such item or value");
    if (verb == "grid") {
        ed.grid = std::max(0.f, n[1]);
        return true;
    }
    if (verb == "undo") return done(ed.undo(), "nothing to undo");
    if (verb == "redo") return done(ed.redo(), "nothing to redo");
    if (verb == "name" || verb == "author") {
        game::LevelInfo info = ed.level().info;
        std::string text = line.substr(line.find(verb) + verb.size() + 1);
        (verb == "name" ? info.name : info.author) = text;
        ed.setInfo(info);
        return done(true, "");
    }
    if (!scenes) {
        error = "editor " + verb + ": no scene manager";
        return false;
    }
    if (verb == "save") return !session.save(scenes, error).empty();
    if (verb == "back") return scenes->loadScene(game::EditorSession::kEditorScene);
    // ride
    std::optional<float> from;
    if (w.size() == 2) from = n[1];
    std::string scene = session.prepareRide(*scenes, from, error);
    return !scene.empty() && scenes->loadScene(scene);
}

}  // namespace velk
