/*
 * Turns live object trees into JSON in two stages that share one set of roots. Constructing a
 * Writer numbers every object under the roots, then scans the registered component fields for
 * references and gives an id to each target that its path would not find again. Only after that
 * are objects written, recursively, with field values shaped by their registered types. The
 * numbering also decides whether a reference target belongs to the output, so the trees must stay
 * unchanged between construction and writing.
 */
#include "engine/scenes/SceneWriter.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

namespace {

using Json = SceneWriter::Json;

// The shortest decimal that reads back as the same float, so files show 0.1 and not 0.100000001.
double tidy(float f) {
    // With no precision given, to_chars produces the shortest text that round-trips, which fits
    // easily in 32 characters. It writes no terminator, so the zero is needed before strtod.
    // Parsing that text gives the double nearest 0.1, where casting 0.1f directly would give about
    // 0.10000000149.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, f);
    *r.ptr = 0;
    return std::strtod(buf, nullptr);
}

// Euler angles come back from a rotation with float noise; a ten-thousandth of a degree hides it.
double angle(float deg) {
    double r = std::round(static_cast<double>(deg) * 1e4) / 1e4;
    // Rounding can reach a full turn or leave a negative zero, and both become plain 0: 359.99997
    // rounds to 360, then 0; -0.00001 rounds to -0.0, then 0.
    if (r >= 360 || r == 0) r = r >= 360 ? r - 360 : 0;
    return tidy(static_cast<float>(r));
}

Json vec(std::initializer_list<float> v) {
    Json a = Json::array();
    for (float f : v) a.push_back(tidy(f));
    return a;
}

Json euler(const Quat& q) {
    Vec3 e = q.eulerAngles();
    return Json::array({angle(e.x), angle(e.y), angle(e.z)});
}

class Writer {
  public:
    explicit Writer(std::vector<const Object*> roots) : roots_(std::move(roots)) {
        // All roots are numbered before the scan, since needRef ignores a target without a number.
        // All ids must exist before writing starts, because an object may be referred to by one
        // written after it.
        for (auto* r : roots_) number(*r);
        for (auto& [o, _] : index_) scanRefs(*o);
    }

    Json objects() {
        Json a = Json::array();
        for (auto* r : roots_) a.push_back(object(*r));
        return a;
    }
    Json object(const Object& o) {
        Json j = Json::object();
        j["name"] = o.name();
        // Tag, active state, transform parts and the enabled flag appear only when they differ
        // from their defaults, and empty component or child lists are left out.
        if (o.tag() != "Untagged") j["tag"] = o.tag();
        if (!o.activeSelf()) j["active"] = false;
        if (auto it = ids_.find(&o); it != ids_.end()) j["id"] = it->second;
        Json t = Json::object();
        const Transform& tr = o.transform();
        if (tr.localPosition() != Vec3{})
            t["position"] = vec({tr.localPosition().x, tr.localPosition().y, tr.localPosition().z});
        // The rounded angles are compared, not the quaternion, so a rotation that is only float
        // noise gets no entry.
        Json e = euler(tr.localRotation());
        if (e != Json::array({0.0, 0.0, 0.0})) t["rotation"] = e;
        if (tr.localScale() != Vec3{1, 1, 1})
            t["scale"] = vec({tr.localScale().x, tr.localScale().y, tr.localScale().z});
        if (!t.empty()) j["transform"] = t;
        Json comps = Json::array();
        for (auto& c : o.components()) {
            // The transform is also in the component list, but its values are already under
            // "transform".
            if (c.get() == &tr) continue;
            const TypeInfo* ti = c->typeInfo();
            if (!ti) {
                log::warning("scene writer: a component of '" + o.path() +
                             "' has no registered type; left out");
                continue;
            }
            Json cj = Json::object();
            cj["type"] = ti->name;
            if (!c->enabled()) cj["enabled"] = false;
            // Unlike the properties above, registered fields are written even when they hold their
            // default values.
            for (auto* fi : ti->fields()) cj[fi->name] = value(fi->get(c.get()), fi->type);
            comps.push_back(cj);
        }
        if (!comps.empty()) j["components"] = comps;
        Json kids = Json::array();
        for (auto* ch : tr.children()) kids.push_back(object(*ch->object()));
        if (!kids.empty()) j["children"] = kids;
        return j;
    }

  private:
    // Numbers parents before children: root A with children B and C, followed by root D, gives 0,
    // 1, 2, 3. Membership in index_ afterwards means "is written".
    void number(const Object& o) {
        int n = static_cast<int>(index_.size());
        index_[&o] = n;
        for (auto* ch : o.transform().children()) number(*ch->object());
    }

