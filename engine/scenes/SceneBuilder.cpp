/*
 * Turns a parsed scene description into live objects in a World, in two stages. prepare() builds a
 * tree of nodes that mirrors the objects to come, including the insides of templates, and resolves
 * references and assets against it, throwing a SceneError before the world is touched. build()
 * then creates the objects, records each one in its node, and fills in fields and overrides once
 * there is something for every reference to point at. Nodes are linked by plain pointers, so the
 * tree must not be changed after ids are collected.
 */
#include "engine/scenes/SceneBuilder.h"

#include <algorithm>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneError.h"
#include "engine/scenes/Template.h"

namespace engine {

namespace {

// Nodes that come from a template are answered from the template's own components, the others from
// the description. isA lets a derived component satisfy a request for its base.
bool hasComponent(const SceneNode& n, const TypeInfo* t) {
    if (n.source) {
        for (auto& c : n.source->components())
            if (auto* ti = c->typeInfo(); ti && ti->isA(t)) return true;
        return false;
    }
    for (auto& c : n.desc->components)
        if (c.type->isA(t)) return true;
    return false;
}

// Returns the first match in the object's component order, or null. It applies the same test as
// hasComponent, so a reference accepted in prepare() can be found again on the built object.
Component* findComponent(Object* o, const TypeInfo* t) {
    for (auto& c : o->components())
        if (auto* ti = c->typeInfo(); ti && ti->isA(t)) return c.get();
    return nullptr;
}

// Call this only after create() has run for all roots: references read the built pointer of their
// target node. Lists and records are converted element by element.
Value toValue(const FieldValueDesc& v) {
    using K = FieldValueDesc::Kind;
    switch (v.kind) {
        case K::Plain:
            return v.plain;
        case K::ObjectRef:
            return Value(Handle<Object>(v.target->built));
        case K::ComponentRef: {
            Object* o = v.target->built;
            Component* c = v.transform ? &o->transform() : findComponent(o, v.component);
            return Value(Handle<Component>(c));
        }
        case K::Asset:
            return Value(v.asset);
        case K::List: {
            ValueList l;
            l.reserve(v.items.size());
            for (auto& e : v.items) l.push_back(toValue(e));
            return Value(std::move(l));
        }
        case K::Record: {
            ValueRecord r;
            r.reserve(v.fields.size());
            for (auto& [k, e] : v.fields) r.emplace_back(k, toValue(e));
            return Value(std::move(r));
        }
    }
    return {};
}

std::vector<std::string> split(const std::string& path) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        // On the last segment slash is npos, and the length computed from it still reaches the end
        // of the text. "a/b" gives "a" and "b"; an empty path gives one empty segment.
        out.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) return out;
        start = slash + 1;
    }
}

}  // namespace

// Both arguments are kept by reference and must outlive the builder. prepare() also writes
// resolved targets and assets into the description.
SceneBuilder::SceneBuilder(SceneDesc& desc, AssetLoadContext& assets) : desc_(desc), assets_(assets) {}
SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::fail(const ScenePlace& place, const std::string& reason) const {
    throw SceneError(place, reason);
}

// Copies the template's hierarchy in the order of its children; mapCopy later depends on that
// order.
SceneNode SceneBuilder::sourceNode(const Object& o) {
    SceneNode n;
    n.name = n.original = o.name();
    n.source = &o;
    n.children.reserve(o.transform().children().size());
    for (auto* ch : o.transform().children()) n.children.push_back(sourceNode(*ch->object()));
    return n;
}

// An object that names a template gets its children from the template's root, any other from its
// own description. Nodes inside a template have no desc, which is how later steps recognise them.
SceneNode SceneBuilder::makeNode(ObjectDesc& d) {
    SceneNode n;
    n.desc = &d;
    n.name = d.name;
    if (!d.templateName.empty()) {
        std::string err;
        n.tmpl = assets_.load<Template>(d.templateName, err);
        if (!n.tmpl) {
            ScenePlace p(desc_.file, d.path, "", "template");
            fail(p, "cannot load template '" + d.templateName + "': " + err);
        }
        SceneNode copy = sourceNode(*n.tmpl->root());
        n.source = copy.source;
        n.children = std::move(copy.children);
        n.original = copy.name;
        if (n.name.empty()) n.name = copy.name;
        // Renaming overrides show in the paths the rest of the scene uses.
        for (auto& o : d.overrides)
            if (o.objectField == "name")
                if (SceneNode* t = findBelow(n, o.path, true))
                    t->name = *o.field.value.plain.as<std::string>();
        return n;
    }
    n.children.reserve(d.children.size());
    for (auto& c : d.children) n.children.push_back(makeNode(c));
    return n;
}

// Ids are taken once the tree is complete: building it moves nodes around.
void SceneBuilder::collectIds(SceneNode& n) {
    if (n.desc && !n.desc->id.empty()) ids_[n.desc->id] = &n;
    // Nodes below a template have no description of their own and so no ids to collect.
    if (n.desc && n.tmpl) return;
    for (auto& c : n.children) collectIds(c);
}

