/*
 * Sums the active voices into stereo, with control calls on one side and the thread that pulls
 * samples on the other, meeting at one mutex. Control calls find a voice by id and change its
 * state or settings; mixVoice() later turns those into gain ramps and movement through the clip. A
 * voice goes from Free to Playing to Finished, by way of Stopping when stopped early, and only
 * reapLocked(), run from play() and stopAll(), makes it Free again. The limiter then works on the
 * finished sum, outside the lock.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::audio {
namespace {

// There is no upper bound: loud sums are left to the limiter.
float sanitizeVolume(float v) {
    return std::isfinite(v) && v > 0.0f ? v : 0.0f;
}
// Pitch 0 is allowed and holds the voice in place, so it never reaches its end and keeps its slot
// until stopped.
float sanitizePitch(float p) {
    return std::isfinite(p) ? std::clamp(p, 0.0f, 16.0f) : 1.0f;
}

}  // namespace

Mixer::Mixer() = default;

Mixer::~Mixer() {
    closeDevice();
}

// The low 32 bits of an id hold the slot plus one, the high 32 its generation: the first play in
// slot 0 gives 0x100000001. Only a Playing voice matches, so one that is fading out can no longer
// be changed. The caller holds the mutex.
Mixer::Voice* Mixer::find(VoiceId id) {
    const std::uint64_t index = (id & 0xffffffffu) - 1;
    if (id == 0 || index >= voices_.size()) return nullptr;
    Voice& v = voices_[index];
    return v.state == State::Playing && v.generation == static_cast<std::uint32_t>(id >> 32) ? &v : nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    return const_cast<Mixer*>(this)->find(id);
}

// The caller holds the mutex. Clips and readers are moved out rather than destroyed here, so
// freeing memory and closing files does not keep the mixing thread waiting.
void Mixer::reapLocked(Released& released) {
    for (Voice& v : voices_) {
        if (v.state != State::Finished) continue;
        released.clips.push_back(std::move(v.clip));
        released.readers.push_back(std::move(v.reader));
        v.source = nullptr;
        v.state = State::Free;
    }
}

VoiceId Mixer::play(std::shared_ptr<const Clip> clip, float volume, float pitch, bool loop,
                    double fromFrame) {
    if (!clip || clip->frames() == 0) return 0;
    // Opened before the lock is taken, because it touches the file and allocates.
    std::unique_ptr<ClipReader> reader;
    if (clip->streamed() && !(reader = ClipReader::open(clip))) return 0;
    // Must be declared before the lock: locals are destroyed in reverse order, so the mutex is
    // released first.
    Released released;  // freed after the lock is dropped
    std::lock_guard lock(mutex_);
    reapLocked(released);
    for (std::size_t i = 0; i < voices_.size(); ++i) {
        Voice& v = voices_[i];
        if (v.state != State::Free) continue;
        v.clip = std::move(clip);
        v.source = v.clip.get();
        v.reader = std::move(reader);
        ++v.generation;
        v.state = State::Playing;
        v.loop = loop;
        v.volume = sanitizeVolume(volume);
        v.pitch = sanitizePitch(pitch);
        const auto frames = static_cast<double>(v.source->frames());
        // Kept at or below the last frame, as mixVoice() reads the frame at this position before
        // it checks for the end.
        v.position = std::isfinite(fromFrame) ? std::clamp(fromFrame, 0.0, frames - 1) : 0.0;
        // a clip started from its own first sample has no click to ramp away; one joined mid-way has
        v.gain = v.rampTarget = v.position > 0 ? 0.0f : v.volume * master_;
        // No ramp is pending yet. For a voice joined mid-way, the first mixVoice() finds its
        // target differing from the zero rampTarget and starts the fade-in.
        v.rampLeft = 0;
        return static_cast<VoiceId>(v.generation) << 32 | (i + 1);
    }
    return 0;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) {
        v->state = State::Stopping;  // fades out over the ramp, then frees itself
        ++v->generation;
    }
}

void Mixer::stopAll() {
    Released released;
    std::lock_guard lock(mutex_);
    reapLocked(released);
    for (Voice& v : voices_) {
        if (v.state != State::Playing) continue;
        v.state = State::Stopping;
        ++v.generation;
    }
}

void Mixer::setVolume(VoiceId id, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->volume = sanitizeVolume(volume);
}

void Mixer::setPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->pitch = sanitizePitch(pitch);
}

void Mixer::setLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(id)) v->loop = loop;
}

bool Mixer::isPlaying(VoiceId id) const {
    std::lock_guard lock(mutex_);
    return find(id) != nullptr;
}

int Mixer::playingCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.state == State::Playing; }));
}

void Mixer::setMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    master_ = sanitizeVolume(volume);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::mixVoice(Voice& v, float* out, int frames) {
    const Clip& clip = *v.source;
    const std::int16_t* data = clip.data();
    const std::size_t n = clip.frames();
    const int ch = clip.channels();
    const float target = v.state == State::Stopping ? 0.0f : v.volume * master_;
    // A new target ramps from the gain reached so far, so a change in the middle of a ramp does
    // not jump. Going from 0.6 to 0 takes 240 steps of -0.0025.
    if (target != v.rampTarget) {
        v.rampTarget = target;
        v.rampLeft = kRampFrames;
        v.rampStep = (target - v.gain) / kRampFrames;
    }
    const auto length = static_cast<double>(n);
    double pos = v.position;
    for (int f = 0; f < frames; ++f) {
        // The last step sets the target exactly instead of adding, so rounding cannot leave a
        // stopped voice just off zero, which the test at the end of this method relies on.
        if (v.rampLeft > 0 && --v.rampLeft == 0) {
            v.gain = v.rampTarget;
        } else if (v.rampLeft > 0) {
            v.gain += v.rampStep;
        }
        const auto i = static_cast<std::size_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(i));
        const std::size_t j =
            i + 1 < n ? i + 1 : (v.loop ? 0 : n);  // n: past the end of a one-shot is silence
        const std::int16_t* a = data ? data + i * ch : v.reader->at(i);
        // Copied out before the second at() below, which may refill the reader's block and
        // overwrite what a points to. For a mono clip ch - 1 is 0, so both sides get the same
        // sample.
        const float l0 = a[0], r0 = a[ch - 1];
        float l1 = 0.0f, r1 = 0.0f;
        if (j < n) {
            const std::int16_t* b = data ? data + j * ch : v.reader->at(j);
            l1 = b[0];
            r1 = b[ch - 1];
        }
        const float g = v.gain * Clip::kScale;
        out[2 * f] += (l0 + (l1 - l0) * frac) * g;
        out[2 * f + 1] += (r0 + (r1 - r0) * frac) * g;
        pos += v.pitch;
        if (pos >= length) {
            if (!v.loop) {
                v.state = State::Finished;
                break;
            }
            // At high pitch one step can pass a short loop more than once, so a single subtraction
            // would not do: in a 10-frame clip, 9.5 + 16 = 25.5 wraps to 5.5.
            pos = std::fmod(pos, length);
        }
    }
    v.position = pos;
    // A voice already at zero gain when stopped has no ramp to run and finishes within this
    // buffer.
    if (v.state == State::Stopping && v.rampLeft == 0 && v.gain == 0.0f) v.state = State::Finished;
}

void Mixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * kMixChannels, 0.0f);
    {
        std::lock_guard lock(mutex_);
        for (Voice& v : voices_)
            if (v.state == State::Playing || v.state == State::Stopping) mixVoice(v, out, frames);
    }
    // Needs no lock, as limiterGain_ belongs to the mixing side, but this means that two threads
    // must not call mix() at once.
    limit(out, frames);
    framesMixed_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

void Mixer::limit(float* out, int frames) {
    // Peaks are caught at once and the gain comes back slowly, so a crash over the engine and a jingle
    // bend smoothly below full scale instead of clipping; a mix below the ceiling passes unchanged.
    constexpr float kRelease = 1.0f / (0.08f * kMixRate);  // back to full gain over about 80 ms
    for (int f = 0; f < frames; ++f) {
        float* frame = out + static_cast<std::size_t>(f) * kMixChannels;
        const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
        limiterGain_ = std::min(1.0f, limiterGain_ + kRelease);
        // A peak of 1.8 at full gain sets the gain to 0.5, which then recovers by 1/3840 a frame,
        // reaching 1 after 1920 frames or 40 ms. Both channels share the gain, so the stereo
        // balance holds.
        if (peak * limiterGain_ > kLimiterCeiling) limiterGain_ = kLimiterCeiling / peak;
        for (int c = 0; c < kMixChannels; ++c) {
            const float v = frame[c] * limiterGain_;
            // An infinite sample drives the gain to 0 and multiplies to NaN, which becomes silence
            // here instead of reaching the output.
            frame[c] = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
    }
}

// Goes through mix(), so ramps, loop ends and framesMixed() move as they would with a device. 1200
// frames run as 512, 512 and 176.
void Mixer::advance(int frames) {
    float scratch[512 * kMixChannels];
    while (frames > 0) {
        const int n = std::min(frames, 512);
        mix(scratch, n);
        frames -= n;
    }
}

}  // namespace engine::audio
