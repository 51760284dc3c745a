/*
 * Checks JSON values against registered field types and converts them into field descriptions.
 * FieldReader::read picks the conversion by field kind; lists and records call it again for their
 * elements, so nesting is handled by recursion. Problems travel as a thrown Error that starts with
 * the reason, and each enclosing list or record puts its own index or key in front of the path as
 * the error passes through. References and assets are only recorded by name here, since the
 * objects they mean may not exist yet.
 */
#include "engine/scenes/FieldReader.h"

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"

namespace engine {

namespace {

using json = nlohmann::json;

// The path starts empty because this level does not know where its value sits; the callers that do
// know add to it while the error unwinds.
[[noreturn]] void fail(const std::string& reason) {
    throw FieldReader::Error{{}, reason};
}

FieldValueDesc plain(Value v) {
    FieldValueDesc d;
    d.plain = std::move(v);
    return d;
}

float number(const json& v, const char* expected) {
    if (!v.is_number()) fail(expected);
    const float f = v.get<float>();
    // 1e39 would become infinity and poison every sum it meets.
    if (!std::isfinite(f)) fail("a number beyond the range of a float");
    return f;
}

// Both counts are inclusive: a colour passes 3 and 4, a fixed-size vector passes the same number
// twice. An element that is not a number reports the same expected shape as a wrong count.
std::vector<float> numbers(const json& v, size_t minCount, size_t maxCount, const char* expected) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) fail(expected);
    std::vector<float> out;
    for (auto& e : v) out.push_back(number(e, expected));
    return out;
}

// Only these keys in a reference object; anything else is a typo worth reporting.
void onlyKeys(const json& v, std::initializer_list<const char*> allowed) {
    for (auto& [k, _] : v.items()) {
        bool ok = false;
        for (auto* a : allowed) ok |= k == a;
        if (!ok) fail("unexpected key '" + k + "' in a reference");
    }
}

// Returns a reference into v, so copy it if it must outlive the document. Empty text is refused,
// which lets SceneBuilder::findPath look at the first character of a reference without a test.
const std::string& refText(const json& v, const char* key, const char* expected) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) fail(expected);
    return it->get_ref<const std::string&>();
}

// Settles the component type now and leaves the object path for later. A Transform is marked by
// the transform flag instead of a TypeInfo, because it is reached through the object and not
// through its component list.
FieldValueDesc readComponentRef(const json& v, const FieldType& type) {
    const char* expected = "expected {\"ref\": \"path\", \"component\": \"Type\"} or null";
    if (v.is_null()) return plain(Handle<Component>());
    if (!v.is_object()) fail(expected);
    onlyKeys(v, {"ref", "component"});
    FieldValueDesc d;
    d.kind = FieldValueDesc::Kind::ComponentRef;
    d.ref = refText(v, "ref", expected);
    const bool wantsTransform = type.refType == std::type_index(typeid(Transform));
    const bool anyComponent = type.refType == std::type_index(typeid(Component));
    const TypeInfo* fieldType = Registry::instance().find(type.refType);
    const std::string fieldTypeName = fieldType        ? fieldType->name
                                      : wantsTransform ? "Transform"
                                                       : "component";
    auto named = v.find("component");
    // With no type named, the field's own type decides. A field of the general Component type has
    // none to offer unless that type is registered, so there the file has to name one.
    if (named == v.end()) {
        if (wantsTransform)
            d.transform = true;
        else if (fieldType)
            d.component = fieldType;
        else
            fail("name the component type: {\"ref\": \"path\", \"component\": \"Type\"}");
        return d;
    }
    if (!named->is_string()) fail(expected);
    const std::string& name = named->get_ref<const std::string&>();
    if (name == "Transform") {
        if (!wantsTransform && !anyComponent) fail("a Transform is not a " + fieldTypeName);
        d.transform = true;
        return d;
    }
    const TypeInfo* t = Registry::instance().find(name);
    // The registry is also used to look up record types, and a record cannot be attached to an
    // object, so it counts as unknown here.
    if (!t || t->isRecord) fail("unknown component type '" + name + "'");
    // A derived type fits a field of its base type, but not the other way round.
    if (wantsTransform || (fieldType && !t->isA(fieldType))) fail("a " + name + " is not a " + fieldTypeName);
    d.component = t;
    return d;
}

