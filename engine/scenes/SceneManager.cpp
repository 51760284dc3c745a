#include "engine/scenes/SceneManager.h"

#include <optional>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/scenes/JsonReader.h"
#include "engine/scenes/SceneBuilder.h"
#include "engine/scenes/SceneError.h"
#include "engine/scenes/SceneParser.h"
#include "engine/scenes/Template.h"

namespace engine {

// What the parse thread hands back. It writes desc or error, then sets finished; nothing else is shared.
struct SceneManager::ParseJob {
    std::atomic<bool> finished{false};
    std::optional<SceneDesc> desc;
    std::string error;
};

struct SceneManager::Pending {
    std::string name;
    int index = -1;
    std::shared_ptr<AsyncLoad> async;  // null: an immediate load
    std::shared_ptr<ParseJob> job;
    std::thread thread;
    bool parsedSeen = false;  // a headless run has shown the parsed load at 0.9 for one frame
    ~Pending() {
        if (thread.joinable()) thread.join();
    }
};

SceneManager::SceneManager(Engine& engine, std::filesystem::path contentDir)
    : engine_(engine), world_(engine.world()), contentDir_(std::move(contentDir)), assets_(contentDir_) {
    readBuild();
    world_.setService<SceneManager>(this);
}

SceneManager::~SceneManager() {
    pending_.clear();  // joins the parse threads
    if (world_.service<SceneManager>() == this) world_.setService<SceneManager>(nullptr);
    engine_.removeSystem(this);  // whoever added it, the frame never calls a destroyed system
}

void SceneManager::readBuild() {
    auto file = contentDir_ / "build.json";
    try {
        auto j = JsonReader::parse(SceneParser::readFile(file), file.string());
        ScenePlace place(file.string(), "", "", "scenes");
        auto scenes = j.is_object() ? j.find("scenes") : j.end();
        if (!j.is_object() || scenes == j.end() || !scenes->is_array())
            throw SceneError(place, "expected {\"scenes\": [\"Splash\", \"MainMenu\", ...]}");
        for (auto& s : *scenes) {
            if (!s.is_string() || s.get_ref<const std::string&>().empty())
                throw SceneError(place, "expected scene names");
            const std::string& name = s.get_ref<const std::string&>();
            if (std::string problem = contentNameProblem(name); !problem.empty())
                throw SceneError(place, "'" + name + "' is not a scene name: " + problem);
            if (!buildIndex_.emplace(name, static_cast<int>(build_.size())).second)
                throw SceneError(place, "'" + name + "' is listed twice");
            build_.push_back(name);
        }
    } catch (const SceneError& e) {
        build_.clear();
        buildIndex_.clear();
        fail(e.what(), nullptr);
    }
}

void SceneManager::reloadBuild() {
    build_.clear();
    buildIndex_.clear();
    lastError_.clear();
    readBuild();
}

int SceneManager::buildIndexOf(const std::string& name) const {
    auto it = buildIndex_.find(name);
    return it == buildIndex_.end() ? -1 : it->second;
}

const std::string& SceneManager::activeSceneName() const {
    return world_.sceneName;
}
int SceneManager::activeSceneIndex() const {
    return world_.sceneBuildIndex;
}

std::filesystem::path SceneManager::sceneFile(const std::string& name) const {
    if (auto it = external_.find(name); it != external_.end() && buildIndexOf(name) < 0) return it->second;
    return contentDir_ / "scenes" / (name + ".json");
}

void SceneManager::addExternalScene(const std::string& name, std::filesystem::path file) {
    external_[name] = std::move(file);
}

void SceneManager::removeExternalScene(const std::string& name) {
    external_.erase(name);
}

bool SceneManager::hasScene(const std::string& name) const {
    return buildIndexOf(name) >= 0 || external_.count(name) > 0;
}

SceneDesc SceneManager::parse(const std::filesystem::path& file, const std::string& name, bool external,
                              const std::function<void(float)>& progress) {
    if (!external) return SceneParser::parseSceneFile(file, progress);
    SceneDesc desc = SceneParser::parseScene(SceneParser::readFile(file), file.string(), "", progress);
    desc.name = name;
    return desc;
}

bool SceneManager::findScene(const std::string& name, int& index) {
    index = buildIndexOf(name);
    if (index >= 0 || external_.count(name)) return true;
    fail("no scene '" + name + "' in the build (" + (contentDir_ / "build.json").string() + ")", nullptr);
    return false;
}

void SceneManager::fail(const std::string& message, AsyncLoad* load) {
    log::error(message);
    lastError_ = message;
    if (load) {
        load->failed_ = true;
        load->error_ = message;
        load->done_ = true;
    }
}

bool SceneManager::checkIndex(int index) {
    if (index >= 0 && index < sceneCount()) return true;
    fail("no scene with build index " + std::to_string(index) + " (the build has " +
             std::to_string(sceneCount()) + ")",
         nullptr);
    return false;
}

bool SceneManager::loadScene(const std::string& name) {
    int index = -1;
    if (!findScene(name, index)) return false;
    auto p = std::make_unique<Pending>();
    p->name = name;
    p->index = index;
    pending_.push_back(std::move(p));
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    return checkIndex(buildIndex) && loadScene(build_[buildIndex]);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(const std::string& name) {
    int index = -1;
    if (!findScene(name, index)) return nullptr;
    auto p = std::make_unique<Pending>();
    p->name = name;
    p->index = index;
    p->async = std::make_shared<AsyncLoad>(name, index);
    p->job = std::make_shared<ParseJob>();
    // The thread only reads the file and builds the plain description; the world is never touched there.
    p->thread =
        std::thread([job = p->job, load = p->async, file = sceneFile(name), name, external = index < 0] {
            try {
                job->desc = parse(file, name, external, [&](float f) {
                    load->progress_.store(0.89f * f, std::memory_order_relaxed);
                });
            } catch (const std::exception& e) {
                job->error = e.what();
            }
            // 0.9 only once the result is handed over: whoever reads 0.9 may count on the next frame.
            job->finished.store(true, std::memory_order_release);
            load->progress_.store(0.9f, std::memory_order_release);
        });
    auto load = p->async;
    pending_.push_back(std::move(p));
    return load;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    return checkIndex(buildIndex) ? loadSceneAsync(build_[buildIndex]) : nullptr;
}

bool SceneManager::loadSceneNow(const std::string& name) {
    int index = -1;
    if (!findScene(name, index)) return false;
    try {
        SceneDesc desc = parse(sceneFile(name), name, index < 0);
        return activate(desc, name, index, nullptr);
    } catch (const SceneError& e) {
        fail(e.what(), nullptr);
        return false;
    }
}

bool SceneManager::activate(SceneDesc& desc, const std::string& name, int index, AsyncLoad* load) {
    // Assets are read afresh for each scene, so edited templates show on the next load.
    assets_.clear();
    SceneBuilder builder(desc, assets_);
    try {
        builder.prepare();
    } catch (const SceneError& e) {
        fail(e.what(), load);
        return false;
    }
    // Only a scene that passed every check replaces the old one.
    world_.clearScene();
    engine_.resetSceneClock();
    world_.sceneName = name;
    world_.sceneBuildIndex = index;
    ++activations_;
    lastError_.clear();
    builder.build(world_);
    if (load) {
        load->progress_.store(1.0f, std::memory_order_relaxed);
        load->done_ = true;
    }
    log::info("scene '" + name + "' loaded");
    return true;
}

void SceneManager::switchScene(World&) {
    // One scene change a frame, in the order asked; a background load holds back the ones behind it.
    // (Also when the manager was enlisted twice: it enlists itself.)
    if (world_.time().frameCount == lastSwitchFrame_) return;
    lastSwitchFrame_ = world_.time().frameCount;
    while (!pending_.empty()) {
        Pending& p = *pending_.front();
        bool activated = false;
        if (p.async) {
            // A headless or recorded run waits for the parse and activates on the frame after: the same
            // script takes the same frames however fast the parse thread is.
            if (Application::loadsFrameExact() && !p.parsedSeen) {
                if (p.thread.joinable()) p.thread.join();
                p.parsedSeen = true;
                return;
            }
            if (!p.job->finished.load(std::memory_order_acquire)) return;
            if (p.thread.joinable()) p.thread.join();
            if (!p.job->error.empty()) {
                fail(p.job->error, p.async.get());
            } else {
                if (!p.async->allowActivation_) return;
                activated = activate(*p.job->desc, p.name, p.index, p.async.get());
            }
        } else {
            try {
                SceneDesc desc = parse(sceneFile(p.name), p.name, p.index < 0);
                activated = activate(desc, p.name, p.index, nullptr);
            } catch (const SceneError& e) {
                fail(e.what(), nullptr);
            }
        }
        pending_.pop_front();
        if (activated) return;
    }
}

std::shared_ptr<Template> SceneManager::loadTemplate(const std::string& name) {
    std::string err;
    auto t = assets_.load<Template>(name, err);
    if (!t) log::error("cannot load template '" + name + "': " + err);
    return t;
}

}  // namespace engine
