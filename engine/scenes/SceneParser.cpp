#include "engine/scenes/SceneParser.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Reflection.h"
#include "engine/scenes/FieldReader.h"
#include "engine/scenes/JsonReader.h"
#include "engine/scenes/SceneError.h"

namespace engine {

namespace {

using json = nlohmann::json;

class DescBuilder {
  public:
    explicit DescBuilder(const std::string& file) : file_(file) {}

    // Never returns, so callers carry on as if the check had passed. The line number stays 0,
    // which makes ScenePlace::format() leave the position out.
    [[noreturn]] void fail(const std::string& object, const std::string& component, const std::string& field,
                           const std::string& reason) const {
        ScenePlace p;
        p.file = file_;
        p.object = object;
        p.component = component;
        p.field = field;
        throw SceneError(p, reason);
    }

    ObjectDesc object(const json& j, const std::string& parentPath, size_t index) {
        std::string fallback = join(parentPath, "<object " + std::to_string(index) + ">");
        if (!j.is_object()) fail(fallback, "", "", "expected an object {\"name\": ...}");
        ObjectDesc d;
        // Read before the name because it decides whether a name is required: an instance may go
        // without one, a plain object may not.
        if (auto t = j.find("template"); t != j.end()) {
            if (!t->is_string() || t->get_ref<const std::string&>().empty())
                fail(fallback, "", "template", "expected a template name");
            d.templateName = t->get<std::string>();
        }
        if (auto n = j.find("name"); n != j.end()) {
            if (!n->is_string() || n->get_ref<const std::string&>().empty())
                fail(fallback, "", "name", "expected a non-empty text");
            d.name = n->get<std::string>();
            // Paths join names with '/', so a name containing one would read as two levels.
            if (d.name.find('/') != std::string::npos)
                fail(fallback, "", "name", "a name may not contain '/'");
        } else if (d.templateName.empty()) {
            fail(fallback, "", "name", "missing: every object needs a name");
        }
        // An unnamed instance goes by its template's name in messages, while d.name stays empty to
        // show that the file gave none.
        d.path = join(parentPath, d.name.empty() ? d.templateName : d.name);
        const bool instance = !d.templateName.empty();

        // The id first: a duplicate is reported on the later object in the file.
        if (auto v = j.find("id"); v != j.end()) {
            if (!v->is_string() || v->get_ref<const std::string&>().empty())
                fail(d.path, "", "id", "expected a non-empty text");
            d.id = v->get<std::string>();
            // emplace() keeps the first entry when the id exists, so it->second is the earlier
            // owner's path. This must come before the loop below: nlohmann::json walks keys in
            // sorted order, "children" before "id", and a child would otherwise claim the id ahead
            // of its parent.
            auto [it, fresh] = ids_.emplace(d.id, d.path);
            if (!fresh) fail(d.path, "", "id", "id '" + d.id + "' is already used by '" + it->second + "'");
        }
        for (auto& [k, v] : j.items()) {
            if (k == "name" || k == "template" || k == "id") continue;
            if (k == "tag") {
                if (!v.is_string()) fail(d.path, "", k, "expected a text");
                d.tag = v.get<std::string>();
            } else if (k == "active") {
                if (!v.is_boolean()) fail(d.path, "", k, "expected true or false");
                d.active = v.get<bool>();
            } else if (k == "transform") {
                transform(v, d);
            } else if (k == "components" && !instance) {
                if (!v.is_array()) fail(d.path, "", k, "expected a list of components");
                for (auto& c : v) d.components.push_back(component(c, d.path));
            } else if (k == "children" && !instance) {
                if (!v.is_array()) fail(d.path, "", k, "expected a list of objects");
                for (size_t i = 0; i < v.size(); ++i) d.children.push_back(object(v[i], d.path, i));
            } else if (k == "overrides" && instance) {
                if (!v.is_array()) fail(d.path, "", k, "expected a list of overrides");
                for (size_t i = 0; i < v.size(); ++i) d.overrides.push_back(override(v[i], d.path, i));
            } else if (instance && (k == "components" || k == "children")) {
                // Reached only by instances, as the branches above took these keys for plain
                // objects. The "overrides" branch after it is likewise left to plain objects, so a
                // key in the wrong place gets its own message rather than "unknown key".
                fail(d.path, "", k, "a template instance takes \"overrides\", not \"" + k + "\"");
            } else if (k == "overrides") {
                fail(d.path, "", k, "only a template instance takes overrides");
            } else {
                fail(d.path, "", k, "unknown key");
            }
        }
        return d;
    }

