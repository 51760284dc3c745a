// The settings page as a player meets it in the main menu, run by the velkmoto executable: every setting
// changed with the pad's focus ring, saved, applied at once and still in force on the next start; the mouse
// works it too, and Escape leaves it.
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/app/VelkmotoRun.h"

using nlohmann::json;
using velk_test::RunResult;

namespace {

class SettingsPage : public velk_test::VelkmotoRun {
  protected:
    void SetUp() override { makeFolder("velk-settings-"); }
    RunResult run(const std::string& name, const std::string& script) {
        return velkmoto("--headless --scene MainMenu --dump - --script '" + write(name, script).string() +
                        "'");
    }
};

// A pad press of the focused button: down, then up a frame or two later.
std::string press(double& t) {
    std::ostringstream s;
    s << "at " << t << " pad button a down\nat " << t + 0.05 << " pad button a up\n";
    t += 0.15;
    return s.str();
}

std::string move(double& t, const char* dpad) {
    std::ostringstream s;
    s << "at " << t << " pad button " << dpad << " down\nat " << t + 0.05 << " pad button " << dpad
      << " up\n";
    t += 0.15;
    return s.str();
}

}  // namespace

TEST_F(SettingsPage, EverySettingChangedByThePadIsSavedAppliedAndKeptForTheNextStart) {
    double t = 1.3;
    std::string s = "at 1.0 click OpenSettings\n";
    s += move(t, "dpdown");  // the first press takes the top-left button: music "<"
    s += press(t);           // music 90 %
    s += move(t, "dpright");
    s += move(t, "dpdown");  // effects ">"
    s += move(t, "dpleft");  // effects "<"
    s += press(t);
    s += press(t);           // effects 80 %
    s += move(t, "dpdown");  // full screen "<"
    s += press(t);           // on
    s += move(t, "dpright");
    s += move(t, "dpdown");  // frame-rate cap ">"
    s += press(t);           // 30 fps
    s += move(t, "dpdown");  // quality ">"
    s += press(t);           // low
    s += move(t, "dpdown");  // vsync ">"
    s += press(t);           // off
    std::ostringstream tail;
    tail << "at " << t << " dump\nat " << t + 0.1 << " key down Escape\nat " << t + 0.15
         << " key up Escape\nat " << t + 0.4 << " dump\nat " << t + 0.5 << " quit\n";
    RunResult r = run("pad.txt", s + tail.str());
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_GE(d.size(), 2u);
    const json on = d[0];
    EXPECT_EQ(on["settings"], json::parse(R"({"music": 90, "effects": 80, "fullscreen": true, "vsync": false,
                                              "frameRateCap": 30, "quality": 0})"));
    for (auto [key, value] : {std::pair<const char*, int>{"MusicVolume", 90},
                              {"EffectsVolume", 80},
                              {"Fullscreen", 1},
                              {"FrameRateCap", 30},
                              {"QualityChoice", 0},
                              {"Vsync", 0}})
        EXPECT_EQ(on["prefs"][key], value) << key;
    const json& texts = on["ui"]["texts"];
    EXPECT_EQ(texts["SettingsMusicValue"], "90 %") << texts.dump();
    EXPECT_EQ(texts["SettingsEffectsValue"], "80 %");
    EXPECT_EQ(texts["SettingsFullscreenValue"], "On");
    EXPECT_EQ(texts["SettingsFrameRateValue"], "30 fps");
    EXPECT_EQ(texts["SettingsQualityValue"], "Low");
    EXPECT_EQ(texts["SettingsVsyncValue"], "Off");

    // Escape leaves the page for the main menu, the settings kept.
    const json& after = d[1];
    std::string active = after["ui"]["active"].dump();
    EXPECT_EQ(active.find("\"SettingsBackdrop\""), std::string::npos) << active;
    EXPECT_NE(active.find("\"OpenSettings\""), std::string::npos) << active;
    EXPECT_EQ(after["settings"], on["settings"]);

    // The next start applies what was saved before anything is pressed, and the mouse works the page.
    RunResult again = run("mouse.txt",
                          "at 0.5 dump\nat 1.0 click OpenSettings\nat 1.3 click SettingsMusicUp\n"
                          "at 1.4 click SettingsFrameRateDown\nat 1.6 dump\nat 1.7 quit\n");
    ASSERT_EQ(again.status, 0) << again.err;
    auto d2 = again.dumps();
    ASSERT_GE(d2.size(), 2u);
    EXPECT_EQ(d2[0]["settings"], on["settings"]);
    EXPECT_EQ(d2[1]["settings"]["music"], 100);
    EXPECT_EQ(d2[1]["settings"]["frameRateCap"], -1) << "one step down from 30 fps is the display's rate";
    EXPECT_EQ(d2[1]["prefs"]["MusicVolume"], 100);
}
