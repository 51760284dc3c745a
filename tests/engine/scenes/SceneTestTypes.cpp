/*
 * Backs the scene tests with components that can be filled from scene data and with a throwaway
 * content folder. The reflection blocks tie field names to members, while the probe's hooks append
 * a line per call to a list shared by the whole process. Nothing here empties that list, so a test
 * that compares it whole has to clear it first.
 */
#include "tests/engine/scenes/SceneTestTypes.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Object.h"

namespace scenetest {

using namespace engine;

std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

// Copies two fields as they stand when the hook runs, so a test can tell later whether target and
// label were filled in before creation.
void SceneTestProbe::onCreate() {
    targetAtCreate = static_cast<bool>(target);
    labelAtCreate = label;
    events().push_back("create:" + object()->path());
}
void SceneTestProbe::onEnable() {
    events().push_back("enable:" + object()->path());
}
void SceneTestProbe::onDisable() {
    events().push_back("disable:" + object()->path());
}
void SceneTestProbe::onDestroy() {
    events().push_back("destroy:" + object()->path());
}

VELK_REGISTER_AT_START(SceneTestMode)
VELK_ENUM(SceneTestMode, "Idle", "Run", "Jump")

VELK_REGISTER_AT_START(SceneTestWheel)
VELK_RECORD(SceneTestWheel) {
    t.field("radius", &SceneTestWheel::radius)
        .field("offset", &SceneTestWheel::offset)
        .field("hub", &SceneTestWheel::hub);
}

VELK_REGISTER_AT_START(SceneTestProbe)
VELK_REFLECT(SceneTestProbe, engine::Behaviour) {
    t.field("flag", &SceneTestProbe::flag)
        .field("count", &SceneTestProbe::count)
        .field("speed", &SceneTestProbe::speed)
        .field("label", &SceneTestProbe::label)
        .field("size", &SceneTestProbe::size)
        .field("offset", &SceneTestProbe::offset)
        .field("turn", &SceneTestProbe::turn)
        .field("tint", &SceneTestProbe::tint)
        .field("mode", &SceneTestProbe::mode)
        .field("target", &SceneTestProbe::target)
        .field("peer", &SceneTestProbe::peer)
        .field("anchor", &SceneTestProbe::anchor)
        .field("prefab", &SceneTestProbe::prefab)
        .field("numbers", &SceneTestProbe::numbers)
        .field("targets", &SceneTestProbe::targets)
        .field("wheel", &SceneTestProbe::wheel)
        .field("wheels", &SceneTestProbe::wheels);
}

VELK_REGISTER_AT_START(SceneTestOther)
VELK_REFLECT(SceneTestOther, engine::Behaviour) {
    t.field("mass", &SceneTestOther::mass);
}
VELK_REGISTER_AT_START(SceneTestWaiter)
VELK_REFLECT(SceneTestWaiter, engine::Behaviour) {}

// Parameterised tests have slashes in their names, which would make extra folder levels, so
// "A/B.C/0" becomes "A_B.C_0". The process id keeps parallel runs apart, and leftovers under the
// same name are deleted first.
TempContent::TempContent() {
    auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "scene";
    std::replace(name.begin(), name.end(), '/', '_');
    dir_ = std::filesystem::temp_directory_path() / ("velk-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "templates");
}

// The error_code overload keeps a failed removal from throwing out of the destructor, which would
// end the test process.
TempContent::~TempContent() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

// The stream is a temporary that closes at the end of the statement, so the text is written out
// before a test goes on to load it.
void TempContent::write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Scenes A and B give {"scenes": ["A", "B"]}, and an empty list gives []. Names go in unescaped,
// so they must be plain text.
void TempContent::build(const std::vector<std::string>& scenes) const {
    std::string list;
    for (auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    write(dir_ / "build.json", "{\"scenes\": [" + list + "]}");
}

void TempContent::scene(const std::string& name, const std::string& text) const {
    write(dir_ / "scenes" / (name + ".json"), text);
}

void TempContent::templ(const std::string& name, const std::string& text) const {
    write(dir_ / "templates" / (name + ".json"), text);
}

}  // namespace scenetest