  private:
    // An empty parent means the top of the file, so root paths carry no leading '/'.
    static std::string join(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    // Positions and scales past this many world units overflow the drawing's whole-number texel maths;
    // no level comes near it.
    static constexpr float kMaxPlacement = 1e6f;

    Vec3 vec3(const json& v, const std::string& path, const std::string& field,
              bool placement = false) const {
        if (!v.is_array() || v.size() != 3) fail(path, "", field, "expected [x, y, z]");
        Vec3 out;
        float* dst[3] = {&out.x, &out.y, &out.z};
        for (size_t i = 0; i < 3; ++i) {
            if (!v[i].is_number()) fail(path, "", field, "expected [x, y, z]");
            *dst[i] = v[i].get<float>();
            if (!std::isfinite(*dst[i])) fail(path, "", field, "a number beyond the range of a float");
            if (placement && std::fabs(*dst[i]) > kMaxPlacement)
                fail(path, "", field, "a number beyond +-1000000, too large to be drawn");
        }
        return out;
    }

    void transform(const json& v, ObjectDesc& d) const {
        if (!v.is_object())
            fail(d.path, "", "transform", "expected {\"position\": ..., \"rotation\": ..., \"scale\": ...}");
        for (auto& [k, e] : v.items()) {
            std::string f = "transform." + k;
            if (k == "position")
                d.position = vec3(e, d.path, f, true);
            else if (k == "rotation")
                d.rotation = vec3(e, d.path, f);
            else if (k == "scale")
                d.scale = vec3(e, d.path, f, true);
            else
                fail(d.path, "", f, "unknown key (position, rotation, scale)");
        }
    }

    // Serves both component() and override(). It lets types without a create function through;
    // only component() rejects those, since an override creates nothing.
    const TypeInfo* componentType(const json& v, const std::string& path, const std::string& field) const {
        if (!v.is_string()) fail(path, "", field, "expected a component type name");
        const std::string& name = v.get_ref<const std::string&>();
        if (name == "Transform")
            fail(path, name, "", "the transform is set with \"transform\", not as a component");
        const TypeInfo* t = Registry::instance().find(name);
        // The registry holds record types as well, and a record is not a component.
        if (!t || t->isRecord) fail(path, name, "", "unknown component type");
        return t;
    }

    FieldDesc field(const TypeInfo* type, const std::string& name, const json& v,
                    const std::string& path) const {
        FieldDesc f;
        f.info = type->field(name);
        if (!f.info) {
            std::string known;
            for (auto* fi : type->fields()) known += (known.empty() ? "" : ", ") + fi->name;
            fail(path, type->name, name,
                 "unknown field (" + (known.empty() ? "it has none" : "fields: " + known) + ")");
        }
        // The reader knows only the place inside the value, so its path is appended to the field
        // name: "points" and "[2].x" become "points[2].x".
        try {
            f.value = FieldReader::read(v, f.info->type);
        } catch (const FieldReader::Error& e) {
            fail(path, type->name, name + e.path, e.reason);
        }
        return f;
    }

    ComponentDesc component(const json& j, const std::string& path) const {
        if (!j.is_object() || !j.contains("type"))
            fail(path, "", "components", "expected {\"type\": \"TypeName\", ...}");
        ComponentDesc c;
        // Indexing a const json with a missing key is undefined, so this relies on the contains()
        // check above.
        c.type = componentType(j["type"], path, "type");
        if (!c.type->create) fail(path, c.type->name, "", "this type cannot be created (abstract)");
        // "type" and "enabled" are taken as the component's own keys before any field lookup, so a
        // reflected field with either name cannot be set from here.
        for (auto& [k, v] : j.items()) {
            if (k == "type") continue;
            if (k == "enabled") {
                if (!v.is_boolean()) fail(path, c.type->name, k, "expected true or false");
                c.enabled = v.get<bool>();
                continue;
            }
            c.fields.push_back(field(c.type, k, v, path));
        }
        return c;
    }

    OverrideDesc override(const json& j, const std::string& path, size_t index) const {
        std::string where = "overrides[" + std::to_string(index) + "]";
        if (!j.is_object())
            fail(path, "", where,
                 "expected {\"path\": ..., \"component\": ..., \"field\": ..., \"value\": ...}");
        OverrideDesc o;
        o.index = static_cast<int>(index);
        for (auto& [k, v] : j.items())
            if (k != "path" && k != "component" && k != "field" && k != "value")
                fail(path, "", where + "." + k, "unknown key (path, component, field, value)");
        if (auto p = j.find("path"); p != j.end()) {
            if (!p->is_string()) fail(path, "", where + ".path", "expected a path below the instance");
            o.path = p->get<std::string>();
        }
        std::string target = o.path.empty() ? path : path + "/" + o.path;
        auto f = j.find("field");
        if (f == j.end() || !f->is_string()) fail(target, "", where + ".field", "expected a field name");
        auto v = j.find("value");
        if (v == j.end()) fail(target, "", f->get<std::string>(), "override without a \"value\"");
        if (auto c = j.find("component"); c != j.end()) {
            o.component = componentType(*c, target, where + ".component");
            o.field = field(o.component, f->get<std::string>(), *v, target);
            return o;
        }
        o.objectField = f->get<std::string>();
        const std::string& of = o.objectField;
        if (of == "position" || of == "rotation" || of == "scale") {
            o.field.value.plain = vec3(*v, target, of, of != "rotation");
        } else if (of == "active") {
            if (!v->is_boolean()) fail(target, "", of, "expected true or false");
            o.field.value.plain = v->get<bool>();
        } else if (of == "name" || of == "tag") {
            if (!v->is_string() || (of == "name" && v->get_ref<const std::string&>().empty()))
                fail(target, "", of, "expected a text");
            o.field.value.plain = v->get<std::string>();
        } else {
            fail(
                target, "", of,
                "unknown object field (name, tag, active, position, rotation, scale; or give \"component\")");
        }
        return o;
    }

    std::string file_;
    // Id to the path of the object that first used it, for the duplicate message.
    std::map<std::string, std::string> ids_;
};

}  // namespace

// Returns the file's bytes unchanged; SceneManager reads build.json through it too. An empty file
// gives an empty string, leaving the parser to judge it.
std::string SceneParser::readFile(const std::filesystem::path& file) {
    ScenePlace p;
    p.file = file.string();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) {
        // A missing file may or may not set ec, so both cases get the same text; other failures,
        // such as denied access, pass on the system's message.
        throw SceneError(p, ec && ec != std::errc::no_such_file_or_directory ? ec.message() : "no such file");
    }
    // A directory can be opened on some platforms and a pipe could block the read. status()
    // follows links, so a link to a regular file passes.
    if (!std::filesystem::is_regular_file(status)) throw SceneError(p, "not a regular file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(p, "cannot be read");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

SceneDesc SceneParser::parseScene(std::string_view text, const std::string& file, const std::string& name,
                                  const Progress& progress) {
    json j = JsonReader::parse(text, file, JsonLayout::Scene);
    if (progress) progress(0.5f);
    DescBuilder b(file);
    SceneDesc d;
    d.file = file;
    d.name = name;
    if (!j.is_object()) b.fail("", "", "", "expected {\"name\": ..., \"objects\": [...]}");
    if (name.empty()) d.name = j.value("name", std::string());
    for (auto& [k, v] : j.items()) {
        if (k == "name") {
            if (!v.is_string()) b.fail("", "", k, "expected a text");
            if (!name.empty() && v.get_ref<const std::string&>() != name)
                b.fail("", "", k,
                       "the scene is called '" + v.get<std::string>() + "' but its file says '" + name + "'");
        } else if (k != "objects" && k != "meta") {
            // "meta" is free data for the tools that wrote the file (an editor's own model); loading skips
            // it.
            b.fail("", "", k, "unknown key (name, objects, meta)");
        }
    }
    if (auto o = j.find("objects"); o != j.end()) {
        if (!o->is_array()) b.fail("", "", "objects", "expected a list of objects");
        d.objects.reserve(o->size());
        for (size_t i = 0; i < o->size(); ++i) {
            d.objects.push_back(b.object((*o)[i], "", i));
            if (progress) progress(0.5f + 0.5f * static_cast<float>(i + 1) / static_cast<float>(o->size()));
        }
    }
    if (progress) progress(1.0f);
    return d;
}

// The whole document is the single root object, with no list around it. That root may itself be an
// instance of another template, whose name then stands in if the root has none.
SceneDesc SceneParser::parseTemplate(std::string_view text, const std::string& file) {
    json j = JsonReader::parse(text, file, JsonLayout::Template);
    DescBuilder b(file);
    SceneDesc d;
    d.file = file;
    d.isTemplate = true;
    d.objects.push_back(b.object(j, "", 0));
    d.name = d.objects[0].name.empty() ? d.objects[0].templateName : d.objects[0].name;
    return d;
}

// The expected scene name is the file name without its extension, so "Cave.json" must hold scene
// "Cave". Progress runs from 0.1 after reading to 0.5 after the JSON parse and 1 at the end.
SceneDesc SceneParser::parseSceneFile(const std::filesystem::path& file, const Progress& progress) {
    std::string text = readFile(file);
    if (progress) progress(0.1f);
    return parseScene(text, file.string(), file.stem().string(), progress);
}

SceneDesc SceneParser::parseTemplateFile(const std::filesystem::path& file) {
    return parseTemplate(readFile(file), file.string());
}

}  // namespace engine
