#include "app/ReplayDirector.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "app/FrameClock.h"
#include "app/Systems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/Template.h"
#include "game/Game.h"
#include "game/ads/AdsManager.h"
#include "game/controls/INGameUI.h"
#include "game/ghost/GhostFiles.h"
#include "game/replays/ReplayControls.h"
#include "game/replays/ReplayStore.h"
#include "game/ride/GameController.h"

namespace velk {

namespace {

// Ten significant digits rather than the stream's default six, which would turn 123.45678 into
// 123.457.
std::string number(double v) {
    std::ostringstream s;
    s << std::setprecision(10) << v;
    return s.str();
}

// A note's value as one line of words.
std::string oneLine(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    // A rider that was not found at the finish is saved as "-", so the note never has an empty
    // value.
    return s.empty() ? "-" : s;
}

}  // namespace

std::vector<AutomationScript::Pref> savedValuesForScript() {
    std::vector<AutomationScript::Pref> out;
    for (const auto& e : engine::prefs().entries()) {
        // The text is filled in only for entries that are not integers, so a reader must look at
        // isInt before using either value.
        AutomationScript::Pref p{e.key, e.isInt, e.intValue, e.isInt ? std::string() : e.text};
        if (!p.writable()) {
            engine::log::warning("recording: the saved value '" + e.key +
                                 "' cannot go in a script; left out");
            continue;
        }
        out.push_back(std::move(p));
    }
    return out;
}

// One replay being watched. The script, clock, names and start values are set once by
// startPlayback and used again by each restart; frame, next, stepAtStart and halfFrameDue are the
// position, which restart winds back. Speed and pause are left alone there, so a step back keeps
// the chosen speed.
struct ReplayDirector::Playback {
    std::string path;
    AutomationScript script;
    // Empty only until the script's rate and lengths are known. It is filled before playback_
    // takes the object, so the other methods use it without a check.
    std::optional<FrameClock> clock;
    std::string level, rider;
    double startAccumulator = 0;
    float startTimeScale = 1;
    // Where playback stops. The frame count below is the number of frames already run, so it is
    // also the index of the next one.
    long long lastFrame = 0;
    long long frame = 0;
    // Index of the first command not yet passed; it only moves forward between restarts.
    size_t next = 0;
    long long stepAtStart = 0;
    game::ReplaySpeed speed = game::ReplaySpeed::Normal;
    bool paused = false;
    bool halfFrameDue = false;  // half speed runs a replay frame every other shown frame
};

// The rate is held to at least 1 because saveReplay divides by it.
ReplayDirector::ReplayDirector(engine::Engine& engine, Systems& systems, std::filesystem::path saveDir,
                               int fps)
    : engine_(engine), systems_(systems), saveDir_(std::move(saveDir)), fps_(std::max(1, fps)) {
    // The world is given a plain pointer to this object, so the destructor has to withdraw it.
    engine_.world().setService<game::ReplayHost>(this);
    // The first scene loads before any frame: the ride starts from the state as it is now.
    snapshotBeforeLoad();
}

ReplayDirector::~ReplayDirector() {
    // Set only while a replay is watched: a run that ends in the middle of one gets the player's
    // own store back here.
    if (playerPrefs_) engine::setPrefs(std::move(playerPrefs_));
    // If another host has been registered since, it stays.
    if (engine_.world().service<game::ReplayHost>() == this)
        engine_.world().setService<game::ReplayHost>(nullptr);
}

// Takes the state that a ride's script will start from. It must be read before the scene loads,
// since loading may already draw random numbers or change saved values; switchScene copies it into
// the ride afterwards.
void ReplayDirector::snapshotBeforeLoad() {
    engine::World& w = engine_.world();
    randomBefore_ = engine::random().state();
    prefsBefore_ = savedValuesForScript();
    accumulatorBefore_ = w.time().fixedAccumulator;
    timeScaleBefore_ = w.time().timeScale;
}

// ---- recording ----

void ReplayDirector::sampleInput(engine::World&) {
    // Each call replaces the one before, so what is left is from the last frame before activation.
    // While watching, the store in use is the replay's, and nothing is taken from it.
    if (!watching() && systems_.scenes().isLoading()) snapshotBeforeLoad();
}

// Acts only when the count of activations has changed. Loading the same level again therefore
// begins a new ride, which comparing scene names would miss.
void ReplayDirector::switchScene(engine::World& w) {
    const long long seen = systems_.scenes().activations();
    if (seen == activations_) return;
    activations_ = seen;
    // A scene without a GameController, such as a menu, is not a ride and turns recording off.
    recording_ = !watching() && w.findObjectOfType<game::GameController>() != nullptr;
    // A finished ride can be saved only until the next scene activates: without a finished frame,
    // saveReplay refuses.
    finishedFrame_.reset();
    secondsAfterFinish_ = 0;
    commandFrames_.clear();
    rideFrames_.clear();
    if (!recording_) return;
    ride_ = {};
    ride_.seed = randomBefore_;
    ride_.fps = fps_;
    ride_.scene = w.sceneName;
    ride_.prefs = prefsBefore_;
    // Both numbers share one note, for example "0.013 1", and startPlayback reads them back in
    // this order.
    ride_.notes = {{"start", number(accumulatorBefore_) + " " + number(timeScaleBefore_)}};
    // Keys held through the load count from the ride's first frame.
    if (auto* input = w.service<engine::Input>())
        for (size_t k = 1; k < engine::kKeyCount; ++k)
            if (input->getKey(static_cast<engine::Key>(k))) {
                ScriptCommand c{};
                c.kind = ScriptCommand::KeyDown;
                c.arg = engine::keyName(static_cast<engine::Key>(k));
                ride_.commands.push_back(c);
                // Grows in step with the ride's commands, because saveReplay pairs the two lists
                // by index.
                commandFrames_.push_back(0);
            }
}

void ReplayDirector::recordInput(const ScriptCommand& c) {
    // The finish closes the list of commands, so presses made on the score card in later frames
    // never enter the replay.
    if (!recording_ || watching() || finishedFrame_ || !Systems::isInput(c.kind)) return;
    ScriptCommand r = c;
    // The number belongs to the script the command was read from, not to the one being recorded.
    r.line = 0;
    ride_.commands.push_back(r);
    // Applied before the ride's next frame: the replay applies it before the same frame.
    commandFrames_.push_back(static_cast<long long>(rideFrames_.size()));
}

// Called after the engine's frame, so the frame in which switchScene emptied the list becomes
// frame 0 of the ride.
void ReplayDirector::recordFrame(double realDt) {
    if (!recording_ || watching()) return;
    // The ride's frames up to the end of the tail a saved replay keeps, and no further.
    if (finishedFrame_ && (secondsAfterFinish_ += realDt) > kTailAfterFinish + 1) return;
    // The extra second lets the quit, placed 3 s after the finish, fall within the recorded
    // lengths. With frames of 0.5 s, eight are kept counting the one that finished, and the ninth
    // is refused.
    rideFrames_.push_back(realDt);
}

void ReplayDirector::levelFinished() {
    // Only the first finish of a ride counts; a later call must not move the end.
    if (!recording_ || finishedFrame_) return;
    // The frame running now: the finish happens within it.
    finishedFrame_ = static_cast<long long>(rideFrames_.size());
    engine::Object* player = engine_.world().findWithTag("Player");
    // The name is taken now, so saving does not need the player object to be there still.
    rider_ = player ? player->name() : "";
}

bool ReplayDirector::saveReplay(std::string& savedAs, std::string& error) {
    if (!recording_ || !finishedFrame_) {
        error = "no finished ride to save";
        return false;
    }
    // Works on a copy: the ride itself gets no times or quit, so it can be saved a second time
    // from the same data.
    AutomationScript out = ride_;
    // The lengths of the frames up to the last that did not last 1/fps: the replay runs the rest at 1/fps.
    const double step = 1.0 / fps_;
    // At 60 fps, lengths of 1/60, 0.02, 1/60 and 1/60 leave this at 2, and two lengths are
    // written; an even ride leaves it at 0 and writes none. The exact comparison works because a
    // steady run passes the very same 1.0 / fps.
    size_t uneven = 0;
    for (size_t i = 0; i < rideFrames_.size(); ++i)
        if (rideFrames_[i] != step) uneven = i + 1;
    // Lengths become whole microseconds, 1/60 s being 16667, and never 0.
    for (size_t i = 0; i < uneven; ++i)
        out.frameMicros.push_back(std::max<std::int64_t>(1, std::llround(rideFrames_[i] * 1e6)));
    // Built from the rounded lengths, not the measured ones, because playback will have only the
    // rounded ones. Command times then fall on the frame starts that playback works out.
    const FrameClock clock(fps_, out.frameMicros);
    // After frames of 20000 and 16667 microseconds, a command that came before frame 2 gets the
    // time 0.036667.
    for (size_t i = 0; i < out.commands.size(); ++i) out.commands[i].time = clock.start(commandFrames_[i]);
    const std::time_t now = std::time(nullptr);
    // Put ahead of the "start" note already there. The race time is read at the moment of saving.
    out.notes.insert(out.notes.begin(), {{"level", oneLine(*ride_.scene)},
                                         {"rider", oneLine(rider_)},
                                         {"time", number(game::INGameUI::currentRaceTime)},
                                         {"date", game::ReplayStore::dateText(now)}});
    // This command sets the replay's length, as startPlayback ends at the latest command time: a
    // finish at 41.5 s gives a quit at 44.5 s. It goes last, since no recorded input is later than
    // the finish.
    ScriptCommand quit{};
    quit.kind = ScriptCommand::Quit;
    quit.time = clock.start(*finishedFrame_) + kTailAfterFinish;
    out.commands.push_back(quit);
    std::filesystem::path written = game::ReplayStore::writeNew(
        game::ReplayStore::folder(saveDir_), game::ReplayStore::fileName(*ride_.scene, rider_, now),
        out.write(), error);
    if (written.empty()) return false;
    savedAs = written.string();
    return true;
}

std::vector<game::ReplayInfo> ReplayDirector::listReplays() {
    std::vector<game::ReplayInfo> out;
    for (const auto& file : game::ReplayStore::files(game::ReplayStore::folder(saveDir_))) {
        game::ReplayInfo info;
        info.path = file.string();
        info.fileName = file.filename().string();
        AutomationScript s;
        std::string error;
        // The head holds the notes and the scene; a ride's many lines are read only when it is played.
        const bool parsed = AutomationScript::loadHead(info.path, s, error);
        if (!parsed || !s.scene || !systems_.scenes().hasScene(*s.scene)) {
            info.damaged = true;
            info.problem = !parsed   ? error
                           : s.scene ? "the build has no scene '" + *s.scene + "'"
                                     : "it names no scene";
            engine::log::warning("replays: '" + info.path + "' is damaged and cannot be played (" +
                                 info.problem + ")");
            out.push_back(std::move(info));
            continue;
        }
        info.level = s.note("level") ? *s.note("level") : *s.scene;
        if (const std::string* r = s.note("rider")) info.rider = *r;
        if (const std::string* d = s.note("date")) info.date = *d;
        if (const std::string* t = s.note("time")) {
            char* end = nullptr;
            double v = std::strtod(t->c_str(), &end);
            if (end && *end == '\0' && std::isfinite(v)) info.time = v;
        }
        out.push_back(std::move(info));
    }
    return out;
}

// ---- playback ----

void ReplayDirector::play(const std::string& path) {
    // Only noted, and acted on at the start of the next frame(), because starting a replay clears
    // the scene the caller may be running in. A second request before then replaces the first.
    playRequest_ = path;
}

game::PlaybackState ReplayDirector::playback() const {
    game::PlaybackState s;
    if (!playback_) return s;
    const Playback& p = *playback_;
    s.watching = true;
    s.paused = p.paused;
    s.speed = p.speed;
    s.frame = p.frame;
    s.time = p.clock->start(p.frame);
    s.duration = p.clock->start(p.lastFrame);
    s.step = stepIndex();
    s.level = p.level;
    s.rider = p.rider;
    return s;
}

long long ReplayDirector::stepIndex() const {
    return playback_ ? engine_.world().time().fixedStepCount - playback_->stepAtStart : 0;
}

void ReplayDirector::startPlayback(const std::string& path) {
    // Loaded into an object of its own, so a file that cannot be read leaves the current ride or
    // replay as it was.
    auto p = std::make_unique<Playback>();
    std::string error;
    if (!AutomationScript::load(path, p->script, error) || !p->script.scene) {
        engine::log::error("replays: cannot play '" + path +
                           "': " + (error.empty() ? "it names no scene" : error));
        return;
    }
    p->path = path;
    if (!p->script.fps) p->script.fps = 60;
    p->level = p->script.note("level") ? *p->script.note("level") : *p->script.scene;
    if (const std::string* r = p->script.note("rider")) p->rider = *r;
    if (const std::string* start = p->script.note("start")) {
        std::istringstream in(*start);
        in >> p->startAccumulator >> p->startTimeScale;
        // The two values stand or fall together: a note holding only one number fails the read,
        // and both go back to their defaults.
        if (!in || !std::isfinite(p->startAccumulator) || !std::isfinite(p->startTimeScale)) {
            p->startAccumulator = 0;
            p->startTimeScale = 1;
        }
    }
    p->clock.emplace(*p->script.fps, p->script.frameMicros);
    double end = 0;
    for (const auto& c : p->script.commands) end = std::max(end, c.time);
    p->lastFrame = p->clock->frameAt(end);
    // Must be read before playback_ is replaced. When one replay follows another directly, the
    // store in use is the earlier replay's, and exchanging again would lose the player's.
    const bool first = !playback_;
    playback_ = std::move(p);
    // The player's store waits aside, untouched, while the replay plays on stores of its own.
    if (first) {
        playerPrefs_ = engine::exchangePrefs(engine::Prefs::inMemory());
        playerGhostFolder_ = game::GhostFiles::folder();
        playerAds_ = game::AdsManager::instacne;
    }
    recording_ = false;
    hearPlayback();
    // On failure restart has already ended playback and gone to the menu.
    if (!restart()) return;
    engine::log::info("replays: playing '" + path + "'");
}

void ReplayDirector::stopPlayback() {
    if (!playback_) return;
    engine::World& w = engine_.world();
    // The scene goes while the replay's store is still in place, so anything its objects save on
    // the way out does not reach the player's.
    w.clearScene();
    game::resetStatics();
    // From here any reference to the Playback is dead, so callers must not touch theirs after this
    // method.
    playback_.reset();
    // A replay left paused leaves no silence behind: the menu is heard from its first sound.
    hearPlayback();
    engine::setPrefs(playerPrefs_ ? std::move(playerPrefs_) : engine::Prefs::inMemory());
    // The advert manager outlives scenes and is made once, by the splash: without this the rest of the run
    // would show no adverts, and keep no ghosts.
    game::GhostFiles::setFolder(playerGhostFolder_);
    game::AdsManager::instacne = playerAds_;
    if (auto* input = w.service<engine::Input>()) input->reset();
    w.time().timeScale = 1;
    engine_.setDrawing(true);
    auto& scenes = systems_.scenes();
    // A build without a MainMenu goes to its first scene, which needs the list not to be empty.
    const std::string menu = scenes.buildIndexOf("MainMenu") >= 0 ? "MainMenu" : scenes.buildScenes().front();
    if (!scenes.loadSceneNow(menu)) engine::log::error("replays: cannot go back to '" + menu + "'");
}

bool ReplayDirector::restart() {
    Playback& p = *playback_;
    engine::World& w = engine_.world();
    // Every pass starts from the same state, so a moment re-simulated is the moment first seen.
    w.clearScene();
    game::resetStatics();
    // A new store for every pass: what the level saved during the last one must not be seen by the
    // next.
    engine::setPrefs(engine::Prefs::inMemory());
    for (const auto& pref : p.script.prefs) {
        if (pref.isInt)
            engine::prefs().setInt(pref.key, pref.intValue);
        else
            engine::prefs().setString(pref.key, pref.text);
    }
    // Set after the old scene is gone and before the new one loads, so the level's own start draws
    // the recorded numbers.
    engine::random().setState(p.script.seed.value_or(0));
    if (auto* input = w.service<engine::Input>()) input->reset();
    w.time().fixedAccumulator = p.startAccumulator;
    w.time().timeScale = p.startTimeScale;
    auto& scenes = systems_.scenes();
    if (!scenes.loadSceneNow(*p.script.scene)) {
        engine::log::error("replays: cannot play '" + p.path + "': " + scenes.lastError());
        // This destroys the object p refers to, hence the immediate return; callers must check the
        // result before going on.
        stopPlayback();
        return false;
    }
    // The playback bar is added after the load, as clearing the scene takes the old one away. The
    // replay runs without it if the template is missing.
    if (auto tmpl = scenes.loadTemplate(game::ReplayControls::kTemplate); tmpl && tmpl->root())
        w.instantiate(*tmpl->root());
    p.frame = 0;
    p.next = 0;
    // Read once the scene is loaded, so stepIndex counts from 0 on every pass whatever the world's
    // own count is.
    p.stepAtStart = w.time().fixedStepCount;
    p.halfFrameDue = false;
    return true;
}

void ReplayDirector::simFrame() {
    Playback& p = *playback_;
    const double now = p.clock->start(p.frame);
    auto& cmds = p.script.commands;
    // A time read back from text can be a hair above the frame's start, and the 1e-9 s lets it
    // through. Recorded frames last at least a microsecond, so this does not bring a command a
    // frame early.
    for (; p.next < cmds.size() && cmds[p.next].time <= now + 1e-9; ++p.next) {
        std::string error;
        // Commands that are not input, such as the closing quit, are passed over; lastFrame ends
        // the replay instead.
        if (Systems::isInput(cmds[p.next].kind) && !systems_.feedInput(cmds[p.next], error))
            engine::log::warning("replays: " + error);
    }
    engine_.frame(p.clock->length(p.frame));
    ++p.frame;
}

// A re-simulation neither draws nor sounds; when it is over the sounds are those of the moment it reached.
class ReplayDirector::Offstage {
  public:
    // These can nest: StepBack holds one while runTo makes another. The inner one finds drawing
    // off and sound silent and leaves them so, and the outer one restores what was there before.
    Offstage(ReplayDirector& director, engine::Engine& engine)
        : director_(director),
          engine_(engine),
          drawing_(engine.drawing()),
          audio_(engine.world().service<engine::AudioSystem>()) {
        engine_.setDrawing(false);
        if (audio_) {
            silent_ = audio_->silent();
            audio_->setSilent(true);
        }
    }
    ~Offstage() {
        // A replay that ended meanwhile (its level failed to load again) hands the menu back heard.
        if (audio_) audio_->setSilent(director_.playback_ ? silent_ : false);
        engine_.setDrawing(drawing_);
    }
    Offstage(const Offstage&) = delete;
    Offstage& operator=(const Offstage&) = delete;

