/*
 * Gives a ride test its own content and save folders in the system's temporary directory and runs
 * the game on them. The constructor links in templates and materials, copies the fixture's scenes
 * and lists them in build.json; a test may then add scenes or templates. load() reads that list
 * again before it loads, so additions have to come before it. The save store lives in the same
 * tree and is let go before the tree is deleted.
 */
#include <unistd.h>

#include <fstream>

#include "tests/content/RideScenario.h"

namespace fs = std::filesystem;

namespace ride_scenario {

namespace {

const fs::path kSource = VELKMOTO_SOURCE_DIR;
const fs::path kFixture = kSource / "tests" / "fixtures" / "ride";

// Links every file of `from` into `to`; a later link of the same name wins.
void linkFiles(const fs::path& from, const fs::path& to) {
    if (!fs::is_directory(from)) return;
    for (auto& e : fs::directory_iterator(from)) {
        const fs::path link = to / e.path().filename();
        // create_symlink fails on a name that exists, so the old link goes first; removing a name
        // that isn't there is no error.
        fs::remove(link);
        fs::create_symlink(e.path(), link);
    }
}

}  // namespace

FixtureContent::FixtureContent() {
    static int serial = 0;
    // Process id plus a counter: test processes running side by side, and two fixtures in one
    // process, get separate folders.
    root_ = fs::temp_directory_path() /
            ("velk-ride-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(root_);
    content_ = root_ / "content";
    save_ = root_ / "save";
    fs::create_directories(content_ / "scenes");
    fs::create_directories(content_ / "templates");
    fs::create_directories(save_);
    // The game's templates first: a fixture template of the same name is the one a test means.
    linkFiles(kSource / "content" / "templates", content_ / "templates");
    linkFiles(kFixture / "templates", content_ / "templates");
    fs::create_directory_symlink(kSource / "content" / "materials", content_ / "materials");
    for (auto& e : fs::directory_iterator(kFixture / "scenes")) {
        fs::copy_file(e.path(), content_ / "scenes" / e.path().filename());
        build_.push_back(e.path().stem().string());
    }
    writeBuild();
}

FixtureContent::~FixtureContent() {
    // With an error code a failed removal is ignored; an exception leaving a destructor would end
    // the test program.
    std::error_code ec;
    fs::remove_all(root_, ec);
}

void FixtureContent::scene(const std::string& name, const std::string& json) {
    std::ofstream(content_ / "scenes" / (name + ".json")) << json;
    if (std::find(build_.begin(), build_.end(), name) == build_.end()) build_.push_back(name);
    writeBuild();
}

void FixtureContent::templateFile(const std::string& name, const std::string& json) {
    const fs::path file = content_ / "templates" / (name + ".json");
    // The name may be a link into the source tree: writing through it would overwrite the game's
    // own template.
    fs::remove(file);
    std::ofstream(file) << json;
}

void FixtureContent::writeBuild() {
    std::ofstream out(content_ / "build.json");
    out << R"({"scenes": [)";
    for (size_t i = 0; i < build_.size(); ++i) out << (i ? ", " : "") << '"' << build_[i] << '"';
    out << "]}";
}

RideScenario::RideScenario() {
    reopenStore();
}

RideScenario::~RideScenario() {
    systems.reset();
    // The store is a file in the fixture's folder, which goes next.
    engine::setPrefs(nullptr);
}

void RideScenario::reopenStore() {
    engine::setPrefs(nullptr);
    engine::setPrefs(engine::Prefs::open(content.saveDir()));
}

void RideScenario::load(const std::string& scene) {
    // Read again, so that scenes a test adds are in the build.
    systems->scenes().reloadBuild();
    // A failed ASSERT returns from load() alone; the calling test goes on.
    ASSERT_TRUE(systems->scenes().loadSceneNow(scene)) << systems->scenes().lastError();
    frame();
}

void RideScenario::loadRiding(const std::string& scene) {
    engine::prefs().setInt(game::PrefKeys::AlreadyShownCount, 2);
    load(scene);
}

bool RideScenario::rideTo(float x, double limit) {
    press(engine::Key::UpArrow);
    const bool reached = until([&] { return bikeTransform().position().x > x; }, limit);
    release(engine::Key::UpArrow);
    return reached;
}

}  // namespace ride_scenario
