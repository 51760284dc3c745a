#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scenes/SceneDesc.h"

namespace engine {

class AssetLoadContext;
class Component;
class Object;
class Template;
class World;
struct ScenePlace;

// One object of the scene being built: from the file, or inside a template instance.
struct SceneNode {
    std::string name;                // as the scene's references see it
    std::string original;            // as the template names it; override paths use these
    ObjectDesc* desc = nullptr;      // the file's object (also set on a template instance's root)
    const Object* source = nullptr;  // the template object this node copies
    std::shared_ptr<Template> tmpl;  // on a template instance's root
    std::vector<SceneNode> children;
    Object* built = nullptr;
};

// Builds a parsed scene or template. prepare() loads its assets (templates first), expands template
// instances and resolves every reference, changing no world; only a description that passed it is
// built. Main thread only.
class SceneBuilder {
  public:
    SceneBuilder(SceneDesc& desc, AssetLoadContext& assets);
    ~SceneBuilder();
    SceneBuilder(const SceneBuilder&) = delete;
    SceneBuilder& operator=(const SceneBuilder&) = delete;

    // Throws SceneError naming file, object path and field.
    void prepare();
    // Creates the objects (under `parent`, or as roots) with every field and reference set, then runs
    // their creation and activation hooks top-down, root by root. Returns the roots in file order.
    std::vector<Object*> build(World& world, Object* parent = nullptr);

  private:
    SceneNode makeNode(ObjectDesc& d);
    SceneNode sourceNode(const Object& o);
    void collectIds(SceneNode& n);
    void resolveNode(SceneNode& n);
    void resolveValue(FieldValueDesc& v, ScenePlace& place);
    SceneNode* findPath(const std::string& path);
    SceneNode* findBelow(SceneNode& from, const std::string& path, bool original = false);
    [[noreturn]] void fail(const ScenePlace& place, const std::string& reason) const;

    void create(SceneNode& n, World& world, Object* parent);
    void mapCopy(SceneNode& n, Object* copy);
    void applyAllOverrides(SceneNode& n);
    void applyOverrides(SceneNode& n);
    void setField(Component* c, const FieldDesc& f);

    SceneDesc& desc_;
    AssetLoadContext& assets_;
    std::vector<SceneNode> roots_;
    std::map<std::string, SceneNode*> ids_;
    std::vector<std::pair<const ComponentDesc*, Component*>> built_;
    std::vector<Component*> overridden_;  // copies whose fields an override changed
    bool prepared_ = false;
};

}  // namespace engine