// An empty path means the starting node itself. With original set, the template's names are
// compared, otherwise the names after renaming. Among siblings with the same name, the first one
// is taken.
SceneNode* SceneBuilder::findBelow(SceneNode& from, const std::string& path, bool original) {
    if (path.empty()) return &from;
    SceneNode* at = &from;
    for (auto& seg : split(path)) {
        auto it = std::find_if(at->children.begin(), at->children.end(),
                               [&](auto& c) { return (original ? c.original : c.name) == seg; });
        if (it == at->children.end()) return nullptr;
        at = &*it;
    }
    return at;
}

// The path must not be empty. "#door" is looked up among the ids; "House/Door" picks the first
// root named House and searches below it by current names.
SceneNode* SceneBuilder::findPath(const std::string& path) {
    if (path[0] == '#') {
        auto it = ids_.find(path.substr(1));
        return it == ids_.end() ? nullptr : it->second;
    }
    auto slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : roots_)
        if (r.name == head) return slash == std::string::npos ? &r : findBelow(r, path.substr(slash + 1));
    return nullptr;
}

// Fills in target or asset inside the description itself. The place grows on the way down, so a
// bad entry in a nested list is reported with a field such as "points[2].target".
void SceneBuilder::resolveValue(FieldValueDesc& v, ScenePlace& place) {
    using K = FieldValueDesc::Kind;
    switch (v.kind) {
        case K::Plain:
            return;
        case K::ObjectRef:
        case K::ComponentRef:
            v.target = findPath(v.ref);
            if (!v.target)
                fail(place, v.ref[0] == '#' ? "no object with id '" + v.ref.substr(1) + "'"
                                            : "no object at '" + v.ref + "'");
            if (v.kind == K::ComponentRef && !v.transform && !hasComponent(*v.target, v.component))
                fail(place, "'" + v.ref + "' has no component " + v.component->name);
            return;
        case K::Asset: {
            std::string err;
            v.asset = assets_.load(v.assetType, v.assetName, err);
            if (!v.asset) fail(place, "cannot load " + v.assetType + " '" + v.assetName + "': " + err);
            return;
        }
        case K::List:
            for (size_t i = 0; i < v.items.size(); ++i) {
                std::string field = place.field;
                place.field += "[" + std::to_string(i) + "]";
                resolveValue(v.items[i], place);
                // Put back so that the next element does not inherit this one's index.
                place.field = field;
            }
            return;
        case K::Record:
            for (auto& [k, e] : v.fields) {
                std::string field = place.field;
                place.field += "." + k;
                resolveValue(e, place);
                place.field = field;
            }
            return;
    }
}

void SceneBuilder::resolveNode(SceneNode& n) {
    if (!n.desc) return;
    ObjectDesc& d = *n.desc;
    for (auto& c : d.components)
        for (auto& f : c.fields) {
            ScenePlace p(desc_.file, d.path, c.type->name, f.info->name);
            resolveValue(f.value, p);
        }
    for (auto& o : d.overrides) {
        std::string target = o.path.empty() ? d.path : d.path + "/" + o.path;
        // Override paths use the names inside the template, while references elsewhere in the
        // scene use the renamed ones.
        SceneNode* t = findBelow(n, o.path, true);
        if (!t) {
            ScenePlace p(desc_.file, d.path, "", "overrides[" + std::to_string(o.index) + "].path");
            fail(p, "template '" + d.templateName + "' has no object '" + o.path + "'");
        }
        // Without a component the override sets a property of the object, such as its name or
        // position, which is a plain value with nothing to resolve.
        if (!o.component) continue;
        ScenePlace p(desc_.file, target, o.component->name, o.field.info->name);
        if (!hasComponent(*t, o.component))
            fail(p, "the object of template '" + d.templateName + "' has no component " + o.component->name);
        resolveValue(o.field.value, p);
    }
    if (n.tmpl) return;
    for (auto& c : n.children) resolveNode(c);
}

// Each step covers all roots before the next begins, because a reference may point to an object
// listed later in the file. An exception leaves prepared_ unset, so a later build() would start
// again from cleared lists.
void SceneBuilder::prepare() {
    roots_.clear();
    ids_.clear();
    roots_.reserve(desc_.objects.size());
    for (auto& d : desc_.objects) roots_.push_back(makeNode(d));
    if (desc_.isTemplate && roots_.size() != 1)
        fail(ScenePlace(desc_.file), "a template holds exactly one root object");
    for (auto& r : roots_) collectIds(r);
    for (auto& r : roots_) resolveNode(r);
    prepared_ = true;
}

// Pairs template nodes with the copied objects by position, not by name, so that references into
// the template reach this copy and not the template.
void SceneBuilder::mapCopy(SceneNode& n, Object* copy) {
    n.built = copy;
    auto& kids = copy->transform().children();
    for (size_t i = 0; i < n.children.size() && i < kids.size(); ++i)
        mapCopy(n.children[i], kids[i]->object());
}