// Accepts an index or a name and stores an int in both cases. With three names, 2 is accepted and
// 3 is refused; a name gives its position in the list.
FieldValueDesc readEnum(const json& v, const FieldType& type) {
    const auto* names = type.enumNames();
    if (v.is_number_integer()) {
        // A number past the named values would select nothing the code knows of.
        long long n = v.get<long long>();
        if (names && (n < 0 || n >= static_cast<long long>(names->size())))
            fail("value " + std::to_string(n) + " is out of range (0 to " +
                 std::to_string(names->size() - 1) + ")");
        return plain(static_cast<int>(n));
    }
    if (!v.is_string()) fail("expected an enumeration name or number");
    const std::string& s = v.get_ref<const std::string&>();
    if (!names) fail("unknown value '" + s + "' (this enumeration has no names; use a number)");
    for (size_t i = 0; i < names->size(); ++i)
        if ((*names)[i] == s) return plain(static_cast<int>(i));
    // Collects the known names so that the message shows what could have been written.
    std::string all;
    for (auto& n : *names) all += (all.empty() ? "" : ", ") + n;
    fail("unknown value '" + s + "' (one of: " + all + ")");
}

// Reads each element as the list's element type. If the third element fails with the path
// ".radius", the error leaves here as "[2].radius".
FieldValueDesc readList(const json& v, const FieldType& type) {
    if (!v.is_array()) fail("expected a list [...]");
    FieldValueDesc d;
    d.kind = FieldValueDesc::Kind::List;
    d.items.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        try {
            d.items.push_back(FieldReader::read(v[i], *type.element));
        } catch (FieldReader::Error& e) {
            e.path = "[" + std::to_string(i) + "]" + e.path;
            // The error was caught by reference, so this passes on the same object with its longer
            // path.
            throw;
        }
    }
    return d;
}

// Only the fields present in the file end up in the result; a field left out is not an error and
// gets no entry.
FieldValueDesc readRecord(const json& v, const FieldType& type) {
    if (!v.is_object()) fail("expected an object of fields {...}");
    const TypeInfo* rec = Registry::instance().find(type.refType);
    if (!rec) fail("the record type is not registered");
    FieldValueDesc d;
    d.kind = FieldValueDesc::Kind::Record;
    for (auto& [k, e] : v.items()) {
        const FieldInfo* fi = rec->field(k);
        // Thrown directly instead of through fail(), because the key is already known and belongs
        // in the path.
        if (!fi) throw FieldReader::Error{"." + k, "unknown field of " + rec->name};
        try {
            d.fields.push_back({k, FieldReader::read(e, fi->type)});
        } catch (FieldReader::Error& err) {
            err.path = "." + k + err.path;
            throw;
        }
    }
    return d;
}

// A loosely typed value keeps the file's own types; only references need resolving.
FieldValueDesc readAny(const json& v) {
    if (v.is_null()) return plain(Value());
    if (v.is_boolean()) return plain(v.get<bool>());
    // Integers must be tested before is_number(), which is true for them as well. Going through
    // read() applies the range check of Int fields.
    if (v.is_number_integer()) {
        FieldType t(FieldKind::Int);
        return FieldReader::read(v, t);
    }
    if (v.is_number()) return plain(v.get<float>());
    if (v.is_string()) return plain(v.get<std::string>());
    FieldValueDesc d;
    if (v.is_array()) {
        d.kind = FieldValueDesc::Kind::List;
        for (size_t i = 0; i < v.size(); ++i) {
            try {
                d.items.push_back(readAny(v[i]));
            } catch (FieldReader::Error& e) {
                e.path = "[" + std::to_string(i) + "]" + e.path;
                throw;
            }
        }
        return d;
    }
    // In a loosely typed object the key "ref" marks a reference, so it cannot serve as an ordinary
    // field name. With "component" beside it, the base type is Component, so that a Transform or
    // any registered component type can be named.
    if (v.contains("ref")) {
        if (!v.contains("component")) return FieldReader::read(v, FieldType(FieldKind::ObjectRef));
        FieldType t(FieldKind::ComponentRef);
        t.refType = typeid(Component);
        return FieldReader::read(v, t);
    }
    // An asset's type comes from the field that holds it, and a loosely typed value has no such
    // type to give.
    if (v.contains("asset")) fail("an asset needs a field of its asset type");
    d.kind = FieldValueDesc::Kind::Record;
    for (auto& [k, e] : v.items()) {
        try {
            d.fields.push_back({k, readAny(e)});
        } catch (FieldReader::Error& err) {
            err.path = "." + k + err.path;
            throw;
        }
    }
    return d;
}

}  // namespace

