#pragma once
// Software mixer: voices play clips at a volume and pitch, looping or once, summed into stereo float at
// kMixRate. mix() pulls samples (tests, the null backend); openDevice() lets the SDL audio thread pull them.
// Every call is safe against the audio thread: one short lock, and the audio thread never allocates or
// frees (a finished voice keeps its clip until the next play() releases it on the caller's thread).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/Clip.h"
#include "engine/audio/ClipReader.h"
#include "engine/audio/MixFormat.h"

namespace engine::audio {

// 0 is no voice; a stopped or finished voice's id goes stale and never names a later voice.
using VoiceId = std::uint64_t;

class Mixer {
  public:
    static constexpr int kMaxVoices = 64;
    // Volume changes, stops and mutes ramp over this many frames (5 ms) instead of clicking.
    static constexpr int kRampFrames = 240;
    // The master mix never goes past this: a limiter bends louder sums under it.
    static constexpr float kLimiterCeiling = 0.9f;

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Returns 0 when the clip is empty or all voices are busy. `fromFrame` starts it that far in (a sound
    // heard again mid-way), fading in over the ramp.
    VoiceId play(std::shared_ptr<const Clip> clip, float volume = 1.0f, float pitch = 1.0f, bool loop = false,
                 double fromFrame = 0);
    void stop(VoiceId id);
    void stopAll();
    void setVolume(VoiceId id, float volume);  // 0 and up
    void setPitch(VoiceId id, float pitch);    // playback speed, 0 … 16; 2 is an octave up
    // Turning the loop off lets the voice finish its current pass.
    void setLoop(VoiceId id, bool loop);
    bool isPlaying(VoiceId id) const;
    int playingCount() const;

    // The listener volume, applied over every voice; 0 silences everything.
    void setMasterVolume(float volume);
    float masterVolume() const;

    // Fills `frames` interleaved stereo frames.
    void mix(float* out, int frames);
    // Mixes and discards: lets voices run their course with no device.
    void advance(int frames);
    std::uint64_t framesMixed() const { return framesMixed_.load(std::memory_order_relaxed); }

    // Opens the default SDL audio device, falling back to SDL's dummy driver (silent, with one
    // warning) when there is no sound card. False with `error` only if even that fails.
    bool openDevice(std::string* error);
    // openDevice on a thread of its own, so a launch need not wait for the sound system (a missing card
    // costs a tenth of a second before the fallback). Voices started meanwhile sound once it is open; a
    // failure is logged. Opening again and closing wait for it to finish.
    void openDeviceInBackground();
    // Waits for a background opening; its result, as openDevice's.
    bool waitForDevice(std::string* error);
    void closeDevice();
    bool deviceOpen() const { return device_.load(std::memory_order_acquire) != 0; }
    // The SDL_AudioDeviceID, 0 without a device. SDL_LockAudioDevice on it holds the callback off, so
    // several changes land between the same two buffers.
    std::uint32_t deviceId() const { return device_.load(std::memory_order_acquire); }
    // The SDL audio driver in use ("alsa", "pulseaudio", "dummy", "disk"), empty without a device.
    std::string driverName() const;

  private:
    enum class State : std::uint8_t { Free, Playing, Stopping, Finished };

    struct Voice {
        std::shared_ptr<const Clip> clip;    // owned here, only ever released outside the audio thread
        const Clip* source = nullptr;        // what the audio thread reads
        std::unique_ptr<ClipReader> reader;  // a streamed clip's; made and freed outside the audio thread
        std::uint32_t generation = 0;
        State state = State::Free;
        bool loop = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        double position = 0.0;  // in frames of the clip
        float gain = 0.0f;      // applied gain, ramping towards volume × master
        float rampTarget = 0.0f;
        float rampStep = 0.0f;
        int rampLeft = 0;
    };

    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;
    void mixVoice(Voice& v, float* out, int frames);
    void limit(float* out, int frames);  // the master limiter, on the mixing thread
    // What finished voices held, to be let go once the lock is dropped.
    struct Released {
        std::vector<std::shared_ptr<const Clip>> clips;
        std::vector<std::unique_ptr<ClipReader>> readers;
    };
    void reapLocked(Released& released);
    static void audioCallback(void* user, std::uint8_t* stream, int bytes);
    bool openWithCurrentDriver();
    bool openWithFallback(std::string* error);

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_;
    float master_ = 1.0f;
    float limiterGain_ = 1.0f;  // touched only by mix()
    std::atomic<std::uint64_t> framesMixed_{0};

    std::atomic<std::uint32_t> device_{0};
    std::thread opener_;
    std::string openError_;       // written by the opener before it ends, read after the join
    bool ownsSubsystem_ = false;  // we called SDL_InitSubSystem(SDL_INIT_AUDIO)
    bool ownsDriver_ = false;     // we brought up the dummy driver ourselves after the subsystem failed
};

}  // namespace engine::audio
