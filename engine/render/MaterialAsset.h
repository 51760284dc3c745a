#pragma once
// A shared material: scene files name it ({"asset": "Ground"} is content/materials/Ground.json, the format
// is in MaterialReader.h). Every renderer that uses it draws its one Material, so a change made to it
// (a tint picked at random for the level) shows on all of them.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Value.h"
#include "engine/render/Material.h"

namespace engine {

class MaterialAsset : public Asset {
  public:
    static constexpr const char* kAssetType = "Material";

    MaterialAsset() = default;
    explicit MaterialAsset(render::Material m) : material_(std::move(m)) {}

    render::Material& material() { return material_; }
    const render::Material& material() const { return material_; }

    // <contentDir>/materials/<name>.json; texture entries given by name load textures/<name> through
    // TextureAsset. Null with `error` naming the file and the key when it cannot be read.
    static std::shared_ptr<MaterialAsset> load(const std::filesystem::path& contentDir,
                                               const std::string& name, std::string& error);

  private:
    render::Material material_;
};

}  // namespace engine