    // The object a path names when read back: the first match at each level.
    const Object* resolve(const std::string& path) const {
        const Object* at = nullptr;
        size_t start = 0;
        // The <= lets a path that ends in a slash yield a last, empty segment, which can match an
        // object with an empty name.
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            std::string seg =
                path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
            const Object* next = nullptr;
            if (!at) {
                for (auto* r : roots_)
                    if (r->name() == seg) {
                        next = r;
                        break;
                    }
            } else {
                for (auto* ch : at->transform().children())
                    if (ch->object()->name() == seg) {
                        next = ch->object();
                        break;
                    }
            }
            if (!next) return nullptr;
            at = next;
            if (slash == std::string::npos) break;
            start = slash + 1;
        }
        return at;
    }

    // The path from the written roots (a template written from a live subtree has no parent here).
    std::string pathOf(const Object* o) const {
        // The object must be a written root or lie beneath one, or the recursion would climb past
        // the top of the tree. Callers check index_ first.
        for (auto* r : roots_)
            if (r == o) return o->name();
        return pathOf(o->parent()) + "/" + o->name();
    }
    void needRef(const Object* target) {
        if (!target || !index_.count(target) || ids_.count(target)) return;
        // Two childless roots both named A are numbered 0 and 1. The path "A" resolves to the
        // first, so only the second gets an id, "n1". A name containing a slash is split by
        // resolve, so it normally fails the test too and gets an id.
        if (resolve(pathOf(target)) != target) ids_[target] = "n" + std::to_string(index_.at(target));
    }
    // Searches lists and records to any depth. A component reference counts as one to its owning
    // object, since that is what the path or id names.
    void scanValue(const Value& v) {
        if (auto* h = v.as<Handle<Object>>())
            needRef(h->get());
        else if (auto* c = v.as<Handle<Component>>())
            needRef(c->get() ? c->get()->object() : nullptr);
        else if (auto* l = v.as<ValueList>())
            for (auto& e : *l) scanValue(e);
        else if (auto* r = v.as<ValueRecord>())
            for (auto& [k, e] : *r) scanValue(e);
    }
    void scanRefs(const Object& o) {
        for (auto& c : o.components())
            if (auto* ti = c->typeInfo())
                for (auto* fi : ti->fields()) scanValue(fi->get(c.get()));
    }

    Json ref(const Object* target) const {
        if (!target) return nullptr;
        // This check must come before pathOf, which cannot handle an object outside the written
        // trees.
        if (!index_.count(target)) {
            log::warning("scene writer: a reference to '" + target->path() +
                         "' points outside what is written; written as null");
            return nullptr;
        }
        auto it = ids_.find(target);
        // The leading # marks an id, as in {"ref": "#n1"}; otherwise the text is a path such as
        // "A/B".
        return Json::object({{"ref", it != ids_.end() ? "#" + it->second : pathOf(target)}});
    }

