// velk_replaysearch: finds throttle and lean key timings that ride a level to its finish without a crash or a
// fall, by running the real game headless, and writes them as a replay.
//
//   velk_replaysearch --level AirportLevel1 --game build/velkmoto --out content/replays/AirportLevel1.txt
//                     [--seed N] [--jobs N] [--candidates N] [--max-seconds S] [--rounds N] [--start FILE]
//                     [--rider N] [--robust] [--margin S]
//   velk_replaysearch --level AirportLevel1 --game build/velkmoto --check content/replays/AirportLevel1.txt
//                     [--rider N] [--margin S]
//
// --robust keeps searching until the input also finishes with every key change S seconds early and S
// seconds late (--margin, a frame unless told; a person keeps to about 0.1 s). --check with --margin rides
// those two nudges too. --rider rides the rider template of that "PlayerIndex"; --check only rides the
// given replay and says whether it still finishes clean (after a tuning change).
//
// The input is cut into quarter-second slots, each holding a throttle (up, none, down) and a lean (back,
// none, forward). It starts as full throttle everywhere. Each round rides the current input, finds the first
// accident (a "Hit" in the log, the "none" state of a fall) or a stall, and tries random changes to the slots
// before it; the change that gets furthest is kept. Every input names its rider and starts from a count of
// no tutorials shown, so the tutorial asks for its two taps (which every input starts with) on any save.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameProcess.h"

namespace fs = std::filesystem;

namespace {

constexpr double kSlot = 0.25;        // seconds of one input slot
constexpr double kRideStart = 0.5;    // after the tutorial's two taps
constexpr double kDumpEvery = 0.1;    // trajectory sampling of a search run
constexpr double kStallSeconds = 4;   // no forward progress for this long is a failure
constexpr double kQuitAfterDone = 2;  // a written replay runs on this long past "Done"

struct Action {
    int throttle = 1;  // +1 up, 0 none, -1 down
    int lean = 0;      // +1 forward, 0 none, -1 back
    bool operator==(const Action&) const = default;
};

struct Options {
    std::string level, game, out, start, check;
    int rider = -1;
    bool robust = false;
    double margin = 1.0 / 60;
    bool checkNudges = false;  // --check rides the margin's nudges too
    unsigned long long seed = 24301;
    int jobs = 6;
    int candidates = 12;
    double maxSeconds = 120;
    int rounds = 400;
};

struct Outcome {
    bool done = false;
    double doneAt = 0;
    double failAt = 0;  // time of the first accident or stall (the horizon when none)
    double x = 0;       // furthest x before it
    double shift = 0;   // the nudge of the keys it was ridden with
    std::string why;
    // Better: finished sooner; else failing later, then further along.
    bool betterThan(const Outcome& o) const {
        if (done != o.done) return done;
        if (done) return doneAt < o.doneAt;
        if (std::fabs(failAt - o.failAt) > 1e-6) return failAt > o.failAt;
        return x > o.x;
    }
};

const char* keyFor(int axis, int value) {
    if (axis == 0) return value > 0 ? "UpArrow" : "DownArrow";
    return value > 0 ? "RightArrow" : "LeftArrow";
}

// The script: two taps for the tutorial, then a key down and up wherever a slot changes an axis.
// `shift` moves every key change by that many seconds (the robustness check's nudge).
std::string script(const std::vector<Action>& a, double until, unsigned long long seed, double dumpEvery,
                   const std::string& header, int rider, double shift = 0) {
    std::ostringstream s;
    s << header << "seed " << seed << "\nfps 60\nrider " << std::max(rider, 0) << "\ntutorial 0\n";
    s << "at 0.1 tap 640 360\nat 0.3 tap 640 360\n";
    Action held{0, 0};
    auto line = [&](double t, const char* what, const char* key) {
        char buf[96];
        // Never before the second tap: the tutorial would take no key as a start.
        std::snprintf(buf, sizeof buf, "at %.3f key %s %s\n", std::max(kRideStart - 0.2, t + shift), what,
                      key);
        s << buf;
    };
    double nextDump = dumpEvery > 0 ? kRideStart : 1e18;
    for (size_t i = 0; i <= a.size(); ++i) {
        const double t = kRideStart + static_cast<double>(i) * kSlot;
        if (t > until) break;
        while (nextDump <= t + shift + 1e-9 && nextDump < until) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "at %.3f dump\n", nextDump);
            s << buf;
            nextDump += dumpEvery;
        }
        if (t + shift > until) break;
        const Action want = i < a.size() ? a[i] : Action{1, 0};
        for (int axis = 0; axis < 2; ++axis) {
            const int from = axis == 0 ? held.throttle : held.lean;
            const int to = axis == 0 ? want.throttle : want.lean;
            if (from == to) continue;
            if (from != 0) line(t, "up", keyFor(axis, from));
            if (to != 0) line(t, "down", keyFor(axis, to));
        }
        held = want;
    }
    while (nextDump < until) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "at %.3f dump\n", nextDump);
        s << buf;
        nextDump += dumpEvery;
    }
    char buf[48];
    std::snprintf(buf, sizeof buf, "at %.3f quit\n", until);
    s << buf;
    return s.str();
}