// Creates parents before children and leaves component fields alone. Recording each object in its
// node is what makes references usable in the second pass.
void SceneBuilder::create(SceneNode& n, World& world, Object* parent) {
    ObjectDesc& d = *n.desc;
    Object* o;
    if (n.tmpl) {
        o = world.instantiate(*n.tmpl->root(), parent);
        mapCopy(n, o);
        if (!d.name.empty()) o->setName(d.name);
    } else {
        o = world.createObject(d.name, parent);
        n.built = o;
    }
    // Only values given in the file are applied; for a template copy the others keep what the
    // template set.
    if (d.tag) o->setTag(*d.tag);
    if (d.active) o->setActive(*d.active);
    Transform& t = o->transform();
    if (d.position) t.setLocalPosition(*d.position);
    if (d.rotation) t.setLocalEulerAngles(*d.rotation);
    if (d.scale) t.setLocalScale(*d.scale);
    // The copy already brought its components and children; what the file changes in them is
    // applied by applyOverrides.
    if (n.tmpl) return;
    for (auto& cd : d.components) {
        auto c = cd.type->create();
        // Disabled before it is attached, so the object does not receive it in an enabled state
        // first.
        if (!cd.enabled) c->setEnabled(false);
        built_.emplace_back(&cd, o->addComponent(std::move(c)));
    }
    for (auto& ch : n.children) create(ch, world, o);
}

// A refused value is logged and the build goes on with the remaining fields, unlike the errors in
// prepare(), which stop it.
void SceneBuilder::setField(Component* c, const FieldDesc& f) {
    std::string err = f.info->set(c, toValue(f.value));
    // The parse checked the value against the field's type, so this is a setter refusing it.
    if (!err.empty())
        log::error(ScenePlace(desc_.file, c->object()->path(), c->typeName(), f.info->name)
                       .format("not set: " + err));
}

void SceneBuilder::applyOverrides(SceneNode& n) {
    for (auto& o : n.desc->overrides) {
        // The result is used without a test because resolveNode has already thrown for an override
        // path that does not exist.
        Object* target = findBelow(n, o.path, true)->built;
        if (o.component) {
            Component* c = findComponent(target, o.component);
            setField(c, o.field);
            // A component with several overrides is listed once, so that build() does not repeat
            // its hook for each of them.
            if (std::find(overridden_.begin(), overridden_.end(), c) == overridden_.end())
                overridden_.push_back(c);
            continue;
        }
        const Value& v = o.field.value.plain;
        const std::string& f = o.objectField;
        if (f == "name")
            target->setName(*v.as<std::string>());
        else if (f == "tag")
            target->setTag(*v.as<std::string>());
        else if (f == "active")
            target->setActive(*v.as<bool>());
        else if (f == "position")
            target->transform().setLocalPosition(*v.as<Vec3>());
        else if (f == "rotation")
            target->transform().setLocalEulerAngles(*v.as<Vec3>());
        else if (f == "scale")
            target->transform().setLocalScale(*v.as<Vec3>());
    }
}

// Stops at a template object, since the nodes below it have no description and applyOverrides
// reads one.
void SceneBuilder::applyAllOverrides(SceneNode& n) {
    if (n.tmpl) {
        applyOverrides(n);
        return;
    }
    for (auto& ch : n.children) applyAllOverrides(ch);
}

// Prepares on first use. The lists and built pointers are renewed on each call, so one prepared
// description can be built more than once; references then lead to the newest objects.
std::vector<Object*> SceneBuilder::build(World& world, Object* parent) {
    if (!prepared_) prepare();
    built_.clear();
    overridden_.clear();
    std::vector<Object*> roots;
    world.beginConstruction();
    // First pass: every object and component; second: fields, references and overrides.
    for (auto& r : roots_) {
        create(r, world, parent);
        roots.push_back(r.built);
    }
    // Runs after all roots exist, so a field of the first root can refer to an object in the last.
    for (auto& [cd, c] : built_)
        for (auto& f : cd->fields) setField(c, f);
    for (auto& r : roots_) applyAllOverrides(r);
    // Components built from the file, like copies, may rebuild run-time state from their fields;
    // copies that got overrides hear it again.
    for (auto& [cd, c] : built_) c->onFieldsCopied();
    for (auto* c : overridden_) c->onFieldsCopied();
    // Everything is in place before the first hook; the roots then activate one after another.
    for (size_t i = 0; i < roots.size(); ++i) {
        // The first root uses the construction opened above, and each later one opens its own.
        // With two roots the order is begin, end(first), begin, end(second).
        if (i > 0) world.beginConstruction();
        world.endConstruction(roots[i]);
    }
    // With no roots the loop closes nothing, so the construction opened above is ended here.
    if (roots.empty()) world.endConstruction(nullptr);
    return roots;
}

}  // namespace engine
