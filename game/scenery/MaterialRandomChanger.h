#pragma once
// On its first frame gives its object's renderer one of the materials, at random.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class MaterialRandomChanger : public engine::Behaviour {
  public:
    std::vector<std::shared_ptr<engine::MaterialAsset>> materials;

    void onStart() override;
};

}  // namespace game