Outcome ride(const Options& o, const std::vector<Action>& a, double horizon, const fs::path& dir,
             double shift = 0) {
    fs::remove_all(dir);
    fs::create_directories(dir / "save");
    const fs::path scriptFile = dir / "input.txt";
    std::ofstream(scriptFile) << script(a, horizon, o.seed, kDumpEvery, "", o.rider, shift);
    Outcome out;
    out.shift = shift;
    const velk::GameProcessResult run = velk::runGameProcess(
        "'" + o.game + "' --headless --scene '" + o.level + "' --save-dir '" + (dir / "save").string() +
            "' --replay '" + scriptFile.string() + "' --dump -",
        dir / "stderr.txt");
    out.failAt = horizon;
    if (run.status != 0) {
        out.failAt = 0;
        out.why = "the game did not run";
        return out;
    }
    double bestX = -1e9, bestAt = 0;
    for (const nlohmann::json& d : run.dumps()) {
        const double t = d.value("time", 0.0);
        for (auto& l : d["log"]) {
            const std::string s = l.get<std::string>();
            if (s == "[info] Done" && !out.done) {
                out.done = true;
                out.doneAt = t;
            }
            if (s == "[info] Hit" && !out.done && t < out.failAt) {
                out.failAt = t;
                out.why = "crash";
            }
        }
        const auto& p = d["player"];
        if (!p.is_object()) continue;
        const double x = p["position"][0].get<double>();
        if (p["state"] == "none" && !out.done && t < out.failAt) {
            out.failAt = t;
            out.why = "fall";
        }
        if (t <= out.failAt) {
            if (x > bestX + 0.5) {
                bestX = x;
                bestAt = t;
            } else if (!out.done && t - bestAt > kStallSeconds && t < out.failAt) {
                out.failAt = t;
                out.why = "stall";
            }
            out.x = std::max(out.x, x);
        }
    }
    // A finish after an accident does not count: the replay is to ride the level clean.
    if (out.done && out.failAt < out.doneAt) out.done = false;
    if (out.done) out.failAt = out.doneAt;
    return out;
}

// The input as given, then with every key change the margin late and the margin early: the first ride that
// does not finish, else the plain one.
Outcome rideNudged(const Options& o, const std::vector<Action>& a, const fs::path& dir) {
    Outcome plain;
    for (double shift : {0.0, o.margin, -o.margin}) {
        Outcome n = ride(o, a, o.maxSeconds, dir, shift);
        if (!n.done) {
            if (shift != 0) n.why = (shift > 0 ? "late " : "early ") + n.why;
            return n;
        }
        if (shift == 0) plain = n;
    }
    return plain;
}

