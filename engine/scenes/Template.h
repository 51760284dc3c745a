#pragma once
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Value.h"

namespace engine {

class AssetLoadContext;
class Object;
class World;

// An object tree from content/templates/<name>.json, kept in a world that runs no hooks. Copy it
// into the running world with world.instantiate(*tmpl->root()).
class Template : public Asset {
  public:
    static constexpr const char* kAssetType = "Template";

    Template();
    ~Template() override;
    Object* root() const { return root_; }
    World& store() { return *store_; }
    const std::string& file() const { return file_; }

    // Reads, checks and builds the template; throws SceneError naming the file (or the file that
    // refers to a missing one, for nested templates).
    static std::shared_ptr<Template> load(AssetLoadContext& ctx, const std::string& name);

  private:
    std::unique_ptr<World> store_;
    Object* root_ = nullptr;
    std::string file_;
};

}  // namespace engine
