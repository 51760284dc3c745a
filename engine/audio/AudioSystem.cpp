/*
 * Pairs each playing source with the mixer voices it started, and logs started clip names for the
 * state dump. A source's start goes through started(), which logs one-shots, then voice(), which
 * asks the mixer for a voice and records the pair. Once a frame endFrame() walks those pairs,
 * stops voices whose source is gone and has the remaining sources mirror themselves into the
 * mixer. A null mixer and silence both end the path before a voice is made, but only silence also
 * keeps the log from growing.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// A run that never dumps must not grow the log without end.
constexpr std::size_t kMaxShots = 256;

}  // namespace

AudioSystem::AudioSystem(Engine& engine, audio::Mixer* device) : engine_(engine), mixer_(device) {
    engine_.world().setService<AudioSystem>(this);
    if (mixer_) mixer_->setMasterVolume(AudioListener::volume());
}

AudioSystem::~AudioSystem() {
    if (mixer_)
        for (auto& [source, id] : voices_) mixer_->stop(id);
    // Another system may have registered since; its entry must stay.
    if (engine_.world().service<AudioSystem>() == this) engine_.world().setService<AudioSystem>(nullptr);
    engine_.removeSystem(this);  // whoever added it, the frame never calls a destroyed system
}

audio::VoiceId AudioSystem::started(AudioSource& source, const AudioClip& clip, float volume, float pitch,
                                    bool loop) {
    if (silent_) return 0;
    if (!loop) {
        if (shots_.size() >= kMaxShots) shots_.erase(shots_.begin());
        shots_.push_back(clip.name());
    }
    return voice(source, clip, volume, pitch, loop);
}

audio::VoiceId AudioSystem::voice(AudioSource& source, const AudioClip& clip, float volume, float pitch,
                                  bool loop, double from) {
    if (!mixer_ || !clip.samples() || silent_) return 0;
    mixer_->setMasterVolume(AudioListener::volume());
    // A muted source still takes a voice, at zero gain, so its position in the clip keeps
    // advancing in the mixer.
    const float gain = source.mute() ? 0.0f : volume;
    // Seconds become frames at the mixer's rate, whatever the file's own was: 1.5 s is frame
    // 72000.
    audio::VoiceId id = mixer_->play(clip.samples(), gain, pitch, loop, from * audio::kMixRate);
    if (id) voices_.emplace_back(Handle<AudioSource>(&source), id);
    return id;
}

void AudioSystem::setSilent(bool silent) {
    if (silent == silent_) return;
    // Set before resumeVoices() below, because voice() returns 0 while the flag is up.
    silent_ = silent;
    if (!mixer_) return;
    if (silent) {
        // This loop walks voices_ itself, so dropVoices() must not call stopVoice() or
        // forgetVoice(), which erase from it.
        for (auto& [source, id] : voices_) {
            mixer_->stop(id);
            if (AudioSource* s = source.get()) s->dropVoices();
        }
        voices_.clear();
        return;
    }
    for (AudioSource* s : engine_.world().findObjectsOfType<AudioSource>()) s->resumeVoices();
}

void AudioSystem::stopVoice(audio::VoiceId id) {
    if (mixer_) mixer_->stop(id);
    forgetVoice(id);
}

void AudioSystem::forgetVoice(audio::VoiceId id) {
    std::erase_if(voices_, [id](const auto& v) { return v.second == id; });
}

std::vector<std::string> AudioSystem::takeShots() {
    return std::exchange(shots_, {});
}

void AudioSystem::endFrame(World&) {
    if (!mixer_) return;
    mixer_->setMasterVolume(AudioListener::volume());
    // Sources destroyed without their hooks (a world torn down) leave voices behind: silence them.
    std::vector<AudioSource*> owners;
    std::erase_if(voices_, [&](const auto& v) {
        AudioSource* s = v.first.get();
        if (!s) {
            mixer_->stop(v.second);
            return true;
        }
        if (std::find(owners.begin(), owners.end(), s) == owners.end()) owners.push_back(s);
        return false;
    });
    // mirror() runs only after the walk, so a voice it forgets cannot disturb the iteration. Each
    // handle is resolved again just before its call, which skips a source destroyed by an earlier
    // one.
    std::vector<Handle<AudioSource>> live(owners.begin(), owners.end());
    for (auto& h : live)
        if (AudioSource* s = h.get()) s->mirror(*mixer_);
}

void AudioSystem::fillDump(DumpJson& dump, World& world) {
    std::vector<std::string> loops;
    for (AudioSource* s : world.findObjectsOfType<AudioSource>())
        if (s->enabled() && s->loop() && s->isPlayingClip()) loops.push_back(s->name());
    std::sort(loops.begin(), loops.end());
    DumpJson a;
    a["volume"] = AudioListener::volume();
    a["loops"] = loops;
    // Taking empties the log, so each dump lists only the shots since the one before.
    a["shots"] = takeShots();
    a["silent"] = silent_;
    dump["audio"] = a;
}

}  // namespace engine
