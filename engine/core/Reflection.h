#pragma once
// The reflection registry: each component type registers its fields and named operations once.
// Scene files, templates, named calls, scene-bound callbacks and developer sliders all go through it.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeId.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
struct TypeInfo;

// Any: a loosely typed Value (a scene-bound callback's argument): none, true/false, a number, a text, ...
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Quat,
    Color,
    Enum,
    ObjectRef,
    ComponentRef,
    Asset,
    List,
    Record,
    Any
};

const char* fieldKindName(FieldKind k);

// Describes what a field holds, recursively for lists and records.
struct FieldType {
    FieldType(FieldKind k = FieldKind::Int) : kind(k) {}
    FieldKind kind;
    std::type_index refType = typeid(void);  // Enum type, ComponentRef target, Asset type, Record type
    std::string refTypeName;                 // its registered name
    std::shared_ptr<FieldType> element;      // List
    const std::vector<std::string>* enumNames() const;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    std::function<Value(const void*)> get;
    // Returns an empty string on success, else why the value does not fit.
    std::function<std::string(void*, const Value&)> set;
};

struct OpInfo {
    std::string name;
    int arity = 0;  // 0 or 1
    std::function<void(void*, const Value&)> call;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    const TypeInfo* base() const;
    std::function<std::unique_ptr<Component>()> create;   // null for abstract types and records
    std::function<std::shared_ptr<void>()> createRecord;  // records only
    std::vector<FieldInfo> ownFields;
    std::vector<OpInfo> ownOps;
    bool isRecord = false;
    int id = -1;  // small and stable for the run: the key of component lookups
    // Whether a component is of this type or of one derived from it (null for records).
    bool (*isInstance)(const Component&) = nullptr;

    // Base fields first, then own fields, each in declaration order.
    std::vector<const FieldInfo*> fields() const;
    const FieldInfo* field(const std::string& name) const;
    const OpInfo* op(const std::string& name) const;
    bool isA(const TypeInfo* other) const;
};

class Registry {
  public:
    static Registry& instance();
    const TypeInfo* find(const std::string& name) const;
    const TypeInfo* find(std::type_index t) const;
    template <class T>
    const TypeInfo* get() const {
        return find(std::type_index(typeid(T)));
    }
    const TypeInfo* typeOf(const Component& c) const;
    std::vector<const TypeInfo*> all() const;
    TypeInfo& add(TypeInfo info);

    int idOf(std::type_index t) const;
    // The ids of every registered component type `c` is an instance of, its own and its bases'.
    std::vector<int> kindsOf(const Component& c) const;
    unsigned generation() const { return generation_.load(std::memory_order_relaxed); }

    // Calls a named operation on a component; false if its type has no such operation.
    bool invoke(Component& c, const std::string& op, const Value& arg = {}) const;

    void addEnum(std::type_index t, const std::string& name, std::vector<std::string> names) {
        enums_[t] = std::move(names);
        enumTypes_.insert(name);
    }
    const std::vector<std::string>* enumNames(std::type_index t) const;
    bool hasEnum(const std::string& name) const { return enumTypes_.count(name) != 0; }

  private:
    std::map<std::string, std::unique_ptr<TypeInfo>> byName_;
    std::map<std::type_index, TypeInfo*> byType_;
    std::vector<const TypeInfo*> byId_;
    std::atomic<unsigned> generation_{1};
    // Scenes load on a thread of their own, so the cache of kinds by concrete type is shared.
    mutable std::mutex kindsMutex_;
    mutable std::unordered_map<std::type_index, std::vector<int>> kinds_;
    std::map<std::type_index, std::vector<std::string>> enums_;
    std::set<std::string> enumTypes_;
};

