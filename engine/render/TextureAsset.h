#pragma once
// A texture that content names: textures/<name>.png, or textures/<name>.json holding a procedural
// description (see MaterialReader.h). UI images name theirs in UiImage::sprite.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Value.h"
#include "engine/render/Texture.h"

namespace engine {

class TextureAsset : public Asset {
  public:
    static constexpr const char* kAssetType = "Texture";

    explicit TextureAsset(render::TexturePtr texture) : texture_(std::move(texture)) {}
    const render::TexturePtr& texture() const { return texture_; }

    // The PNG if there is one, else the JSON description; null with `error` naming what was tried.
    static std::shared_ptr<TextureAsset> load(const std::filesystem::path& contentDir,
                                              const std::string& name, std::string& error);
    static render::TexturePtr loadPng(const std::filesystem::path& file, std::string& error);

  private:
    render::TexturePtr texture_;
};

}  // namespace engine
