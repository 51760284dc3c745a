/*
 * Finds, loads and caches sounds, with one mutex guarding both the cache and the search paths.
 * find() copies the folder list, takes the first folder holding the file, and asks the cache
 * before calling load(). The cache holds shared pointers and drops none, so a clip found once
 * stays in memory. load() and silent() bypass the cache and make a new clip on each call.
 */
#include "engine/audio/AudioClip.h"

#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {

namespace {

struct ClipStore {
    std::mutex mutex;
    std::vector<std::filesystem::path> searchPaths;
    std::map<std::filesystem::path, std::shared_ptr<AudioClip>> byFile;
};

// A local static is built on first use, and the language makes that safe between threads.
ClipStore& store() {
    static ClipStore s;
    return s;
}

}  // namespace

// length_ must stay declared before samples_ in the class: members initialise in declaration
// order, and the length is read before the pointer is moved away.
AudioClip::AudioClip(std::string name, std::shared_ptr<const audio::Clip> samples)
    : name_(std::move(name)), length_(samples ? samples->lengthSeconds() : 0), samples_(std::move(samples)) {
    assetName = name_;
}

// Negative or NaN seconds fail the comparison and give length 0.
std::shared_ptr<AudioClip> AudioClip::silent(std::string name, double seconds) {
    auto c = std::make_shared<AudioClip>(std::move(name), nullptr);
    c->length_ = seconds > 0 ? seconds : 0;
    return c;
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& wavFile, std::string* error) {
    std::string why;
    // Long sounds (music) play from their files; short ones are decoded, as a voice may start them often
    // and at any pitch.
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(wavFile, ec);
    // A failed size query returns a huge number, so ec is tested first; the decoder then reports
    // why the file cannot be read. A file of exactly 524288 bytes is still decoded.
    auto samples = !ec && bytes > kStreamAbove ? audio::Clip::openStream(wavFile, &why)
                                               : audio::Clip::load(wavFile, &why);
    if (!samples) {
        if (error) *error = "cannot read the sound " + wavFile.string() + ": " + why;
        return nullptr;
    }
    return std::make_shared<AudioClip>(wavFile.stem().string(), std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::find(const std::string& name, const std::filesystem::path& contentDir,
                                           std::string* error) {
    std::vector<std::filesystem::path> dirs;
    if (!contentDir.empty()) dirs.push_back(contentDir / "sounds");
    for (auto& d : searchPaths()) dirs.push_back(d);
    const std::string file = name + ".wav";
    for (auto& dir : dirs) {
        std::error_code ec;
        // The canonical path is the cache key, so different spellings of one folder share a clip.
        const auto path = std::filesystem::weakly_canonical(dir / file, ec);
        if (ec || !std::filesystem::is_regular_file(path, ec)) continue;
        {
            std::lock_guard lock(store().mutex);
            if (auto it = store().byFile.find(path); it != store().byFile.end()) return it->second;
        }
        // Decoded outside the lock; two threads racing for one file both decode, and the first one stored
        // wins.
        auto clip = load(path, error);
        // A file that exists but cannot be read ends the search; later folders are not tried.
        if (!clip) return nullptr;
        // Named before it enters the cache, while no other thread can see it. load() used the bare
        // file stem, which loses any folder part of the name.
        clip->name_ = name;
        clip->assetName = name;
        std::lock_guard lock(store().mutex);
        return store().byFile.emplace(path, std::move(clip)).first->second;
    }
    if (error) {
        std::string where;
        for (auto& d : dirs) where += (where.empty() ? "" : ", ") + d.string();
        *error = "no sound " + file + (where.empty() ? " (no sound folders set)" : " in " + where);
    }
    return nullptr;
}

void AudioClip::setSearchPaths(std::vector<std::filesystem::path> dirs) {
    std::lock_guard lock(store().mutex);
    store().searchPaths = std::move(dirs);
}

// Returns a copy, so callers can loop without the lock. The mutex is not recursive: do not call
// this while holding it.
std::vector<std::filesystem::path> AudioClip::searchPaths() {
    std::lock_guard lock(store().mutex);
    return store().searchPaths;
}

}  // namespace engine