// ---- type traits mapping C++ field types to values ----
template <class T, class = void>
struct FieldTraits;

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static FieldType type() {
        FieldType f{FieldKind::Enum};
        f.refType = typeid(T);  // names are looked up late: enums may register after the types using them
        return f;
    }
    static Value get(const T& v) { return Value(static_cast<int>(v)); }
    static std::string set(T& out, const Value& v) {
        int i;
        auto* names = Registry::instance().enumNames(typeid(T));
        if (v.toInt(i)) {
            if (names && (i < 0 || i >= static_cast<int>(names->size())))
                return "value " + std::to_string(i) + " is out of range";
            out = static_cast<T>(i);
            return {};
        }
        if (auto* s = v.as<std::string>()) {
            if (names)
                for (size_t k = 0; k < names->size(); ++k)
                    if ((*names)[k] == *s) {
                        out = static_cast<T>(k);
                        return {};
                    }
            return "unknown enumeration value '" + *s + "'";
        }
        return "expected an enumeration value";
    }
};

#define VELK_SIMPLE_TRAIT(CppType, Kind, Expected)                     \
    template <>                                                        \
    struct FieldTraits<CppType> {                                      \
        static FieldType type() { return FieldType{FieldKind::Kind}; } \
        static Value get(const CppType& v) { return Value(v); }        \
        static std::string set(CppType& out, const Value& v) {         \
            if (auto* p = v.as<CppType>()) {                           \
                out = *p;                                              \
                return {};                                             \
            }                                                          \
            return "expected " Expected;                               \
        }                                                              \
    };
VELK_SIMPLE_TRAIT(bool, Bool, "true or false")
VELK_SIMPLE_TRAIT(std::string, String, "a text")
VELK_SIMPLE_TRAIT(Vec2, Vec2, "a 2-vector [x, y]")
VELK_SIMPLE_TRAIT(Vec3, Vec3, "a 3-vector [x, y, z]")
VELK_SIMPLE_TRAIT(Quat, Quat, "a rotation")
VELK_SIMPLE_TRAIT(Color, Color, "a colour [r, g, b, a]")
VELK_SIMPLE_TRAIT(Handle<Object>, ObjectRef, "an object reference")
#undef VELK_SIMPLE_TRAIT

// A field that holds whatever value it was given; the receiver converts it (an operation's argument).
template <>
struct FieldTraits<Value> {
    static FieldType type() { return FieldType{FieldKind::Any}; }
    static Value get(const Value& v) { return v; }
    static std::string set(Value& out, const Value& v) {
        out = v;
        return {};
    }
};

template <>
struct FieldTraits<int> {
    static FieldType type() { return FieldType{FieldKind::Int}; }
    static Value get(const int& v) { return Value(v); }
    static std::string set(int& out, const Value& v) {
        if (auto* p = v.as<int>()) {
            out = *p;
            return {};
        }
        return "expected a whole number";
    }
};

template <>
struct FieldTraits<float> {
    static FieldType type() { return FieldType{FieldKind::Float}; }
    static Value get(const float& v) { return Value(v); }
    static std::string set(float& out, const Value& v) { return v.toFloat(out) ? "" : "expected a number"; }
};

template <class T>
struct FieldTraits<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static FieldType type() {
        FieldType f{FieldKind::ComponentRef};
        f.refType = typeid(T);
        return f;
    }
    static Value get(const Handle<T>& v) { return Value(Handle<Component>(v.get())); }
    static std::string set(Handle<T>& out, const Value& v) {
        if (v.isNone()) {
            out.reset();
            return {};
        }
        if (auto* p = v.as<Handle<Component>>()) {
            if (!p->get()) {
                out.reset();
                return {};
            }
            if (auto* t = dynamic_cast<T*>(p->get())) {
                out = Handle<T>(t);
                return {};
            }
            return "the referenced component has the wrong type";
        }
        return "expected a component reference";
    }
};

