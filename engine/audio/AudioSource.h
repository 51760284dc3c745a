#pragma once
// A sound emitter on an object: one clip of its own (played, paused, stopped, looping or not) and any number
// of one-shots layered over it. Its state runs on real time, so a paused game does not stop its sounds;
// with a device the audio system mirrors it into mixer voices, and without one it keeps the same state.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    std::shared_ptr<AudioClip> clip() const { return clip_; }
    // A new clip stops the old one if it was playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float v);  // 0 .. 1
    float pitch() const { return pitch_; }
    void setPitch(float p);  // playback speed, 0 .. 3; 2 is an octave up and half the time
    bool loop() const { return loop_; }
    // Turning the loop off lets the clip finish its current pass.
    void setLoop(bool loop);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }
    bool mute() const { return mute_; }
    void setMute(bool m) { mute_ = m; }

    // Starts the clip from its beginning (again, if it was playing). A disabled source, or one on an
    // inactive object, does not play.
    void play();
    // Stops the clip and the one-shots.
    void stop();
    void pause();
    void unPause();
    // Plays `clip` over whatever is playing, at volume × volumeScale; the source's own clip is unchanged.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1);
    // The clip or a one-shot is sounding (a non-looping one for its length / pitch). Not while paused.
    bool isPlaying() const;
    // The own clip alone is sounding.
    bool isPlayingClip() const;
    // Seconds into the own clip (wrapped for a loop).
    double playbackTime() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class AudioSystem;
    // One clip being played: where it was at `since` (seconds of the clip, real time).
    struct Playback {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        double since = 0;
        float scale = 1;
        audio::VoiceId voice = 0;
    };
    double now() const;
    // The mixer gain of the own clip (the music or the effects volume, by its name) and of a one-shot.
    float clipGain() const;
    float shotGain() const;
    double positionOf(const Playback& p) const;
    bool ended(const Playback& p, bool looping) const;
    void rebase(Playback& p);  // folds the time so far into `position`
    AudioSystem* system() const;
    void start(Playback& p, bool looping);
    void release(Playback& p);
    void dropEndedShots();
    // Brings the mixer voices in line with this source (volume, pitch, loop, pause).
    void mirror(audio::Mixer& mixer);
    // The audio system has stopped this source's voices for a silence; the clips play on unheard.
    void dropVoices();
    // After a silence: what is still sounding gets a voice from where it has reached.
    void resumeVoices();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool mute_ = false;

    Playback main_;
    bool playing_ = false;
    bool paused_ = false;
    std::vector<Playback> shots_;
};

}  // namespace engine
