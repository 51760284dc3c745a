#pragma once
// Each time it becomes active, gives a renderer's material one of the textures under TextureName.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureAsset.h"

namespace game {

class SetRandomTextureToMaterial : public engine::Behaviour {
  public:
    std::vector<std::shared_ptr<engine::TextureAsset>> Tex;
    engine::Handle<engine::MeshRenderer> render;  // none: the renderer on this object
    std::string TextureName = "_mask3";

    void onEnable() override;
};

}  // namespace game