template <class T>
struct FieldTraits<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static FieldType type() {
        FieldType f{FieldKind::Asset};
        f.refType = typeid(T);
        f.refTypeName = T::kAssetType;
        return f;
    }
    static Value get(const std::shared_ptr<T>& v) { return Value(std::static_pointer_cast<Asset>(v)); }
    static std::string set(std::shared_ptr<T>& out, const Value& v) {
        if (v.isNone()) {
            out.reset();
            return {};
        }
        if (auto* p = v.as<std::shared_ptr<Asset>>()) {
            if (!*p) {
                out.reset();
                return {};
            }
            if (auto t = std::dynamic_pointer_cast<T>(*p)) {
                out = t;
                return {};
            }
            return "the referenced asset has the wrong type";
        }
        return std::string("expected a reference to a ") + T::kAssetType;
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static FieldType type() {
        FieldType f{FieldKind::List};
        f.element = std::make_shared<FieldType>(FieldTraits<T>::type());
        return f;
    }
    static Value get(const std::vector<T>& v) {
        ValueList l;
        l.reserve(v.size());
        for (const auto& e : v) l.push_back(FieldTraits<T>::get(e));
        return Value(std::move(l));
    }
    static std::string set(std::vector<T>& out, const Value& v) {
        auto* l = v.as<ValueList>();
        if (!l) return "expected a list";
        std::vector<T> tmp(l->size());
        for (size_t i = 0; i < l->size(); ++i) {
            std::string e = FieldTraits<T>::set(tmp[i], (*l)[i]);
            if (!e.empty()) return "element " + std::to_string(i) + ": " + e;
        }
        out = std::move(tmp);
        return {};
    }
};

// Plain records (lists of settings inside a component) register with VELK_RECORD.
template <class T>
struct IsRecord : std::false_type {};

template <class T>
struct FieldTraits<T, std::enable_if_t<IsRecord<T>::value>> {
    static FieldType type() {
        FieldType f{FieldKind::Record};
        f.refType = typeid(T);
        return f;
    }
    static Value get(const T& v) {
        ValueRecord r;
        if (auto* ti = Registry::instance().get<T>())
            for (auto* fi : ti->fields()) r.emplace_back(fi->name, fi->get(&v));
        return Value(std::move(r));
    }
    static std::string set(T& out, const Value& v) {
        auto* r = v.as<ValueRecord>();
        if (!r) return "expected a record";
        auto* ti = Registry::instance().get<T>();
        for (auto& [name, val] : *r) {
            auto* fi = ti ? ti->field(name) : nullptr;
            if (!fi) return "unknown field '" + name + "'";
            std::string e = fi->set(&out, val);
            if (!e.empty()) return name + ": " + e;
        }
        return {};
    }
};

// ---- operation argument conversion ----
template <class A>
bool opArg(const Value& v, A& out) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return v.toInt(out);
    else if constexpr (std::is_same_v<D, float>)
        return v.toFloat(out);
    else if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = v.as<bool>()) return out = *b, true;
        int i;
        if (v.toInt(i)) return out = i != 0, true;
        return false;
    } else if constexpr (std::is_same_v<D, std::string>) {
        out = v.text();
        return true;
    } else {
        return FieldTraits<D>::set(out, v).empty();
    }
}

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(const std::string& name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.type = FieldTraits<M>::type();
        f.get = [member](const void* o) { return FieldTraits<M>::get(static_cast<const T*>(o)->*member); };
        f.set = [member](void* o, const Value& v) {
            return FieldTraits<M>::set(static_cast<T*>(o)->*member, v);
        };
        info_.ownFields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors (a property with side effects).
    template <class M>
    TypeBuilder& property(const std::string& name, M (T::*getter)() const, void (T::*setter)(M)) {
        FieldInfo f;
        f.name = name;
        f.type = FieldTraits<std::decay_t<M>>::type();
        f.get = [getter](const void* o) {
            return FieldTraits<std::decay_t<M>>::get((static_cast<const T*>(o)->*getter)());
        };
        f.set = [setter](void* o, const Value& v) {
            std::decay_t<M> tmp{};
            std::string e = FieldTraits<std::decay_t<M>>::set(tmp, v);
            if (e.empty()) (static_cast<T*>(o)->*setter)(tmp);
            return e;
        };
        info_.ownFields.push_back(std::move(f));
        return *this;
    }

    TypeBuilder& op(const std::string& name, void (T::*m)()) {
        info_.ownOps.push_back({name, 0, [m](void* o, const Value&) { (static_cast<T*>(o)->*m)(); }});
        return *this;
    }
    template <class A>
    TypeBuilder& op(const std::string& name, void (T::*m)(A)) {
        info_.ownOps.push_back({name, 1, [m, name](void* o, const Value& v) {
                                    std::decay_t<A> a{};
                                    if (!v.isNone()) opArg(v, a);
                                    (static_cast<T*>(o)->*m)(a);
                                }});
        return *this;
    }

  private:
    TypeInfo& info_;
};

