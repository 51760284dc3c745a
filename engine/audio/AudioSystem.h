#pragma once
// The audio system: a world service that hears what sources start, keeps the log of started sounds for
// the state dump and, when the app gives it a device mixer, mirrors every source into mixer voices.
// Without a mixer (headless) the sources keep the same state and nothing is heard.
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/DumpJson.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioClip;
class AudioSource;
class Engine;
class World;

class AudioSystem : public FrameSystem {
  public:
    // Becomes its world's audio service (the app wiring adds it to the frame); leaves both when destroyed,
    // and stops the voices it started. `device` (may be null) must outlive it.
    explicit AudioSystem(Engine& engine, audio::Mixer* device = nullptr);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    audio::Mixer* mixer() const { return mixer_; }

    // Names of the clips started since the last call, oldest first: one-shots and plays that do not loop.
    std::vector<std::string> takeShots();
    // The state dump's "audio" entry: {"volume", "loops" (sorted object names), "shots" (taken), "silent"}.
    void fillDump(DumpJson& dump, World& world);

    // While silent nothing is heard or logged and the voices stop, while the sources keep their state: a
    // replay re-simulating to a moment must not sound every sound it passes, nor a paused one drone on. When
    // the silence ends every clip still sounding then gets a voice from where it has reached, as the moment
    // implies.
    void setSilent(bool silent);
    bool silent() const { return silent_; }

    // Once a frame, after everything else: voices follow their sources and the listener volume.
    void endFrame(World& world) override;

  private:
    friend class AudioSource;
    // A source started a clip: logged, and given a voice when there is a mixer (0 if none).
    audio::VoiceId started(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop);
    // A voice for a clip already `from` seconds in (a source heard again after a silence); not logged.
    audio::VoiceId voice(AudioSource& source, const AudioClip& clip, float volume, float pitch, bool loop,
                         double from = 0);
    void stopVoice(audio::VoiceId id);
    // The voice ends by itself; stop tracking it.
    void forgetVoice(audio::VoiceId id);

    Engine& engine_;
    audio::Mixer* mixer_;
    std::vector<std::string> shots_;
    bool silent_ = false;
    std::vector<std::pair<Handle<AudioSource>, audio::VoiceId>> voices_;
};

}  // namespace engine
