#include "app/Runner.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/EditorScript.h"
#include "app/FrameClock.h"
#include "app/ReplayDirector.h"
#include "app/RunPaths.h"
#include "app/SettingsFile.h"
#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DisplayOptions.h"
#include "engine/platform/SaveDir.h"
#include "engine/platform/SaveLock.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/core/ReplayStart.h"
#include "game/editor/CustomLevels.h"
#include "game/ghost/GhostFiles.h"
#include "game/settings/PlayerSettings.h"

namespace fs = std::filesystem;

namespace velk {

namespace {
// A scripted run with nothing left to do stops this long after its last command.
constexpr double kIdleAfterLastCommand = 60.0;
// Temporary files of a ghost (NAME.tmp-PID) or replay (.NAME.tmp) save cut off by a kill or a power cut:
// with the folder's lock held, no other copy is writing them, so they are all stale.
void removeStaleTemporaries(const fs::path& saveDir) {
    int removed = 0;
    std::error_code ec;
    for (const char* sub : {"ghosts", "replays"}) {
        for (fs::directory_iterator it(saveDir / sub, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            const size_t at = name.rfind(".tmp-");
            const bool ghostTemp = at != std::string::npos && at + 5 < name.size() &&
                                   name.find_first_not_of("0123456789", at + 5) == std::string::npos;
            const bool replayTemp = name.size() > 5 && name[0] == '.' && name.ends_with(".tmp");
            std::error_code removeEc;
            if ((ghostTemp || replayTemp) && it->is_regular_file(removeEc) &&
                fs::remove(it->path(), removeEc))
                ++removed;
        }
        ec.clear();
    }
    if (removed > 0)
        engine::log::info("removed " + std::to_string(removed) +
                          " temporary files left in the save folder by an earlier run that was cut off");
}

}  // namespace

Runner::Runner(Options options, std::string argv0) : options_(std::move(options)), argv0_(std::move(argv0)) {}

Runner::~Runner() {
    // Systems hold pointers into the engine's world: tear them down first.
    if (replays_) engine_->removeSystem(replays_.get());
    replays_.reset();
    systems_.reset();
    engine_.reset();
    // The save is closed (its last changes written) while this process still holds the folder.
    if (saveLock_) engine::setPrefs(nullptr);
    saveLock_.reset();
    // A run inside a longer process (a test) leaves the log as it found it.
    if (logFileOpen_) engine::log::openFile({});
}

bool Runner::setUp(std::string& error, int& status) {
    engine::Application::setHeadless(options_.headless);
    engine::Application::setLoadsFrameExact(options_.record || options_.replay);
    engine::Application::setDeveloper(options_.developer);
    fs::path saveDir = engine::resolveSaveDir(options_.saveDir);
    if (saveDir.empty()) {
        error =
            "no save directory: HOME is not set (or not an absolute path); pass --save-dir DIR or set "
            "VELKMOTO_SAVE_DIR";
        status = 1;
        return false;
    }
    std::string dirError;
    if (!engine::ensureDir(saveDir, &dirError)) {
        error = "cannot use the save directory '" + saveDir.string() + "': " + dirError;
        status = 1;
        return false;
    }
    std::string holder;
    saveLock_ = engine::SaveLock::take(saveDir, &holder);
    if (!saveLock_) {
        error = "the save folder '" + saveDir.string() + "' is in use by another copy of the game (" +
                holder + "); close that one first, or start this one with another --save-dir";
        status = 1;
        return false;
    }
    engine::Application::setSaveDir(saveDir.string());
    logFileOpen_ = engine::log::openFile(saveDir / "velkmoto.log");
    if (saveLock_->held()) removeStaleTemporaries(saveDir);
    engine::setPrefs(engine::Prefs::open(saveDir));

    const std::string* scriptPath = options_.replay   ? &*options_.replay
                                    : options_.script ? &*options_.script
                                                      : nullptr;
    if (scriptPath) {
        if (!AutomationScript::load(*scriptPath, script_, error)) {
            status = 2;
            return false;
        }
        haveScript_ = true;
    }
    // A replay runs with the seed and frame rate it was recorded with.
    if (options_.replay && script_.seed)
        seed_ = *script_.seed;
    else if (options_.seed)
        seed_ = *options_.seed;
    else
        seed_ = options_.headless ? 0x5eedULL
                                  : static_cast<unsigned long long>(
                                        std::chrono::steady_clock::now().time_since_epoch().count());
    if (options_.replay && script_.fps) options_.fps = *script_.fps;
    if (options_.replay && script_.scene && !options_.scene) options_.scene = script_.scene;
    // A replay plays on a store of its own holding what was recorded, so the rider and progress it
    // depends on are as they were, and the player's saves are neither read nor changed by it.
    if (options_.replay && !script_.prefs.empty()) {
        engine::setPrefs(engine::Prefs::inMemory());
        for (const auto& p : script_.prefs) {
            if (p.isInt)
                engine::prefs().setInt(p.key, p.intValue);
            else
                engine::prefs().setString(p.key, p.text);
        }
    }
    game::ReplayStart::setForRun(options_.replay ? script_.rider : std::nullopt,
                                 options_.replay ? script_.tutorialsShown : std::nullopt);
    // --fullscreen and --windowed are kept as F11 keeps its choice; then every saved setting takes effect.
    if (options_.fullscreen) game::PlayerSettings::setFullscreen(*options_.fullscreen);
    game::PlayerSettings::applySaved();
    // Ghosts belong to the save: a replay playing on a store of its own keeps none.
    game::GhostFiles::setFolder(options_.replay && !script_.prefs.empty()
                                    ? std::string()
                                    : RunPaths{{}, saveDir, {}}.ghosts().string());
    engine::random().seed(seed_);
    if (options_.record) {
        // Opened now, so a path that cannot be written is said before the run rather than lost after it.
        if (!recordOut_.open(*options_.record)) {
            error = "cannot write the recording: " + recordOut_.error();
            status = 1;
            return false;
        }
        recording_.emplace();
        recording_->seed = seed_;
        recording_->fps = options_.fps;
        // The saved values the run starts from: a replay starts from the same.
        recording_->prefs = savedValuesForScript();
    }

    std::string content = RunPaths::findContent(options_, argv0_).string();
    {
        std::error_code ec;
        fs::path exeDir = fs::weakly_canonical(fs::path(argv0_), ec).parent_path();
        options_.soundDirs.push_back((exeDir / "content" / "sounds").string());
    }
    engine::Application::setContentDir(content);
    {
        std::string warning;
        auto settings = readContentSettings(content, &error, &warning);
        if (!settings) {
            status = 1;
            return false;
        }
        if (!warning.empty()) engine::log::warning(warning);
        engine::Application::setProduct(settings->productName, settings->identifier);
        engine::Application::setSettings(*settings);
    }
    engine::Screen::setSize(options_.width, options_.height);

    engine_ = std::make_unique<engine::Engine>();
    SystemsConfig config;
    config.contentDir = content;
    config.soundDirs.assign(options_.soundDirs.begin(), options_.soundDirs.end());
    config.headless = options_.headless;
    config.picture = options_.screenshot.has_value();
    for (auto& c : script_.commands) config.picture |= c.kind == ScriptCommand::Screenshot;
    config.width = options_.width;
    config.height = options_.height;
    config.windowFps = options_.windowFps;
    config.fullscreen = engine::DisplayOptions::fullScreen();
    config.vsync = engine::DisplayOptions::vsync();
    systems_ = Systems::create(*engine_, config, error);
    if (!systems_) {
        status = 1;
        return false;
    }
    // The player's own levels load by name like the built-in ones (--scene My_..., their saved replays).
    game::CustomLevels::publish(systems_->scenes(), game::CustomLevels::list());
    replays_ = std::make_unique<ReplayDirector>(*engine_, *systems_, saveDir, options_.fps);
    engine_->addSystem(replays_.get());

    if (options_.dump) {
        dump_ = std::make_unique<StateDump>();
        systems_->addDumpContributors(*dump_);
        if (*options_.dump == "-") {
            dumpOut_.openStandardOutput(options_.stdoutClosed);
        } else if (!dumpOut_.open(*options_.dump)) {
            error = "cannot write the dump: " + dumpOut_.error();
            status = 1;
            return false;
        }
    }
    return true;
}

int Runner::run() {
    std::string error;
    int status = 0;
    if (!setUp(error, status)) {
        std::cerr << "velkmoto: " << error << "\n";
        return status;
    }
    std::string sceneError;
    if (!systems_->loadFirstScene(options_.scene, sceneError)) {
        std::cerr << "velkmoto: " << sceneError << "\n";
        return 1;
    }
    if (recording_) recording_->scene = systems_->scenes().activeSceneName();
    loop();
    finish();
    return status_;
}

void Runner::loop() {
    const double step = 1.0 / options_.fps;
    size_t next = 0;
    double lastCommand = haveScript_ && !script_.commands.empty() ? script_.commands.back().time : 0;
    long long frames = 0;
    auto start = std::chrono::steady_clock::now();
    // A replay takes the frame lengths it was recorded with. A window's frames, and a headless run's uneven
    // ones, are whole microseconds, so a recording can keep each one exactly; a plain headless run's are
    // 1/fps and a recording needs none.
    const bool replaying = options_.replay.has_value();
    const FrameClock replayClock(options_.fps, replaying ? script_.frameMicros : std::vector<std::int64_t>{});
    const bool recordedLengths = replayClock.recordedFrames() > 0;
    // A plain headless run's frames are 1/fps. A replay keeps to its recorded clock, in a window too: the
    // recorded lengths, and 1/fps after them (all of a steady recording's frames), so it takes the recorded
    // physics steps; only a test shaking a steady recording's frames (--frame-jitter) leaves that clock.
    const bool steady = options_.headless && !options_.frameJitter;
    const bool onReplayClock = replaying && (recordedLengths || !options_.frameJitter);
    std::int64_t clockMicros = 0;
    // The run's time at the start of the frame about to run, on whichever clock the run keeps.
    auto frameStart = [&] {
        if (onReplayClock) return replayClock.start(frames);
        if (steady) return static_cast<double>(frames) * step;
        return static_cast<double>(clockMicros) / 1e6;
    };
    std::uint64_t jitter = seed_ ^ 0x9e3779b97f4a7c15ULL;
    engine::Application::clearQuit();
    while (true) {
        const double now = frameStart();
        double dt;
        std::optional<std::int64_t> micros;
        double realStart = 0;  // a window frame's start on the real clock, for the pacing
        if (onReplayClock) {
            dt = replayClock.length(frames);
            if (frames < replayClock.recordedFrames())
                micros = script_.frameMicros[static_cast<size_t>(frames)];
        } else if (steady) {
            dt = step;
        } else {
            std::int64_t us;
            if (options_.headless) {
                jitter = jitter * 6364136223846793005ULL + 1442695040888963407ULL;
                const double spread =
                    options_.frameJitter / 100.0 * (static_cast<double>(jitter >> 11) / 0x1p53 * 2 - 1);
                us = std::llround(1e6 * step * (1 + spread));
            } else {
                const std::int64_t real = std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count();
                realStart = static_cast<double>(real) / 1e6;
                // The time since the clock last moved: the length of the frame before, as a window measures
                // it.
                us = real - clockMicros;
            }
            micros = std::max<std::int64_t>(us, 100);
            dt = static_cast<double>(*micros) / 1e6;
        }
        now_ = now;
        bool quit = false;
        while (haveScript_ && next < script_.commands.size() && script_.commands[next].time <= now + 1e-9) {
            if (!apply(script_.commands[next], now)) {
                quit = true;
                break;
            }
            ++next;
        }
        if (!options_.headless) feedWindowEvents(now, quit);
        if (quit) break;

        replays_->frame(dt);
        ++frames;
        if (micros) {
            clockMicros += *micros;
            if (recording_) recording_->frameMicros.push_back(*micros);
        }
        if (watcher_) watcher_(engine_->world());
        if (!checkScriptScreenshots()) break;
        if (engine::Application::quitRequested()) break;
        if (options_.frames && frames >= *options_.frames) break;
        if (haveScript_ && next >= script_.commands.size() && now >= lastCommand + kIdleAfterLastCommand) {
            engine::log::info("script: nothing left to do for 60 s after the last command; stopping");
            break;
        }
        if (options_.headless) continue;
        if (onReplayClock) {
            // Shown as it was recorded: the next frame starts when its recorded time has come (at once for
            // a benchmark's --fps 0).
            if (options_.windowFps != 0)
                std::this_thread::sleep_until(start +
                                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                  std::chrono::duration<double>(replayClock.start(frames))));
        } else {
            systems_->pace(engine::Application::targetFrameRate(), start, realStart);
        }
    }
    // Where the recording's quit goes: the start of the frame that did not run.
    now_ = frameStart();
}

bool Runner::apply(const ScriptCommand& c, double now) {
    if (Systems::isInput(c.kind)) {
        std::string msg;
        if (engine::Vec2 centre; c.kind == ScriptCommand::Click && !systems_->findClickTarget(c.arg, centre))
            msg = "script:" + std::to_string(c.line) + ": no active UI rectangle named '" + c.arg + "'";
        else if (replays_->watching())
            replays_->takeLiveInput(c);
        else
            systems_->feedInput(c, msg);
        if (!msg.empty()) {
            engine::log::error(msg);
            std::cerr << "velkmoto: " << msg << "\n";
            status_ = 1;
            return false;
        }
        record(c, now);
        return true;
    }
    switch (c.kind) {
        case ScriptCommand::Seek:
            replays_->seek(c.seconds);
            break;
        case ScriptCommand::Ad:
            systems_->answerAdvert(c.arg);
            break;
        case ScriptCommand::Dump:
            if (!writeDump()) return false;
            break;
        case ScriptCommand::Screenshot:
            systems_->requestScreenshot(c.arg);
            scriptShots_.emplace_back(c.arg, c.line);
            break;
        case ScriptCommand::Quit:
            record(c, now);
            return false;
        case ScriptCommand::Editor:
            if (std::string why; !EditorScript::apply(c.arg, engine_->world(), why)) {
                why = "script:" + std::to_string(c.line) + ": " + why;
                engine::log::error(why);
                std::cerr << "velkmoto: " << why << "\n";
                status_ = 1;
                return false;
            }
            break;
        default:
            break;
    }
    record(c, now);
    return true;
}

void Runner::record(ScriptCommand c, double now) {
    replays_->recordInput(c);
    if (!recording_ || c.kind == ScriptCommand::Quit) return;
    c.time = now;
    recording_->commands.push_back(c);
}

void Runner::feedWindowEvents(double now, bool& quit) {
    const bool watching = replays_->watching();
    systems_->pumpWindow(
        quit,
        [&](ScriptCommand c) {
            if (watching) replays_->takeLiveInput(c);
            record(c, now);
        },
        !watching);
}

bool Runner::writeDump() {
    if (!dump_) return true;
    if (dumpOut_.write(StateDump::text(dump_->capture(engine_->world())) + "\n")) return true;
    if (dumpOut_.readerGone()) {
        engine::log::info("dump: the reader of the dump has closed it; the run stops here");
    } else {
        engine::log::error("dump: " + dumpOut_.error());
        status_ = 1;
    }
    dump_.reset();  // no further dumps, and no second message at the end
    return false;
}

bool Runner::checkScriptScreenshots() {
    auto failed = systems_->takeFailedScreenshots();
    bool ok = true;
    for (const auto& [path, error] : failed) {
        for (const auto& [asked, line] : scriptShots_) {
            if (asked != path) continue;
            // The render system has logged the reason; this says which line of the script it was.
            engine::log::error("script:" + std::to_string(line) + ": the screenshot '" + path +
                               "' was not written; the run stops");
            ok = false;
            break;
        }
    }
    scriptShots_.clear();  // the frame just drawn wrote or failed every request before it
    if (!ok) status_ = 1;
    return ok;
}

void Runner::finish() {
    if (options_.screenshot) {
        std::string error;
        if (!systems_->screenshotNow(*options_.screenshot, error)) {
            engine::log::error(error);
            status_ = 1;
        }
    }
    if (dump_ && writeDump() && !dumpOut_.close()) {
        engine::log::error("dump: " + dumpOut_.error());
        status_ = 1;
    }
    if (recording_) {
        ScriptCommand quit{};
        quit.kind = ScriptCommand::Quit;
        quit.time = now_;
        recording_->commands.push_back(quit);
        if (!recordOut_.write(recording_->write()) || !recordOut_.close()) {
            engine::log::error("cannot write the recording: " + recordOut_.error());
            status_ = 1;
        }
    }
}

}  // namespace velk