template <class T, class Base>
const TypeInfo* registerType(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.baseType = typeid(Base);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.create = [] { return std::unique_ptr<Component>(new T()); };
    info.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    TypeInfo& stored = Registry::instance().add(std::move(info));
    TypeBuilder<T> b(stored);
    reflect(b);
    return &stored;
}

template <class T>
const TypeInfo* registerRecord(const char* name, void (*reflect)(TypeBuilder<T>&)) {
    TypeInfo info;
    info.name = name;
    info.type = typeid(T);
    info.isRecord = true;
    info.createRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    TypeInfo& stored = Registry::instance().add(std::move(info));
    TypeBuilder<T> b(stored);
    reflect(b);
    return &stored;
}

template <class E>
void registerEnum(const char* name, std::vector<std::string> names) {
    Registry::instance().addEnum(typeid(E), name, std::move(names));
}

}  // namespace engine

#define VELK_CAT2(a, b) a##b
#define VELK_CAT(a, b) VELK_CAT2(a, b)

// Declares a component type and its fields: VELK_REFLECT(MyBehaviour, engine::Behaviour) { t.field(...); }
// It defines velkRegister_MyBehaviour(), which the library's type list (engine::registerTypes,
// game::registerTypes) calls: nothing registers from a static initialiser, so a library linked the
// ordinary way still knows its types, and a type left off the list fails the registry test.
#define VELK_REFLECT(Type, Base)                                                  \
    static void VELK_CAT(velkReflect_, Type)(::engine::TypeBuilder<Type> & t);    \
    void VELK_CAT(velkRegister_, Type)() {                                        \
        ::engine::registerType<Type, Base>(#Type, &VELK_CAT(velkReflect_, Type)); \
    }                                                                             \
    static void VELK_CAT(velkReflect_, Type)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)

// Declares (in a header, at namespace scope of engine's traits) that a struct is a serialisable record.
#define VELK_DECLARE_RECORD(QualifiedType) \
    template <>                            \
    struct engine::IsRecord<QualifiedType> : std::true_type {};

// A record's fields, registered like a component type's (the list names it too).
#define VELK_RECORD(Type)                                                      \
    static void VELK_CAT(velkReflect_, Type)(::engine::TypeBuilder<Type> & t); \
    void VELK_CAT(velkRegister_, Type)() {                                     \
        ::engine::registerRecord<Type>(#Type, &VELK_CAT(velkReflect_, Type));  \
    }                                                                          \
    static void VELK_CAT(velkReflect_, Type)([[maybe_unused]] ::engine::TypeBuilder<Type> & t)

// An enumeration's value names, in order (the list names it too).
#define VELK_ENUM(Type, ...)                                                        \
    void VELK_CAT(velkRegister_, Type)() {                                          \
        ::engine::registerEnum<Type>(#Type, std::vector<std::string>{__VA_ARGS__}); \
    }

// For a program's own types only (a test's probe, a benchmark's piece), never in a library: registers the
// type as the program starts. Put VELK_REGISTER_AT_START(Name) just before its VELK_REFLECT, VELK_RECORD or
// VELK_ENUM, in the same namespace; a program links all of its own files, so nothing can drop it.
#define VELK_REGISTER_AT_START(Type) \
    void velkRegister_##Type();      \
    [[maybe_unused]] static const bool velkRegisteredAtStart_##Type = (velkRegister_##Type(), true);
