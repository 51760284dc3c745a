#pragma once
// The two-state sound switch: shows the "on" or the "off" picture and sets the master volume.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace game {

class SoundOnOffScript : public engine::Behaviour {
  public:
    engine::Handle<engine::Object> soundOn;
    engine::Handle<engine::Object> soundOff;

    // Not saved: every run starts with the sound on.
    void sound(bool enableSound);
};

}  // namespace game
