#pragma once
// Plays sounds asked for by name through the event hub: single shots over a small pool of sources (the
// pool's last source is kept for coins), and loops that are sources on child objects named after them.
// Also switches the master volume.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/audio/SoundsAndName.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/VelkEvent.h"

namespace engine {
class AudioSource;
}

namespace game {

class SoundController : public engine::Behaviour {
  public:
    std::vector<engine::Handle<engine::AudioSource>> audioSources;  // the single-shot pool; last: coins
    std::vector<engine::Handle<engine::AudioSource>> loopSounds;    // each named by its object
    std::vector<SoundsAndName> SingleShotSounds;                    // searched in order
    engine::Handle<engine::AudioSource> _engineSound;
    // The engine loop of the controller activated last; the bike sets its pitch.
    static inline engine::Handle<engine::AudioSource> engineSound;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

    void StartMusic(const Sender& sender, const EventArgs& args);
    void StopMusic(const Sender& sender, const EventArgs& args);
    void playSingleShotSoundFromName(const Sender& sender, const EventArgs& args);
    void playLoopSoundFromName(const Sender& sender, const EventArgs& args);
    void stopLoopSoundFromName(const Sender& sender, const EventArgs& args);

    void PlaySingleSoundFromAuidoSourceList(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    // Scene-building aid: names the object, gathers the loop sources from the children and sets every
    // source to loop.
    void SetUpData();

  private:
    void gatherLoopSources();
    static const std::string* soundName(const Sender& sender, const char* event);

    EventSubscriptions subscriptions_;
};

}  // namespace game
