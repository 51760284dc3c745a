#pragma once
// One single-shot entry of the sound controller: a name as the scene author typed it, a clip and a volume.
#include <memory>
#include <string>

#include "engine/core/Reflection.h"

namespace engine {
class AudioClip;
}

namespace game {

struct SoundsAndName {
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;  // may be missing
    float volume = 0.5f;                      // 0 to 1
};

}  // namespace game

VELK_DECLARE_RECORD(game::SoundsAndName)
