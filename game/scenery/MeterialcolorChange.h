#pragma once
// On its first frame tints each material with one of the colours, drawn for each material on its own.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/render/MaterialAsset.h"

namespace game {

class MeterialcolorChange : public engine::Behaviour {
  public:
    std::vector<std::shared_ptr<engine::MaterialAsset>> materials;
    std::vector<engine::Color> Colors;

    void onStart() override;
};

}  // namespace game
