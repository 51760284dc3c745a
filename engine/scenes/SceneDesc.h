#pragma once
// The plain description a scene or template file parses into: names, field values and unresolved
// references, with no world involved. Loading builds objects from it only once it is fully valid.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Value.h"
#include "engine/math/Vec.h"

namespace engine {

struct TypeInfo;
struct FieldInfo;
struct SceneNode;
struct NamedFieldValue;

// One field value. Plain values are ready to set; references and assets are resolved before building.
struct FieldValueDesc {
    enum class Kind { Plain, ObjectRef, ComponentRef, Asset, List, Record };
    Kind kind = Kind::Plain;
    Value plain;
    std::string ref;                      // ObjectRef, ComponentRef: "path/from/top" or "#id"
    const TypeInfo* component = nullptr;  // ComponentRef: the type to look for (null with transform)
    bool transform = false;               // ComponentRef: the object's transform
    std::string assetType;                // Asset
    std::string assetName;
    std::vector<FieldValueDesc> items;    // List
    std::vector<NamedFieldValue> fields;  // Record

    // Filled in when the description is prepared for building.
    SceneNode* target = nullptr;
    std::shared_ptr<Asset> asset;
};

// A record's field; a pair would need FieldValueDesc complete where it is still being defined.
struct NamedFieldValue {
    std::string name;
    FieldValueDesc value;
};

struct FieldDesc {
    const FieldInfo* info = nullptr;
    FieldValueDesc value;
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldDesc> fields;
};

// A change to one field of an object inside a template instance. Without a component type it sets
// the object's own name, tag, active flag, position, rotation or scale.
struct OverrideDesc {
    std::string path;  // below the instance root; empty for the root itself
    const TypeInfo* component = nullptr;
    FieldDesc field;
    std::string objectField;  // when component is null
    int index = 0;            // position in the file's list, for messages
};

struct ObjectDesc {
    std::string name;  // empty on a template instance that keeps the template's name
    std::optional<std::string> tag;
    std::optional<bool> active;
    std::string id;
    std::optional<Vec3> position;
    std::optional<Vec3> rotation;  // Euler degrees
    std::optional<Vec3> scale;
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    std::string templateName;  // a template instance when set
    std::vector<OverrideDesc> overrides;
    std::string path;  // from the top of the file, for messages
};

struct SceneDesc {
    std::string file;  // as shown in messages
    std::string name;
    bool isTemplate = false;  // a template file has exactly one root object
    std::vector<ObjectDesc> objects;
};

}  // namespace engine
