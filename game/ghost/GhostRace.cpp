/*
 * Turns the level's start, complete and end events into a recording of the ride, and replays the
 * stored best run through a ghost model in the same count of physics steps. Setup finds the
 * player, loads the stored run and binds the recorder; it must succeed before a start event can
 * turn recording on. From then on each fixed step captures a sample and advances `steps_`, which
 * is both the index of the next sample and the clock for the ghost. A finish adds the last pose
 * and writes the file if the ride was shorter. Late update then places and fades the model.
 */
#include "game/ghost/GhostRace.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/time/Time.h"
#include "game/core/VelkEvents.h"
#include "game/ghost/GhostFiles.h"
#include "game/replays/ReplayHost.h"

namespace game {

namespace {

// The part of a step that has built up since the last one, used as the blend factor between two
// samples: half a step accumulated gives 0.5. The clamp holds it at 1 if more than a whole step is
// waiting.
float sinceLastStep(const engine::Time& t) {
    return std::clamp(static_cast<float>(t.fixedAccumulator / engine::Time::kFixedStep), 0.0f, 1.0f);
}

engine::DumpJson vec(const engine::Vec3& v) {
    return engine::DumpJson::array({v.x, v.y, v.z});
}

}  // namespace

GhostRace* GhostRace::create(engine::World& world) {
    return world.createObject("GhostRace")->addComponent<GhostRace>();
}

void GhostRace::onEnable() {
    Velk::onEnable();
    subscribe(VelkEvents::OnGameStart, &GhostRace::OnGameStart);
    subscribe(VelkEvents::OnGameComplete, &GhostRace::OnGameComplete);
    subscribe(VelkEvents::OnGameEnd, &GhostRace::OnGameEnd);
}

void GhostRace::onStart() {
    setUp();
}

// On the level's first frame, or earlier when a level without the tutorial starts the ride from its own
// first-frame hook.
void GhostRace::setUp() {
    // The flag is set after the player is found, so a call that comes too early changes nothing
    // and the next one tries again.
    if (setUp_) return;
    engine::Object* player = world().findWithTag("Player");
    if (!player) return;
    setUp_ = true;
    player_ = player;
    path_ = GhostFiles::pathFor(world().sceneName, player->name());
    // Without a path `recordRig_` stays empty, and that keeps recording off for the whole level.
    if (path_.empty()) return;
    recording_.level = world().sceneName;
    recording_.rider = player->name();
    recording_.tracks = GhostRig::trackPaths(*player);
    // The recorder is bound to the same list that is stored in the run, so pose i of a capture
    // belongs to track i of the recording.
    recordRig_.emplace(*player, recording_.tracks);
    best_ = GhostFiles::load(path_);
    if (!best_) return;
    // The stored run's own tracks are used here, not the player's current ones, because its
    // samples are indexed in that order.
    model_ = std::make_unique<GhostModel>(world(), *player, best_->tracks);
    // A blend of 1 means sample 0 itself, so the ghost stands at its start until the ride begins.
    model_->pose(*best_, 0, 1);
}

void GhostRace::OnGameStart(const Sender&, const EventArgs&) {
    setUp();
    started_ = true;
    steps_ = 0;
    // A watched replay is a ride already ridden: it must not replace the ghost.
    const ReplayHost* replays = world().service<ReplayHost>();
    // A world with no replay service counts as a normal ride.
    recordingOn_ = recordRig_.has_value() && !(replays && replays->playback().watching);
}

void GhostRace::record() {
    if (!recordingOn_ || !player_) return;
    // A run at the cap still decodes, one past it would be refused. Turning recording off also
    // makes the finish handler return early, so a ride that is too long is dropped, not saved in
    // part.
    if (recording_.sampleCount() >= GhostRun::kMaxSamples) {
        engine::log::warning("the ride is too long to keep as a ghost");
        recordingOn_ = false;
        return;
    }
    std::vector<GhostPose> poses;
    std::vector<bool> shown;
    recordRig_->capture(poses, shown);
    recording_.addSample(poses, shown);
}

// Runs before each step: the pose the previous step left is sample `steps_`.
void GhostRace::onFixedUpdate() {
    // Steps before the start event are not counted, so sample 0 is the pose at the start for both
    // the recording and the ghost.
    if (!started_) return;
    record();
    ++steps_;
}

void GhostRace::OnGameComplete(const Sender&, const EventArgs&) {
    if (!recordingOn_) return;
    record();  // the pose at the finish
    recordingOn_ = false;
    keepIfBest();
}

void GhostRace::OnGameEnd(const Sender&, const EventArgs&) {
    recordingOn_ = false;  // out of respawns: no finish, nothing to keep
}

void GhostRace::keepIfBest() {
    // Samples are one step apart, so fewer samples means a faster ride. A tie keeps the stored
    // ghost.
    if (best_ && best_->sampleCount() <= recording_.sampleCount()) return;
    std::string error;
    if (!GhostFiles::save(recording_, path_, error)) {
        engine::log::error("the ghost of this ride cannot be kept: " + error);
        return;
    }
    // `best_` and the model are left alone, so the ghost on screen remains the one loaded at
    // setup.
    saved_ = true;
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", recording_.duration());
    engine::log::info("ghost saved: " + path_ + " (" + seconds + " s)");
    showRaceButton();
}

void GhostRace::showRaceButton() {
    for (auto& o : world().objects())
        if (!o->isDestroyed() && o->name() == kRaceButton) o->setActive(true);
}

int GhostRace::ghostSample() const {
    if (!best_) return 0;
    // With 100 samples, step 250 still gives sample 99.
    return std::min(steps_, best_->sampleCount() - 1);
}

void GhostRace::onLateUpdate() {
    // A model is made only once `best_` is loaded, so this check also covers the use of `best_`
    // below.
    if (!model_) return;
    const int last = best_->sampleCount() - 1;
    // Drawn between the last two steps' poses, as the player's bike is, so that the two line up.
    if (steps_ > last)
        model_->pose(*best_, last, 1);
    else
        model_->pose(*best_, steps_, sinceLastStep(world().time()));
    float fade = 1;
    if (engine::Object* player = player_.get()) {
        const float d =
            engine::Vec3::distance(model_->position(), engine::RigidBody::drawnPosition(player->transform()));
        // A smooth ramp with no sudden change at either end: at 1.5 m x is 0.5 and the fade 0.5,
        // at 1.05 m x is 0.25 and the fade about 0.16.
        const float x = std::clamp((d - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
        fade = x * x * (3 - 2 * x);
    }
    model_->setFade(fade);
}

void GhostRace::OnButtonClick(const Sender& sender, const EventArgs&) {
    if (sender.text() == kRaceButton) LoadScene(world().sceneName);
}

void GhostRace::fillDump(engine::DumpJson& dump, engine::World& world) {
    GhostRace* race = world.findObjectOfType<GhostRace>();
    if (!race) {
        dump["ghost"] = nullptr;
        return;
    }
    engine::DumpJson g;
    // With no stored ghost the four values are written as null, so the dump has the same keys
    // either way. The position is the sample's own, not the blended one that is drawn.
    if (const GhostRun* run = race->ghost()) {
        const int s = race->ghostSample();
        g["position"] = vec(run->pose(s, 0).position);
        g["time"] = s * engine::Time::kFixedStep;
        g["finish"] = run->duration();
        g["fade"] = race->model_->fade();
    } else {
        g["position"] = nullptr;
        g["time"] = nullptr;
        g["finish"] = nullptr;
        g["fade"] = nullptr;
    }
    g["recording"] = race->recordingOn_;
    g["saved"] = race->saved_;
    dump["ghost"] = std::move(g);
}

VELK_REFLECT(GhostRace, Velk) {}

}  // namespace game
