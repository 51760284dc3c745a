#include "engine/core/Reflection.h"

#include "engine/core/Component.h"

namespace engine {

const char* fieldKindName(FieldKind k) {
    switch (k) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::String:
            return "string";
        case FieldKind::Vec2:
            return "vec2";
        case FieldKind::Vec3:
            return "vec3";
        case FieldKind::Quat:
            return "rotation";
        case FieldKind::Color:
            return "color";
        case FieldKind::Enum:
            return "enum";
        case FieldKind::ObjectRef:
            return "object";
        case FieldKind::ComponentRef:
            return "component";
        case FieldKind::Asset:
            return "asset";
        case FieldKind::List:
            return "list";
        case FieldKind::Record:
            return "record";
        case FieldKind::Any:
            return "any";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

const std::vector<std::string>* FieldType::enumNames() const {
    return Registry::instance().enumNames(refType);
}

// A void base type marks the top of the chain; an unregistered base ends it in the same way.
const TypeInfo* TypeInfo::base() const {
    if (baseType == std::type_index(typeid(void))) return nullptr;
    return Registry::instance().find(baseType);
}

std::vector<const FieldInfo*> TypeInfo::fields() const {
    std::vector<const FieldInfo*> out;
    if (auto* b = base()) out = b->fields();
    for (auto& f : ownFields) out.push_back(&f);
    return out;
}

// The most derived type is searched first, so its field hides a base field of the same name,
// although fields() lists both.
const FieldInfo* TypeInfo::field(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& f : t->ownFields)
            if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (auto& o : t->ownOps)
            if (o.name == n) return &o;
    return nullptr;
}

// A type counts as its own ancestor, and a null argument gives false.
bool TypeInfo::isA(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t == other) return true;
    return false;
}

Registry& Registry::instance() {
    static Registry r;
    return r;
}

TypeInfo& Registry::add(TypeInfo info) {
    auto owned = std::make_unique<TypeInfo>(std::move(info));
    TypeInfo* raw = owned.get();
    // A type registered again keeps its id, which lookups may have cached.
    auto same = byType_.find(raw->type);
    raw->id = same != byType_.end() ? same->second->id : static_cast<int>(byId_.size());
    if (raw->id == static_cast<int>(byId_.size()))
        byId_.push_back(raw);
    else
        byId_[static_cast<size_t>(raw->id)] = raw;
    byType_[raw->type] = raw;
    byName_[raw->name] = std::move(owned);
    {
        std::lock_guard lock(kindsMutex_);
        kinds_.clear();
    }
    generation_.fetch_add(1, std::memory_order_relaxed);
    return *raw;
}

int Registry::idOf(std::type_index t) const {
    const TypeInfo* info = find(t);
    return info && !info->isRecord ? info->id : -1;
}

std::vector<int> Registry::kindsOf(const Component& c) const {
    std::lock_guard lock(kindsMutex_);
    auto [it, fresh] = kinds_.try_emplace(std::type_index(typeid(c)));
    if (fresh)
        for (const TypeInfo* t : byId_)
            if (t->isInstance && t->isInstance(c)) it->second.push_back(t->id);
    return it->second;
}

int registeredTypeId(const std::type_info& type) {
    return Registry::instance().idOf(type);
}

unsigned registryGeneration() {
    return Registry::instance().generation();
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index t) const {
    auto it = byType_.find(t);
    return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::typeOf(const Component& c) const {
    // typeid of the reference gives the dynamic type, so a component whose exact class is
    // unregistered yields null even if its base is registered.
    return find(std::type_index(typeid(c)));
}

std::vector<const TypeInfo*> Registry::all() const {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : byName_) out.push_back(t.get());
    return out;
}

// True means the operation was found and called, not that the argument could be converted.
bool Registry::invoke(Component& c, const std::string& opName, const Value& arg) const {
    const TypeInfo* t = typeOf(c);
    const OpInfo* o = t ? t->op(opName) : nullptr;
    if (!o) return false;
    o->call(&c, arg);
    return true;
}

const std::vector<std::string>* Registry::enumNames(std::type_index t) const {
    auto it = enums_.find(t);
    return it == enums_.end() ? nullptr : &it->second;
}

}  // namespace engine