// Either returns a complete description or throws; there is no partial result. Null is accepted
// for references and assets, where it becomes an empty handle or pointer, and for loosely typed
// values.
FieldValueDesc FieldReader::read(const json& v, const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Bool:
            if (!v.is_boolean()) fail("expected true or false");
            return plain(v.get<bool>());
        case FieldKind::Int: {
            // The JSON parser stores 3.0 as a floating-point number, so it is refused here
            // although its value is whole.
            if (!v.is_number_integer()) fail("expected a whole number");
            // Read into the wider type first so that the limits can be tested before narrowing:
            // 3000000000 fits a long long but exceeds the int maximum of 2147483647.
            auto i = v.get<long long>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
                fail("out of range");
            return plain(static_cast<int>(i));
        }
        case FieldKind::Float:
            return plain(number(v, "expected a number"));
        case FieldKind::String:
            if (!v.is_string()) fail("expected a text");
            return plain(v.get<std::string>());
        case FieldKind::Vec2: {
            auto n = numbers(v, 2, 2, "expected [x, y]");
            return plain(Vec2{n[0], n[1]});
        }
        case FieldKind::Vec3: {
            auto n = numbers(v, 3, 3, "expected [x, y, z]");
            return plain(Vec3{n[0], n[1], n[2]});
        }
        // The file holds three angles, not the four parts of a quaternion; the conversion is done
        // here.
        case FieldKind::Quat: {
            auto n = numbers(v, 3, 3, "expected Euler angles [x, y, z] in degrees");
            return plain(Quat::euler(n[0], n[1], n[2]));
        }
        case FieldKind::Color: {
            auto n = numbers(v, 3, 4, "expected a colour [r, g, b] or [r, g, b, a]");
            // Three numbers mean an opaque colour: [1, 0, 0] is stored with alpha 1.
            return plain(Color{n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f});
        }
        case FieldKind::Enum:
            return readEnum(v, type);
        case FieldKind::ObjectRef: {
            const char* expected = "expected {\"ref\": \"path\"}, {\"ref\": \"#id\"} or null";
            if (v.is_null()) return plain(Handle<Object>());
            if (!v.is_object()) fail(expected);
            onlyKeys(v, {"ref"});
            FieldValueDesc d;
            d.kind = FieldValueDesc::Kind::ObjectRef;
            d.ref = refText(v, "ref", expected);
            return d;
        }
        case FieldKind::ComponentRef:
            return readComponentRef(v, type);
        case FieldKind::Asset: {
            const std::string expected =
                "expected {\"asset\": \"name\"} or null (a " + type.refTypeName + ")";
            if (v.is_null()) return plain(std::shared_ptr<Asset>());
            if (!v.is_object()) fail(expected);
            for (auto& [k, _] : v.items())
                if (k != "asset") fail("unexpected key '" + k + "' in an asset reference");
            // Nothing is loaded at this point; SceneBuilder::resolveValue later fetches the asset
            // by this type and name.
            FieldValueDesc d;
            d.kind = FieldValueDesc::Kind::Asset;
            d.assetType = type.refTypeName;
            d.assetName = refText(v, "asset", expected.c_str());
            return d;
        }
        case FieldKind::List:
            return readList(v, type);
        case FieldKind::Record:
            return readRecord(v, type);
        case FieldKind::Any:
            return readAny(v);
    }
    // Reached only by a kind the switch does not handle. As fail() does not return, the function
    // needs no value here.
    fail("unsupported field kind");
}

}  // namespace engine
