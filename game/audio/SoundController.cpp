/*
 * Turns sound requests from the event hub into calls on audio sources. Creation prepares two
 * separate sets: a pool for single shots, and loops that are switched on and off through their
 * enabled state. The handlers are subscribed only while the controller is enabled, so a request
 * raised at another time is lost to it. Requests match names by containment, so one request can
 * start or stop several sounds.
 */
#include "game/audio/SoundController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "game/core/VelkEvents.h"

namespace game {

namespace {
// Up to this many configured loops are taken as a placeholder list and gathered from the children instead.
constexpr std::size_t kConfiguredLoopsKept = 4;
// A pool this small is topped up with kPoolTopUp more sources.
constexpr std::size_t kSmallPool = 4;
// An empty pool ends up with 6 sources and one of 4 with 10, while one of 5 stays as it is.
constexpr int kPoolTopUp = 6;

// An empty part is found in any text, so a request with an empty name matches every entry and
// every loop.
bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
}  // namespace

VELK_RECORD(SoundsAndName) {
    t.field("name", &SoundsAndName::name)
        .field("clip", &SoundsAndName::clip)
        .field("volume", &SoundsAndName::volume);
}

// Sources on the controller's own object are left out, because the pool sources that onCreate adds
// sit there and must not be treated as loops.
void SoundController::gatherLoopSources() {
    loopSounds.clear();
    for (engine::AudioSource* s : object()->getComponentsInChildren<engine::AudioSource>())
        if (s->object() != object()) loopSounds.emplace_back(s);
}

void SoundController::onCreate() {
    // A list of three or fewer is replaced entirely, including what the scene configured; four or
    // more are kept.
    if (loopSounds.size() < kConfiguredLoopsKept) gatherLoopSources();
    if (audioSources.size() <= kSmallPool)
        for (int i = 0; i < kPoolTopUp; ++i)
            audioSources.emplace_back(object()->addComponent<engine::AudioSource>());
    // A disabled loop source is a stopped loop sound.
    for (auto& s : loopSounds)
        if (engine::AudioSource* src = s.get()) {
            src->setEnabled(false);
            src->setLoop(true);
        }
}

void SoundController::onEnable() {
    subscriptions_.add(VelkEvents::playSound, this, &SoundController::StartMusic);
    subscriptions_.add(VelkEvents::MuteSound, this, &SoundController::StopMusic);
    subscriptions_.add(VelkEvents::PlaySingleShotSound, this, &SoundController::playSingleShotSoundFromName);
    subscriptions_.add(VelkEvents::PlayLoopSound, this, &SoundController::playLoopSoundFromName);
    subscriptions_.add(VelkEvents::StopLoopSound, this, &SoundController::stopLoopSoundFromName);
    engineSound = _engineSound;
}

void SoundController::onDisable() {
    // Drops all five subscriptions together, so the next activation does not leave each handler
    // registered twice.
    subscriptions_.clear();
}

void SoundController::StartMusic(const Sender&, const EventArgs&) {
    engine::AudioListener::setVolume(1);
}

// Only the listener's volume changes: no source is stopped or disabled, so loops stay marked as on
// while muted.
void SoundController::StopMusic(const Sender&, const EventArgs&) {
    engine::AudioListener::setVolume(0);
}

// Gives the requested name, or null when the sender carries no text. The warning is logged here,
// so callers simply return on null.
const std::string* SoundController::soundName(const Sender& sender, const char* event) {
    const std::string* name = sender.textValue();
    if (!name)
        engine::log::warning(std::string(event) + " was raised without a sound name: " + sender.text());
    return name;
}

void SoundController::playSingleShotSoundFromName(const Sender& sender, const EventArgs&) {
    const std::string* name = soundName(sender, "PlaySingleShotSound");
    if (!name) return;
    // Every entry whose name holds the request plays, not just the first.
    for (const SoundsAndName& entry : SingleShotSounds) {
        // The request has to be part of the entry's name: "Hit" finds an entry "ObstacleHit", but
        // "ObstacleHit" does not find an entry "Hit".
        if (!contains(entry.name, *name)) continue;
        if (!entry.clip) {
            engine::log::warning("Audio clip was not attached to clipNamed : " + *name);
            continue;
        }
        // The request decides this, not the entry: asking for "Coi" would also match an entry
        // "Coin" but play it through the general pool.
        if (contains(*name, "Coin")) {
            // Coins overlap on the last source and never take the rest of the pool.
            engine::AudioSource* coin = audioSources.empty() ? nullptr : audioSources.back().get();
            if (!coin) continue;
            coin->playOneShot(entry.clip, 1);
            coin->setVolume(entry.volume);
        } else {
            PlaySingleSoundFromAuidoSourceList(entry.clip, entry.volume);
        }
    }
}

// Scans the pool from the front for an idle source, so the last one, which coins use, is taken
// only when all before it are busy or gone. An empty pool plays nothing.
void SoundController::PlaySingleSoundFromAuidoSourceList(const std::shared_ptr<engine::AudioClip>& clip,
                                                         float volume) {
    for (auto& s : audioSources) {
        engine::AudioSource* src = s.get();
        if (src && !src->isPlaying()) {
            src->setVolume(volume);
            src->playOneShot(clip, 1);
            return;
        }
    }
    // All busy: cut in on the first source at whatever volume it has.
    if (!audioSources.empty())
        if (engine::AudioSource* first = audioSources.front().get()) first->playOneShot(clip, 1);
}

void SoundController::playLoopSoundFromName(const Sender& sender, const EventArgs&) {
    const std::string* name = soundName(sender, "PlayLoopSound");
    if (!name) return;
    for (auto& s : loopSounds) {
        engine::AudioSource* src = s.get();
        // An enabled loop is already on: it is not restarted.
        if (src && contains(src->object()->name(), *name) && !src->enabled()) {
            // The enabled state doubles as the mark that the loop is on, which the test above
            // relies on.
            src->setEnabled(true);
            src->play();
        }
    }
}

void SoundController::stopLoopSoundFromName(const Sender& sender, const EventArgs&) {
    const std::string* name = soundName(sender, "StopLoopSound");
    if (!name) return;
    for (auto& s : loopSounds) {
        engine::AudioSource* src = s.get();
        if (src && contains(src->object()->name(), *name)) {
            // Both steps belong together: a loop stopped but left enabled would still count as on,
            // and playLoopSoundFromName would pass it over.
            src->stop();
            src->setEnabled(false);
        }
    }
}

void SoundController::SetUpData() {
    object()->setName("SoundController");
    gatherLoopSources();
    // This also reaches sources on the controller's own object, which the gathering skips.
    for (engine::AudioSource* s : object()->getComponentsInChildren<engine::AudioSource>()) s->setLoop(true);
}

VELK_REFLECT(SoundController, engine::Behaviour) {
    t.field("audioSources", &SoundController::audioSources)
        .field("loopSounds", &SoundController::loopSounds)
        .field("SingleShotSounds", &SoundController::SingleShotSounds)
        .field("_engineSound", &SoundController::_engineSound)
        .op("SetUpData", &SoundController::SetUpData);
}

}  // namespace game