  private:
    ReplayDirector& director_;
    engine::Engine& engine_;
    bool drawing_;
    // Null when the world has no audio service; only drawing is switched then.
    engine::AudioSystem* audio_;
    bool silent_ = false;
};

void ReplayDirector::runTo(long long frame, std::optional<long long> step) {
    if (!playback_) return;
    Offstage offstage(*this, engine_);
    // Stops at whichever limit comes first, looking at playback_ again after every frame. Physics
    // steps and frames do not match one to one: a short frame may run no step, so one step can
    // take several frames, and a long frame may run past the target.
    while (playback_ && playback_->frame < std::min(frame, playback_->lastFrame) &&
           (!step || stepIndex() < *step))
        simFrame();
}

void ReplayDirector::frame(double realDt) {
    if (playRequest_) {
        std::string path = std::move(*playRequest_);
        // Cleared before the replay loads, so a request made meanwhile waits for the next frame
        // and is not wiped.
        playRequest_.reset();
        startPlayback(path);
    }
    if (!playback_) {
        engine_.frame(realDt);
        recordFrame(realDt);
        return;
    }
    // From here realDt plays no part: replay frames take their lengths from the recorded clock.
    Playback& p = *playback_;
    int frames = 0;
    if (!p.paused) {
        switch (p.speed) {
            case game::ReplaySpeed::Half:
                // Flips on every shown frame, so the pattern is run, redraw, run, redraw.
                p.halfFrameDue = !p.halfFrameDue;
                frames = p.halfFrameDue ? 1 : 0;
                break;
            case game::ReplaySpeed::Normal:
                frames = 1;
                break;
            case game::ReplaySpeed::Double:
                frames = 2;
                break;
        }
    }
    // Keeps double speed from running past the end: with one frame left it runs one, and at the
    // end none.
    frames = static_cast<int>(std::min<long long>(frames, p.lastFrame - p.frame));
    if (frames > 1) {
        // The frames between those shown are not drawn, but they are heard: this is the replay playing.
        const bool drawing = engine_.drawing();
        engine_.setDrawing(false);
        // Starts at 1 because the last of the frames is run below, with drawing back on.
        for (int i = 1; i < frames && playback_; ++i) simFrame();
        engine_.setDrawing(drawing);
    }
    // Before the frame, so the bar is in the picture that frame draws.
    game::ReplayControls::show(engine_.world(), playback());
    if (frames > 0)
        simFrame();
    else
        engine_.redraw();
    // The replay stops on its last frame, and stays there to be stepped or rewound.
    if (playback_ && playback_->frame >= playback_->lastFrame) setPaused(true);
}

// Needs a replay being watched; both callers check first.
void ReplayDirector::setPaused(bool paused) {
    playback_->paused = paused;
    hearPlayback();
}

void ReplayDirector::hearPlayback() {
    // A paused replay's sources stand still with its clock, so their voices must not play on; playing on
    // again sounds what the moment has sounding, each clip from where it had reached.
    if (auto* audio = engine_.world().service<engine::AudioSystem>())
        audio->setSilent(playback_ && playback_->paused);
}

void ReplayDirector::control(game::ReplayAction action) {
    if (!playback_) return;
    Playback& p = *playback_;
    using A = game::ReplayAction;
    switch (action) {
        case A::TogglePause:
            setPaused(!p.paused);
            break;
        case A::StepForward:
            setPaused(true);
            // On the last frame this does nothing, since runTo never goes beyond it.
            runTo(p.lastFrame, stepIndex() + 1);
            break;
        case A::StepBack: {
            setPaused(true);
            // At step 230 the level is loaded again and run up to 229; at step 0 it stays at 0.
            // The cost grows with the distance from the start.
            const long long target = std::max<long long>(0, stepIndex() - 1);
            // The level starts again unheard: its first sounds are not this moment's.
            Offstage offstage(*this, engine_);
            if (restart()) runTo(playback_->lastFrame, target);
            break;
        }
        case A::Slower:
            p.speed =
                p.speed == game::ReplaySpeed::Double ? game::ReplaySpeed::Normal : game::ReplaySpeed::Half;
            break;
        case A::Faster:
            p.speed =
                p.speed == game::ReplaySpeed::Half ? game::ReplaySpeed::Normal : game::ReplaySpeed::Double;
            break;
        case A::Restart:
            // Before the restart, because a failed one leaves no playback to change.
            setPaused(false);
            restart();
            break;
        case A::Exit:
            stopPlayback();
            break;
    }
}

void ReplayDirector::seek(double seconds) {
    if (!playback_) {
        engine::log::warning("replays: seek, but no replay is being watched");
        return;
    }
    // Times outside the replay land on its first or last frame.
    const long long target =
        std::clamp<long long>(playback_->clock->frameAt(seconds), 0, playback_->lastFrame);
    Offstage offstage(*this, engine_);
    // Only going back needs a fresh start: from frame 600, a jump to 900 runs 300 frames, while
    // one to 500 loads again and runs 500.
    if (target < playback_->frame && !restart()) return;
    runTo(target);
}

void ReplayDirector::takeLiveInput(const ScriptCommand& c) {
    if (!playback_) return;
    using A = game::ReplayAction;
    if (c.kind == ScriptCommand::KeyDown) {
        static const std::pair<const char*, A> keys[] = {
            {"Space", A::TogglePause}, {"RightArrow", A::StepForward}, {"LeftArrow", A::StepBack},
            {"DownArrow", A::Slower},  {"UpArrow", A::Faster},         {"R", A::Restart},
            {"Escape", A::Exit},
        };
        for (auto [name, action] : keys)
            if (c.arg == name) return control(action);
        // Digits jump by tenths of the duration: "5" in a replay of 44.5 s goes to 22.25 s, and
        // "0" to the start.
        if (c.arg.size() == 1 && c.arg[0] >= '0' && c.arg[0] <= '9')
            seek((c.arg[0] - '0') / 10.0 * playback().duration);
        return;
    }
    if (c.kind == ScriptCommand::PadButtonDown) {
        static const std::pair<const char*, A> buttons[] = {
            {"a", A::TogglePause},
            {"dpright", A::StepForward},
            {"dpleft", A::StepBack},
            {"leftshoulder", A::Slower},
            {"rightshoulder", A::Faster},
            {"start", A::Restart},
            {"b", A::Exit},
        };
        for (auto [name, action] : buttons)
            if (c.arg == name) return control(action);
        return;
    }
    // Taps and presses bring their own position; for a click by name, findClickTarget fills it in.
    engine::Vec2 at{c.x, c.y};
    if (c.kind == ScriptCommand::Click) {
        if (!systems_.findClickTarget(c.arg, at)) {
            engine::log::warning("replays: no control named '" + c.arg + "' on the playback bar");
            return;
        }
    } else if (c.kind != ScriptCommand::Tap && c.kind != ScriptCommand::PointerDown &&
               c.kind != ScriptCommand::TouchDown) {
        // Moves and releases do nothing: a control acts on the start of a press.
        return;
    }
    // A hit is either a button or a place on the seek bar, given as a fraction: 0.25 of 40 s seeks
    // to 10 s. A press elsewhere is dropped.
    game::ReplayControls::Hit hit = game::ReplayControls::hitAt(engine_.world(), at);
    if (hit.action)
        control(*hit.action);
    else if (hit.seekFraction)
        seek(*hit.seekFraction * playback().duration);
}

}  // namespace velk
