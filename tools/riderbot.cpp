// velk_riderbot: rides levels the way a new player does, by a few rules, to show what a level asks beyond
// them. The rules: hold the throttle; let go of it before a drop in the ground ahead; ease off to about
// 6 m/s while a hanging obstacle is within 25 m ahead; keep the bike level in the air. Each decision acts
// on what the rider saw `--reaction` seconds before (0.1 unless told).
//
//   velk_riderbot [--content DIR] [--rider N] [--reaction S] [--max-seconds S] [--throttle-only] [--trace
//   FRAMES]
//                 LEVEL...
//
// Prints one line a level: "LEVEL finished T" (the level clock at the finish) or "LEVEL crash|fall|stall
// at X m, T s"; exit status 0 when every level finished.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scenes/SceneManager.h"
#include "game/Game.h"
#include "game/core/PrefKeys.h"
#include "game/ride/bikeController.h"

namespace fs = std::filesystem;

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr float kLookAhead = 25;     // metres: how far ahead a hanging obstacle is seen
constexpr float kDuckSpeed = 6;      // m/s under a hanging obstacle
constexpr float kDropHeight = 1.2;   // metres of fall in the ground ahead that count as a drop
constexpr float kGapDepth = 5;       // deeper than this the ground ahead is a gap to jump, not a drop
constexpr float kLevelDegrees = 6;   // pitch the rider lets be in the air
constexpr double kStallSeconds = 6;  // no progress for this long ends the ride

struct Keys {
    bool throttle = false, forward = false, back = false;
};

struct Options {
    fs::path content = fs::path(VELKMOTO_SOURCE_DIR) / "content";
    int rider = 0;
    double reaction = 0.1;
    double maxSeconds = 150;
    bool trace = false;
    bool throttleOnly = false;  // the throttle held and nothing else, for comparison
    int traceEvery = 15;        // frames between trace lines
    std::vector<std::string> levels;
};

// The ground's height below (x, from) or nothing within 30 m: a gap.
bool groundAt(engine::PhysicsWorld& physics, float x, float from, float& height) {
    engine::RaycastHit hit;
    if (!physics.raycast({x, from, 0}, {0, -1, 0}, 30, hit)) return false;
    height = hit.point.y;
    return true;
}

// A hanging obstacle over the line between x0 and x1: an obstacle a ray up from the ground meets within
// head height, with room under it (a ray starting inside a standing one meets nothing).
bool hangingAhead(engine::PhysicsWorld& physics, float x0, float x1, float y) {
    for (float x = x0; x <= x1; x += 0.5f) {
        float ground;
        if (!groundAt(physics, x, y + 0.4f, ground)) continue;
        engine::RaycastHit hit;
        if (!physics.raycast({x, ground + 0.3f, 0}, {0, 1, 0}, 2.5f, hit)) continue;
        engine::Object* o = hit.object();
        if (o && o->tag() == "Obstacle" && hit.point.y - ground > 0.6f) return true;
    }
    return false;
}

struct Result {
    std::string what = "stall";
    double time = 0;
    float x = 0;
};