std::vector<Action> readStart(const std::string& path, size_t slots) {
    // A previous replay as the starting point: replay its key states slot by slot.
    std::vector<Action> a(slots, Action{1, 0});
    std::ifstream in(path);
    std::string l;
    struct Ev {
        double t;
        bool down;
        std::string key;
    };
    std::vector<Ev> evs;
    while (std::getline(in, l)) {
        std::istringstream s(l);
        std::string at, kw, dir, key;
        double t;
        if (!(s >> at >> t >> kw) || at != "at" || kw != "key") continue;
        s >> dir >> key;
        evs.push_back({t, dir == "down", key});
    }
    Action held{0, 0};
    size_t e = 0;
    for (size_t i = 0; i < slots; ++i) {
        const double t = kRideStart + static_cast<double>(i) * kSlot;
        for (; e < evs.size() && evs[e].t <= t + 1e-9; ++e) {
            const int v = evs[e].down ? 1 : 0;
            if (evs[e].key == "UpArrow")
                held.throttle = evs[e].down ? 1 : (held.throttle == 1 ? 0 : held.throttle);
            if (evs[e].key == "DownArrow")
                held.throttle = evs[e].down ? -1 : (held.throttle == -1 ? 0 : held.throttle);
            if (evs[e].key == "RightArrow") held.lean = v ? 1 : (held.lean == 1 ? 0 : held.lean);
            if (evs[e].key == "LeftArrow") held.lean = v ? -1 : (held.lean == -1 ? 0 : held.lean);
        }
        a[i] = held;
    }
    return a;
}

