#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

// Setting the same clip again leaves it playing. One-shots keep their own clips and are not
// stopped.
void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    if (playing_) {
        release(main_);
        playing_ = paused_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float v) {
    // NaN would pass through std::clamp unchanged, hence the finite test.
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// After 2 seconds at pitch 1, a change to 2 gives position 4 one second later; without rebasing,
// all 3 seconds would count double and give 6.
void AudioSource::setPitch(float p) {
    p = std::isfinite(p) ? std::clamp(p, 0.0f, 3.0f) : 1.0f;
    if (p == pitch_) return;
    // Time played so far counts at the old pitch.
    rebase(main_);
    for (auto& s : shots_) rebase(s);
    pitch_ = p;
}

void AudioSource::setLoop(bool loop) {
    if (loop == loop_) return;
    // A loop's position grows past the clip's length, so it is wrapped before looping ends. At 7.5
    // seconds into a 3 second clip it becomes 1.5, leaving half a pass; unwrapped, the clip would
    // count as ended at once.
    if (playing_ && loop_ && main_.clip && main_.clip->length() > 0) {
        rebase(main_);
        main_.position = std::fmod(main_.position, main_.clip->length());
    }
    loop_ = loop;
}

double AudioSource::now() const {
    return object() ? world().time().realTime : 0;
}

double AudioSource::positionOf(const Playback& p) const {
    // While paused the stored position is the answer and `since` is ignored.
    return p.position + (paused_ ? 0.0 : (now() - p.since) * pitch_);
}

// A missing clip counts as ended, even when looping.
bool AudioSource::ended(const Playback& p, bool looping) const {
    return !p.clip || (!looping && positionOf(p) >= p.clip->length());
}

float AudioSource::clipGain() const {
    return volume_ * AudioListener::volumeFor(clip_ ? std::string_view(clip_->name()) : std::string_view());
}

float AudioSource::shotGain() const {
    return volume_ * AudioListener::effectsVolume();
}

void AudioSource::rebase(Playback& p) {
    // Position first: positionOf() still needs the old `since`.
    p.position = positionOf(p);
    p.since = now();
}

AudioSystem* AudioSource::system() const {
    return object() ? world().service<AudioSystem>() : nullptr;
}

void AudioSource::start(Playback& p, bool looping) {
    p.position = 0;
    p.since = now();
    if (AudioSystem* sys = system())
        p.voice =
            sys->started(*this, *p.clip, (&p == &main_ ? clipGain() : shotGain()) * p.scale, pitch_, looping);
}

void AudioSource::release(Playback& p) {
    if (p.voice)
        if (AudioSystem* sys = system()) sys->stopVoice(p.voice);
    // Clearing the id makes a second release harmless.
    p.voice = 0;
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        log::warning("AudioSource on '" + name() + "': a disabled source cannot play");
        return;
    }
    // The old voice must go before main_ is overwritten, or its id would be lost. With no clip
    // set, play() therefore just stops the old one.
    if (playing_) release(main_);
    playing_ = paused_ = false;
    if (!clip_) return;
    main_ = Playback{clip_};
    playing_ = true;
    start(main_, loop_);
}

void AudioSource::stop() {
    release(main_);
    playing_ = paused_ = false;
    for (auto& s : shots_) release(s);
    shots_.clear();
}

void AudioSource::pause() {
    if (paused_ || (!isPlaying())) return;
    // Rebasing has to precede the flag, because positionOf() stops adding elapsed time once
    // paused_ is set. Voices are kept; mirror() holds them at zero volume and speed.
    rebase(main_);
    for (auto& s : shots_) rebase(s);
    paused_ = true;
}

void AudioSource::unPause() {
    if (!paused_) return;
    paused_ = false;
    // Restarting the clock here leaves the pause out: a clip paused at 2 seconds for 10 seconds
    // goes on from 2.
    main_.since = now();
    for (auto& s : shots_) s.since = now();
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        log::warning("AudioSource on '" + name() + "': a disabled source cannot play");
        return;
    }
    // Pruning on each new shot keeps the list short even where mirror() is not called.
    dropEndedShots();
    Playback& p = shots_.emplace_back(Playback{clip});
    // Only floored at 0, so a scale above 1 is allowed.
    p.scale = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    start(p, false);
}

