/*
 * Builds clips by two routes: decoded whole into 16-bit samples at the mixer's rate, or left in
 * the file with only its layout noted. The decoded route runs from load() through fromWav(), which
 * resamples when the rates differ, to fromSamples(), which rounds to 16 bits. openStream() takes
 * the other route when the file suits it and otherwise falls back to load(). Both compute the
 * length with the same formula, so positions and durations agree whichever was used.
 */
#include "engine/audio/Clip.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::audio {

// The channel count must not be zero, as it divides here. A streamed clip passes no samples and so
// starts with zero frames, until openStream() sets the real count.
Clip::Clip(std::string name, std::vector<std::int16_t> samples, int channels)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      frames_(samples_.size() / static_cast<std::size_t>(channels)) {}

std::shared_ptr<Clip> Clip::fromSamples(std::string name, const std::vector<float>& samples, int channels) {
    if (channels < 1 || channels > 2) return nullptr;
    // Dividing and multiplying back drops an incomplete last frame: 7 stereo samples keep 6.
    std::vector<std::int16_t> stored(samples.size() / static_cast<std::size_t>(channels) * channels);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The upper bound is one step below 1, since 1.0 would scale to 32768, which does not fit
        // 16 bits. Non-finite values are caught first because clamp lets NaN through.
        const float v = std::isfinite(samples[i]) ? std::clamp(samples[i], -1.0f, 32767.0f / 32768.0f) : 0.0f;
        stored[i] = static_cast<std::int16_t>(std::lround(v * 32768.0f));
    }
    return std::shared_ptr<Clip>(new Clip(std::move(name), std::move(stored), channels));
}

std::shared_ptr<Clip> Clip::fromWav(std::string name, const WavData& wav) {
    if (wav.sampleRate == kMixRate || wav.frames() == 0)
        return fromSamples(std::move(name), wav.samples, wav.channels);
    const std::size_t in = wav.frames();
    const int ch = wav.channels;
    // same duration at the new rate; loops made of whole 1/300 s stay exact between 44100 and 48000
    const auto out =
        static_cast<std::size_t>(std::llround(static_cast<double>(in) * kMixRate / wav.sampleRate));
    std::vector<float> samples(out * ch);
    // File frames per output frame. At 44100 Hz this is 0.91875, so output frame 100 sits at
    // 91.875: frame 91 leaning 0.875 of the way to 92.
    const double step = static_cast<double>(wav.sampleRate) / kMixRate;
    for (std::size_t f = 0; f < out; ++f) {
        const double pos = static_cast<double>(f) * step;
        const auto i = static_cast<std::size_t>(pos);
        const auto frac = static_cast<float>(pos - static_cast<double>(i));
        // the last frame leans towards the first, which is right for a loop and silent enough for a one-shot
        const std::size_t j = i + 1 < in ? i + 1 : 0;
        for (int c = 0; c < ch; ++c) {
            const float a = wav.samples[std::min(i, in - 1) * ch + c];
            const float b = wav.samples[j * ch + c];
            samples[f * ch + c] = a + (b - a) * frac;
        }
    }
    return fromSamples(std::move(name), samples, ch);
}

std::shared_ptr<Clip> Clip::openStream(const std::filesystem::path& path, std::string* error) {
    WavLayout layout;
    if (!readWavLayout(path, layout, error)) return nullptr;
    // ClipReader reads samples as raw 16-bit integers, so other formats must be decoded whole.
    if (layout.bits != 16 || layout.isFloat || layout.frames() == 0) return load(path, error);
    std::shared_ptr<Clip> clip(new Clip(path.stem().string(), {}, layout.channels));
    clip->streamed_ = true;
    clip->streamPath_ = path;
    clip->dataOffset_ = layout.dataOffset;
    clip->sourceFrames_ = layout.frames();
    clip->sourceRate_ = layout.sampleRate;
    // as many frames as the decoded clip would hold
    clip->frames_ = layout.sampleRate == kMixRate
                        ? layout.frames()
                        : static_cast<std::size_t>(std::llround(static_cast<double>(layout.frames()) *
                                                                kMixRate / layout.sampleRate));
    return clip;
}

std::shared_ptr<Clip> Clip::load(const std::filesystem::path& path, std::string* error) {
    WavData wav;
    if (!readWav(path, wav, error)) return nullptr;
    return fromWav(path.stem().string(), wav);
}

}  // namespace engine::audio
