/*
 * Gathers the world's state, the contributors' entries, the saved preferences and the queued log
 * lines into one JSON object, and renders it as a single line. A log sink queues lines for as long
 * as the object lives, and capture empties that queue under the mutex both share. Capture writes
 * its own entries first, then runs the contributors in the order they were added.
 */
#include "app/StateDump.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace velk {

namespace {

StateDump::Json vec(const engine::Vec3& v) {
    return StateDump::Json::array({v.x, v.y, v.z});
}

const char* levelName(engine::LogLevel l) {
    switch (l) {
        case engine::LogLevel::Info:
            return "info";
        case engine::LogLevel::Warning:
            return "warning";
        case engine::LogLevel::Error:
            return "error";
    }
    return "info";
}

}  // namespace

// The sink captures this, so it must be removed before the object goes; the destructor does that.
StateDump::StateDump() {
    sink_ = engine::log::addSink([this](const engine::LogLine& l) {
        std::lock_guard lock(logMutex_);
        pendingLog_.push_back(std::string("[") + levelName(l.level) + "] " + l.text);
    });
}

StateDump::~StateDump() {
    engine::log::removeSink(sink_);
}

StateDump::Json StateDump::capture(engine::World& world) {
    Json d;
    const engine::Time& t = world.time();
    d["frame"] = t.frameCount;
    d["time"] = t.realTime;
    d["scene"] = world.sceneName;
    d["timeScale"] = t.timeScale;
    if (engine::Object* p = world.findWithTag("Player")) {
        Json pj;
        pj["position"] = vec(p->transform().position());
        pj["velocity"] = vec({});
        pj["euler"] = vec(p->transform().eulerAngles());
        d["player"] = pj;
    } else {
        d["player"] = nullptr;
    }
    // Placeholders set before the contributors run, so these keys exist even when no contributor
    // fills them.
    d["menu"] = nullptr;
    d["ui"] = Json::object();
    d["audio"] = nullptr;
    for (auto& c : contributors_) c(d, world);
    // The store's keys are unique: appending skips the ordered object's search for each key, which made a
    // large store's dump quadratic.
    Json prefs = Json::object();
    auto& saved = prefs.get_ref<Json::object_t&>();
    auto entries = engine::prefs().entries();
    saved.reserve(entries.size());
    for (auto& e : entries) {
        if (e.isInt)
            saved.emplace_back(std::move(e.key), e.intValue);
        else
            saved.emplace_back(std::move(e.key), std::move(e.text));
    }
    d["prefs"] = std::move(prefs);
    // Locked this late so that contributors run without the mutex: one that logs would reach the
    // sink, which takes the same non-recursive lock. Such lines still land in this dump.
    std::lock_guard lock(logMutex_);
    d["log"] = pendingLog_;
    pendingLog_.clear();
    return d;
}

std::string StateDump::text(const Json& dump) {
    return dump.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace velk