void AudioSource::dropEndedShots() {
    // An ended one-shot's voice finishes on its own; only the record goes.
    std::erase_if(shots_, [this](const Playback& s) {
        if (!ended(s, false)) return false;
        if (s.voice)
            if (AudioSystem* sys = system()) sys->forgetVoice(s.voice);
        return true;
    });
}

bool AudioSource::isPlayingClip() const {
    return playing_ && !paused_ && !ended(main_, loop_);
}

bool AudioSource::isPlaying() const {
    if (isPlayingClip()) return true;
    if (paused_) return false;
    return std::any_of(shots_.begin(), shots_.end(), [this](const Playback& s) { return !ended(s, false); });
}

double AudioSource::playbackTime() const {
    if (!playing_ || !main_.clip) return 0;
    const double len = main_.clip->length();
    const double pos = positionOf(main_);
    // Tested before fmod, which gives NaN for a zero divisor.
    if (len <= 0) return 0;
    // A finished clip can still be marked as playing until the next mirror(), so the position is
    // capped at the length.
    return loop_ ? std::fmod(pos, len) : std::min(pos, len);
}

void AudioSource::mirror(audio::Mixer& mixer) {
    if (playing_ && ended(main_, loop_)) {
        if (main_.voice)
            if (AudioSystem* sys = system()) sys->forgetVoice(main_.voice);
        main_.voice = 0;
        playing_ = false;
    }
    dropEndedShots();
    const float gain = mute_ || paused_ ? 0.0f : shotGain();
    const float speed = paused_ ? 0.0f : pitch_;
    if (playing_ && main_.voice) {
        mixer.setVolume(main_.voice, mute_ || paused_ ? 0.0f : clipGain());
        mixer.setPitch(main_.voice, speed);
        mixer.setLoop(main_.voice, loop_);
    }
    for (auto& s : shots_) {
        if (!s.voice) continue;
        mixer.setVolume(s.voice, gain * s.scale);
        mixer.setPitch(s.voice, speed);
    }
}

// Only the ids are cleared. Positions come from the clock and keep advancing.
void AudioSource::dropVoices() {
    main_.voice = 0;
    for (auto& s : shots_) s.voice = 0;
}

void AudioSource::resumeVoices() {
    AudioSystem* sys = system();
    if (!sys || !isActiveAndEnabled()) return;
    // A paused source's voices wait, silent and still, as its voices do when it pauses.
    const float gain = paused_ ? 0.0f : shotGain();
    const float speed = paused_ ? 0.0f : pitch_;
    if (playing_ && !main_.voice && !ended(main_, loop_)) {
        const double len = main_.clip->length();
        const double at = loop_ && len > 0 ? std::fmod(positionOf(main_), len) : positionOf(main_);
        main_.voice = sys->voice(*this, *main_.clip, paused_ ? 0.0f : clipGain(), speed, loop_, at);
    }
    dropEndedShots();
    for (auto& s : shots_)
        if (!s.voice) s.voice = sys->voice(*this, *s.clip, gain * s.scale, speed, false, positionOf(s));
}

// Applies at each enabling, not just the first; onDisable() has stopped everything, so the clip
// starts from its beginning.
void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    stop();
}

// Properties go through the setters, so values written by name are clamped and rebased like those
// set in code.
VELK_REFLECT(AudioSource, engine::Component) {
    t.property("clip", &AudioSource::clip, &AudioSource::setClip)
        .property("volume", &AudioSource::volume, &AudioSource::setVolume)
        .property("pitch", &AudioSource::pitch, &AudioSource::setPitch)
        .property("loop", &AudioSource::loop, &AudioSource::setLoop)
        .property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake)
        .property("mute", &AudioSource::mute, &AudioSource::setMute)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unPause);
}

}  // namespace engine
