/*
 * Builds one JSON snapshot of the world, its contributors' entries, the preferences and the log. A
 * log sink gathers lines between captures, and each capture empties that buffer.
 */
#include "engine/platform/StateDump.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace engine {

namespace {

StateDump::Json vec(const Vec3& v) {
    return StateDump::Json::array({v.x, v.y, v.z});
}

const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

std::vector<StateDump::Contributor>& StateDump::globalContributors() {
    // A function-local static is built on first use, so systems may register from static
    // initialisers in any order.
    static std::vector<Contributor> c;
    return c;
}

StateDump::StateDump() {
    sink_ = log::addSink([this](const LogLine& l) {
        std::lock_guard lock(logMutex_);
        pendingLog_.push_back(std::string("[") + levelName(l.level) + "] " + l.text);
    });
}

StateDump::~StateDump() {
    // The sink holds `this`, so it must be gone before the members it writes to are destroyed.
    log::removeSink(sink_);
}

StateDump::Json StateDump::capture(World& world) {
    Json d;
    const Time& t = world.time();
    d["frame"] = t.frameCount;
    d["time"] = t.realTime;
    d["scene"] = world.sceneName;
    d["timeScale"] = t.timeScale;
    if (Object* p = world.findWithTag("Player")) {
        Json pj;
        pj["position"] = vec(p->transform().position());
        pj["velocity"] = vec({});
        pj["euler"] = vec(p->transform().eulerAngles());
        d["player"] = pj;
    } else {
        d["player"] = nullptr;
    }
    d["menu"] = nullptr;
    d["ui"] = Json::object();
    d["audio"] = nullptr;
    // These run after the defaults above, so they can replace the nulls and the zero velocity;
    // this dump's own contributors run last and win over the global ones.
    for (auto& c : globalContributors()) c(d, world);
    for (auto& c : contributors_) c(d, world);
    Json prefs = Json::object();
    for (auto& e : engine::prefs().entries()) {
        if (e.isInt)
            prefs[e.key] = e.intValue;
        else
            prefs[e.key] = e.text;
    }
    d["prefs"] = prefs;
    // Locked only now because a contributor that logs enters the sink on this same thread, and the
    // mutex is not recursive: locking earlier would deadlock. Lines logged by contributors thus
    // land in this dump.
    std::lock_guard lock(logMutex_);
    d["log"] = pendingLog_;
    pendingLog_.clear();
    return d;
}

}  // namespace engine