int usage() {
    std::cerr << "usage: velk_replaysearch --level NAME --game VELKMOTO --out FILE [--seed N] [--jobs N]\n"
                 "                         [--candidates N] [--max-seconds S] [--rounds N] [--start REPLAY] "
                 "[--rider N]\n"
                 "                         [--robust] [--margin S]\n"
                 "       velk_replaysearch --level NAME --game VELKMOTO --check REPLAY [--rider N] [--margin "
                 "S]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::exit(usage());
            }
            return argv[++i];
        };
        if (a == "--level")
            o.level = next();
        else if (a == "--game")
            o.game = next();
        else if (a == "--out")
            o.out = next();
        else if (a == "--start")
            o.start = next();
        else if (a == "--check")
            o.check = next();
        else if (a == "--rider")
            o.rider = std::stoi(next());
        else if (a == "--robust")
            o.robust = true;
        else if (a == "--margin")
            o.margin = std::stod(next()), o.checkNudges = true;
        else if (a == "--seed")
            o.seed = std::stoull(next());
        else if (a == "--jobs")
            o.jobs = std::max(1, std::stoi(next()));
        else if (a == "--candidates")
            o.candidates = std::max(1, std::stoi(next()));
        else if (a == "--max-seconds")
            o.maxSeconds = std::stod(next());
        else if (a == "--rounds")
            o.rounds = std::stoi(next());
        else
            return usage();
    }
    if (o.level.empty() || o.game.empty() || (o.out.empty() && o.check.empty())) return usage();

    const size_t slots = static_cast<size_t>(o.maxSeconds / kSlot);
    if (!o.check.empty()) {
        const std::vector<Action> input = readStart(o.check, slots);
        const fs::path dir = fs::temp_directory_path() / ("velk_replaycheck_" + std::to_string(::getpid()));
        const Outcome r = o.checkNudges ? rideNudged(o, input, dir) : ride(o, input, o.maxSeconds, dir);
        fs::remove_all(dir);
        if (r.done)
            std::printf("%s: finishes at %.2f s\n", o.level.c_str(), r.doneAt);
        else
            std::printf("%s: %s at %.2f s, x %.1f\n", o.level.c_str(), r.why.c_str(), r.failAt, r.x);
        return r.done ? 0 : 1;
    }
    std::vector<Action> best =
        o.start.empty() ? std::vector<Action>(slots, Action{1, 0}) : readStart(o.start, slots);
    const fs::path work =
        fs::temp_directory_path() / ("velk_replaysearch_" + o.level + "_" + std::to_string(::getpid()));
    std::mt19937_64 rng(o.seed);

    // With --robust a finish counts only if it also finishes with every key a frame early and a frame late,
    // so that a small change in the physics does not undo the replay.
    // Candidates are then ridden with the nudge that failed, until one passes all three.
    auto settle = [&](Outcome r) {
        if (!r.done || !o.robust) return r;
        return rideNudged(o, best, work / "nudged");
    };
    Outcome cur = settle(ride(o, best, o.maxSeconds, work / "base"));
    int back = 12, misses = 0;
    for (int round = 0; round < o.rounds && !cur.done; ++round) {
        std::printf("round %d: %s at %.2f s, x %.1f (window %.2f s)\n", round, cur.why.c_str(), cur.failAt,
                    cur.x, back * kSlot);
        std::fflush(stdout);
        const int failSlot = static_cast<int>((cur.failAt - kRideStart) / kSlot);
        const int lo = std::max(0, failSlot - back),
                  hi = std::min<int>(static_cast<int>(slots) - 1, failSlot + 1);
        std::vector<std::vector<Action>> cands(o.candidates, best);
        for (auto& c : cands) {
            std::uniform_int_distribution<int> kind(0, 2), at(lo, hi);
            std::uniform_real_distribution<double> u(0, 1);
            auto randomAction = [&] {
                const double t = u(rng), l = u(rng);
                return Action{t < 0.65 ? 1 : t < 0.9 ? 0 : -1, l < 0.45 ? 0 : l < 0.725 ? 1 : -1};
            };
            const int k = kind(rng);
            if (k == 0) {
                // Scattered changes.
                for (int i = lo; i <= hi; ++i)
                    if (u(rng) < 0.3) c[i] = randomAction();
            } else {
                // One held change over a stretch: easing off, braking, or a lean in the air.
                int a = at(rng), b = at(rng);
                if (a > b) std::swap(a, b);
                const Action act = randomAction();
                for (int i = a; i <= b; ++i) {
                    if (k == 1)
                        c[i].throttle = act.throttle;
                    else
                        c[i].lean = act.lean;
                }
            }
        }
        std::vector<Outcome> results(cands.size());
        std::atomic<size_t> nextJob{0};
        const double horizon = std::min(o.maxSeconds, cur.failAt + 5);
        std::vector<std::thread> pool;
        for (int j = 0; j < o.jobs; ++j)
            pool.emplace_back([&, j] {
                for (size_t n; (n = nextJob++) < cands.size();)
                    results[n] = ride(o, cands[n], horizon, work / ("job" + std::to_string(j)), cur.shift);
            });
        for (auto& t : pool) t.join();
        size_t pick = 0;
        for (size_t n = 1; n < results.size(); ++n)
            if (results[n].betterThan(results[pick])) pick = n;
        const Outcome& r = results[pick];
        if (r.done || r.failAt > cur.failAt + 0.3) {
            best = cands[pick];
            // The candidate ran only to its horizon: ride it to the end for its real outcome.
            cur = settle(r.done ? r : ride(o, best, o.maxSeconds, work / "base", cur.shift));
            back = 12;
            misses = 0;
        } else if (++misses % 3 == 0) {
            back = std::min(back + 8, 60);
        }
    }
    if (!cur.done) {
        std::fprintf(stderr,
                     "velk_replaysearch: no finishing input found for %s (best: %s at %.2f s, x %.1f)\n",
                     o.level.c_str(), cur.why.c_str(), cur.failAt, cur.x);
        fs::remove_all(work);
        return 1;
    }
    // Written without the search's dumps; the keys stay as they were past the finish.
    char margin[48];
    std::snprintf(margin, sizeof margin, " --robust --margin %.3f", o.margin);
    const std::string robustness = o.robust ? margin : "";
    char header[200];
    std::snprintf(
        header, sizeof header,
        "# %s with \"PlayerIndex\" %d: finishes at %.2f s of the run; made by velk_replaysearch%s\n",
        o.level.c_str(), std::max(o.rider, 0), cur.doneAt, robustness.c_str());
    std::ofstream(o.out) << script(best, cur.doneAt + kQuitAfterDone, o.seed, 0, header, o.rider);
    std::printf("finished %s at %.2f s; wrote %s\n", o.level.c_str(), cur.doneAt, o.out.c_str());
    fs::remove_all(work);
    return 0;
}