Result ride(const Options& o, const std::string& level) {
    game::resetStatics();
    engine::setPrefs(engine::Prefs::inMemory());
    engine::prefs().setInt(game::PrefKeys::PlayerIndex, o.rider);
    // A player who has seen the tutorial: the ride starts with the level.
    engine::prefs().setInt(game::PrefKeys::AlreadyShownCount, 2);
    engine::random().seed(1);
    engine::Engine engine;
    velk::SystemsConfig config = velk::SystemsConfig::headlessRun(o.content);
    // The build synthesises the sounds beside the game, one folder up from the tools.
    config.soundDirs.push_back(fs::path(VELKMOTO_BINARY_DIR) / "content" / "sounds");
    std::string error;
    std::unique_ptr<velk::Systems> systems = velk::Systems::create(engine, config, error);
    Result r;
    if (!systems) {
        r.what = "no systems (" + error + ")";
        return r;
    }
    bool hit = false, done = false;
    const int sink = engine::log::addSink([&](const engine::LogLine& l) {
        hit = hit || l.text == "Hit";
        done = done || l.text == "Done";
    });
    if (!systems->scenes().loadSceneNow(level)) {
        engine::log::removeSink(sink);
        r.what = "no scene (" + systems->scenes().lastError() + ")";
        return r;
    }
    engine::World& world = engine.world();
    engine::Input& input = *world.service<engine::Input>();
    engine::PhysicsWorld& physics = systems->physics();
    std::deque<Keys> pending(static_cast<size_t>(std::lround(o.reaction / kFrame)), Keys{});
    Keys held;
    float bestX = -1e9f;
    double bestAt = 0, start = -1;
    for (double t = 0; t < o.maxSeconds; t += kFrame) {
        engine.frame(kFrame);
        engine::Object* player = world.findWithTag("Player");
        auto* bike = player ? player->getComponent<game::bikeController>() : nullptr;
        if (!bike) continue;
        if (start < 0 && bike->playerState == game::PlayerStates::Alive) start = t;
        const engine::Vec3 p = player->transform().position();
        r.x = p.x;
        r.time = start < 0 ? 0 : t - start;
        if (done) {
            r.what = "finished";
            break;
        }
        if (hit || bike->playerState == game::PlayerStates::none) {
            r.what = hit ? "crash" : "fall";
            break;
        }
        if (p.x > bestX + 0.5f) {
            bestX = p.x;
            bestAt = t;
        } else if (t - bestAt > kStallSeconds) {
            break;
        }
        // What the rider makes of this frame, acted on `reaction` later.
        const engine::Vec3 v = player->getComponent<engine::RigidBody>()->velocity();
        const engine::Vec3 fwd = player->transform().forward();
        const float pitch = std::atan2(fwd.y, std::fabs(fwd.x) + 1e-6f) * 57.29578f;
        bool grounded = false;
        for (auto& w : bike->wheelColliders) grounded = grounded || (w && w->isGrounded());
        Keys want;
        want.throttle = true;
        if (o.throttleOnly) {
        } else if (grounded) {
            float here, ahead;
            // From just under the bike's frame, so the ray meets the ground and not the bike.
            const bool hasHere = groundAt(physics, p.x, p.y - 0.15f, here);
            const float lead = std::clamp(v.x * 0.6f, 2.0f, 8.0f);
            // A drop is a ledge off level ground; the lip of a kicker rises and is jumped.
            float near;
            const bool level = hasHere && groundAt(physics, p.x + 1, p.y + 1, near) && near - here < 0.15f;
            if (level && groundAt(physics, p.x + lead, p.y + 3, ahead) && here - ahead > kDropHeight &&
                here - ahead < kGapDepth)
                want.throttle = false;
            if (hangingAhead(physics, p.x, p.x + kLookAhead, p.y) && v.x > kDuckSpeed) want.throttle = false;
        } else {
            want.forward = pitch > kLevelDegrees;
            want.back = pitch < -kLevelDegrees;
        }
        if (o.trace && static_cast<int>(t / kFrame) % o.traceEvery == 0)
            std::printf("  %.2f s x %.1f y %.1f v %.1f pitch %.0f %s %c%c%c\n", t, p.x, p.y, v.x, pitch,
                        grounded ? "ground" : "air", want.throttle ? 'T' : '-', want.forward ? 'F' : '-',
                        want.back ? 'B' : '-');
        pending.push_back(want);
        const Keys act = pending.front();
        pending.pop_front();
        auto set = [&](bool now, bool& was, engine::Key k) {
            if (now == was) return;
            if (now)
                input.pressKey(k);
            else
                input.releaseKey(k);
            was = now;
        };
        set(act.throttle, held.throttle, engine::Key::UpArrow);
        set(act.forward, held.forward, engine::Key::RightArrow);
        set(act.back, held.back, engine::Key::LeftArrow);
    }
    engine::log::removeSink(sink);
    return r;
}

int usage() {
    std::cerr << "usage: velk_riderbot [--content DIR] [--rider N] [--reaction S] [--max-seconds S] "
                 "[--throttle-only] [--trace FRAMES] LEVEL...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) std::exit(usage());
            return argv[++i];
        };
        if (a == "--content")
            o.content = next();
        else if (a == "--rider")
            o.rider = std::stoi(next());
        else if (a == "--reaction")
            o.reaction = std::stod(next());
        else if (a == "--max-seconds")
            o.maxSeconds = std::stod(next());
        else if (a == "--trace")
            o.trace = true, o.traceEvery = std::max(1, std::stoi(next()));
        else if (a == "--throttle-only")
            o.throttleOnly = true;
        else if (!a.empty() && a[0] == '-')
            return usage();
        else
            o.levels.push_back(a);
    }
    if (o.levels.empty()) return usage();
    engine::log::setStderr(false);
    bool all = true;
    for (const std::string& level : o.levels) {
        const Result r = ride(o, level);
        if (r.what == "finished")
            std::printf("%s finished %.2f\n", level.c_str(), r.time);
        else
            std::printf("%s %s at %.0f m, %.2f s\n", level.c_str(), r.what.c_str(), r.x, r.time);
        std::fflush(stdout);
        all = all && r.what == "finished";
    }
    return all ? 0 : 1;
}
