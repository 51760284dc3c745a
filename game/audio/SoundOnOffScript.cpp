/*
 * Sets both pictures and the master volume from one flag. The volume is the same one the sound
 * controller's StartMusic and StopMusic write, so the last call wins and the pictures do not
 * follow theirs.
 */
#include "game/audio/SoundOnOffScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Reflection.h"

namespace game {

void SoundOnOffScript::sound(bool enableSound) {
    if (engine::Object* on = soundOn.get()) on->setActive(enableSound);
    if (engine::Object* off = soundOff.get()) off->setActive(!enableSound);
    engine::AudioListener::setVolume(enableSound ? 1.0f : 0.0f);
}

VELK_REFLECT(SoundOnOffScript, engine::Behaviour) {
    t.field("soundOn", &SoundOnOffScript::soundOn)
        .field("soundOff", &SoundOnOffScript::soundOff)
        .op("sound", &SoundOnOffScript::sound);
}

}  // namespace game