    // The declared type picks the JSON shape. When the value holds something else, bool, string,
    // vector, rotation and color fields fall back to a default value, references and assets to
    // null, lists and records to empty ones.
    Json value(const Value& v, const FieldType& t) const {
        switch (t.kind) {
            case FieldKind::Bool:
                return v.as<bool>() ? Json(*v.as<bool>()) : Json(false);
            case FieldKind::Int: {
                int i = 0;
                v.toInt(i);
                return i;
            }
            case FieldKind::Float: {
                float f = 0;
                v.toFloat(f);
                return tidy(f);
            }
            case FieldKind::String:
                return v.as<std::string>() ? *v.as<std::string>() : std::string();
            case FieldKind::Vec2: {
                Vec2 p = v.as<Vec2>() ? *v.as<Vec2>() : Vec2{};
                return vec({p.x, p.y});
            }
            case FieldKind::Vec3: {
                Vec3 p = v.as<Vec3>() ? *v.as<Vec3>() : Vec3{};
                return vec({p.x, p.y, p.z});
            }
            case FieldKind::Quat:
                return euler(v.as<Quat>() ? *v.as<Quat>() : Quat{});
            case FieldKind::Color: {
                Color c = v.as<Color>() ? *v.as<Color>() : Color{};
                return vec({c.r, c.g, c.b, c.a});
            }
            case FieldKind::Enum: {
                int i = 0;
                v.toInt(i);
                // An index within the name list is written as its name; without a list, or outside
                // its range, the number itself is kept.
                auto* names = t.enumNames();
                if (names && i >= 0 && i < static_cast<int>(names->size())) return (*names)[i];
                return i;
            }
            case FieldKind::ObjectRef:
                return ref(v.as<Handle<Object>>() ? v.as<Handle<Object>>()->get() : nullptr);
            case FieldKind::ComponentRef: {
                Component* c = v.as<Handle<Component>>() ? v.as<Handle<Component>>()->get() : nullptr;
                Json j = ref(c ? c->object() : nullptr);
                // Indexing a null Json by key would turn it into an object, so a null reference
                // must skip this step to stay null.
                if (!j.is_null())
                    j["component"] = dynamic_cast<Transform*>(c) ? std::string("Transform") : c->typeName();
                return j;
            }
            case FieldKind::Asset: {
                auto* a = v.as<std::shared_ptr<Asset>>();
                if (!a || !*a) return nullptr;
                return Json::object({{"asset", (*a)->assetName}});
            }
            case FieldKind::List: {
                Json a = Json::array();
                if (auto* l = v.as<ValueList>())
                    for (auto& e : *l) a.push_back(value(e, *t.element));
                return a;
            }
            case FieldKind::Record: {
                Json r = Json::object();
                // Each entry needs its declared type to be written, so keys the record type does
                // not know are dropped, and an unregistered record type gives an empty object.
                const TypeInfo* rec = Registry::instance().find(t.refType);
                if (auto* fields = v.as<ValueRecord>())
                    for (auto& [k, e] : *fields)
                        if (const FieldInfo* fi = rec ? rec->field(k) : nullptr) r[k] = value(e, fi->type);
                return r;
            }
            case FieldKind::Any:
                return any(v);
        }
        return nullptr;
    }

    // With no declared type, the held type alone decides the shape. No registry lookup takes
    // place, so every record key is kept.
    Json any(const Value& v) const {
        return std::visit(
            [&](auto&& x) -> Json {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                    return nullptr;
                else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> ||
                                   std::is_same_v<T, std::string>)
                    return x;
                else if constexpr (std::is_same_v<T, float>)
                    return tidy(x);
                else if constexpr (std::is_same_v<T, Vec2>)
                    return vec({x.x, x.y});
                else if constexpr (std::is_same_v<T, Vec3>)
                    return vec({x.x, x.y, x.z});
                else if constexpr (std::is_same_v<T, Quat>)
                    return euler(x);
                else if constexpr (std::is_same_v<T, Color>)
                    return vec({x.r, x.g, x.b, x.a});
                else if constexpr (std::is_same_v<T, Handle<Object>>)
                    return ref(x.get());
                else if constexpr (std::is_same_v<T, Handle<Component>>) {
                    // Reuses the component case of value(), which reads nothing from the type but
                    // its kind and does not call back into any().
                    FieldType t(FieldKind::ComponentRef);
                    return value(v, t);
                } else if constexpr (std::is_same_v<T, std::shared_ptr<Asset>>) {
                    if (!x) return nullptr;
                    return Json::object({{"asset", x->assetName}});
                } else if constexpr (std::is_same_v<T, ValueList>) {
                    Json a = Json::array();
                    for (auto& e : x) a.push_back(any(e));
                    return a;
                } else {
                    Json r = Json::object();
                    for (auto& [k, e] : x) r[k] = any(e);
                    return r;
                }
            },
            v.v);
    }

    // Order matters here: resolve takes the first root with a matching name.
    std::vector<const Object*> roots_;
    std::map<const Object*, int> index_;
    // Holds only targets whose path is ambiguous; objects missing here are referred to by path.
    std::map<const Object*, std::string> ids_;
};

}  // namespace

Json SceneWriter::writeScene(const World& world, const std::string& name) {
    std::vector<const Object*> roots;
    // A reference from a scene object to a persistent root is therefore written as null, with a
    // warning.
    for (auto* r : world.roots())
        if (!world.isPersistent(r)) roots.push_back(r);
    Writer w(roots);
    Json doc = Json::object();
    doc["name"] = name;
    doc["objects"] = w.objects();
    return doc;
}

Json SceneWriter::writeTemplate(const Object& root) {
    // The root counts as the top even if it has a parent in its world, so paths start at its own
    // name.
    Writer w({&root});
    return w.object(root);
}

bool SceneWriter::save(const Json& doc, const std::filesystem::path& file, std::string& error) {
    // Binary mode keeps line ends as "\n" on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out << doc.dump(2) << "\n";
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace engine
