// The gallery scene driven by scripts, as a level author or a bot would: a button's action in the dump,
// every advert kind answered each way, the banner kept across a reload, and pictures of the overlays.

#include <filesystem>
#include <string>

#include "tests/app/VelkmotoRun.h"
#include "tests/engine/render/GlTestHarness.h"
#include "tests/engine/render/RenderContent.h"

namespace fs = std::filesystem;

namespace {

using velk_test::RunResult;

class GalleryRun : public velk_test::VelkmotoRun {
  protected:
    // The folder carries the process id: another checkout's tests may run the same test at the same time.
    void SetUp() override { makeFolder("velk-gallery-"); }
    // Writes the script to the same s.txt on each call, so a later run in a test replaces the
    // earlier script. The dumps go to standard output, and extra lands at the end of the command
    // line.
    RunResult run(const std::string& script, const std::string& extra = "") {
        auto file = write("s.txt", script);
        return velkmoto("--headless --scene Gallery --dump - --script '" + file.string() + "' " + extra);
    }
    static bool has(const nlohmann::json& list, const std::string& s) {
        for (auto& e : list)
            if (e == s) return true;
        return false;
    }
};

TEST_F(GalleryRun, AClickedButtonsActionShowsInTheDump) {
    RunResult r =
        run("at 0.5 click GallerySavePref\nat 0.6 dump\n"
            "at 0.7 click OpenReviewLink\nat 0.8 dump\n"
            "at 0.9 click GalleryShowPopup\nat 1.0 quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    // Two dump commands and the one a run writes as it ends. The popup is clicked at 0.9, after
    // the second dump, so d[1] must lack it and only the closing dump, d[2], can show it.
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["prefs"]["GalleryChoice"], 7);
    EXPECT_EQ(d[0]["vibrations"], nlohmann::json::array({5}));
    EXPECT_FALSE(has(d[1]["ui"]["active"], "PopupPanelBody"));
    EXPECT_TRUE(has(d[2]["ui"]["active"], "PopupPanelBody"));
    ASSERT_EQ(d[1]["links"].size(), 1u);
    EXPECT_EQ(d[1]["links"][0]["opened"], "https://play.google.com/store/apps/details?id=com.velkmoto.game")
        << "headless records the link and opens nothing";
}

TEST_F(GalleryRun, EveryAdvertKindAnsweredEachWay) {
    struct Case {
        const char* button;
        const char* placement;
        const char* answer;
        int coins;
    };
    // Either kind pays 250 coins for a finish and nothing for a skip or a failure; those two are
    // told apart by the warning looked for in the log below.
    const Case cases[] = {
        {"ShowInterstitial", "bikeint1", "finish", 250}, {"ShowInterstitial", "bikeint1", "skip", 0},
        {"ShowInterstitial", "bikeint1", "fail", 0},     {"ShowRewarded", "rewardedVideo", "finish", 250},
        {"ShowRewarded", "rewardedVideo", "skip", 0},    {"ShowRewarded", "rewardedVideo", "fail", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.answer);
        // The dump at 2.5 falls between the click and the answer at 3.0, so it shows the advert
        // up; the one at 3.1 shows what the answer left behind.
        RunResult r = run(std::string("at 2.0 click ") + c.button + "\nat 2.5 dump\nat 3.0 ad " + c.answer +
                          "\nat 3.1 dump\nat 3.2 quit\n");
        ASSERT_EQ(r.status, 0) << r.err;
        auto d = r.dumps();
        ASSERT_EQ(d.size(), 3u);
        EXPECT_EQ(d[0]["ads"]["showing"], c.placement);
        EXPECT_TRUE(d[1]["ads"]["showing"].is_null());
        // The key may be missing when no coins were paid; value() then reads it as 0.
        EXPECT_EQ(d[1]["prefs"].value("TotalCurrency", 0), c.coins);
        const bool warned =
            d[1]["log"].dump().find("The ad did not finish due to an error.") != std::string::npos;
        EXPECT_EQ(warned, std::string(c.answer) == "fail");
        // Saved coins would carry into the next case: after the first one's finish, the skip that
        // follows would read 250 where 0 is expected.
        fs::remove_all(dir / "save");
    }
}

TEST_F(GalleryRun, TheSkipButtonAndTheClockEndAdsWithoutTheScriptAndTheBannerOutlivesAReload) {
    // The rewarded video starts at 8.0 and lasts 10 s, so the dump at 18.5 sees its coins with no
    // ad command in the script. The interstitial skipped before it paid none, so the 250 are the
    // video's alone.
    RunResult r = run(
        "at 2.0 click ShowInterstitial\nat 4.5 click AdSkip\nat 4.6 dump\n"
        "at 8.0 click ShowRewarded\nat 18.5 dump\n"
        "at 19.0 click BannerOn\nat 20.5 dump\nat 20.6 click ReloadGallery\nat 21.5 dump\nat 21.6 quit\n");
    ASSERT_EQ(r.status, 0) << r.err;
    auto d = r.dumps();
    ASSERT_EQ(d.size(), 5u);
    EXPECT_TRUE(d[0]["ads"]["showing"].is_null()) << "skipped by its button";
    EXPECT_EQ(d[0]["prefs"].value("TotalCurrency", 0), 0);
    EXPECT_EQ(d[1]["prefs"].value("TotalCurrency", 0), 250) << "the video ran its 10 s out: finished";
    EXPECT_TRUE(d[2]["ads"]["banner"]);
    EXPECT_TRUE(has(d[2]["ui"]["active"], "AdBannerStrip"));
    EXPECT_TRUE(d[3]["ads"]["banner"]);
    EXPECT_TRUE(has(d[3]["ui"]["active"], "AdBannerStrip")) << "the strip stays across the scene load";
    EXPECT_NE(d[3]["log"].dump().find("scene 'Gallery' loaded"), std::string::npos);
}

TEST_F(GalleryRun, PicturesOfTheGalleryAndEachOverlay) {
    if (engine::render::testing::glDisabledByEnvironment()) GTEST_SKIP() << "VELKMOTO_NO_GL=1";
    const fs::path gallery = dir / "gallery.png", inter = dir / "interstitial.png", video = dir / "video.png",
                   banner = dir / "banner.png";
    // Each advert is ended before the next overlay is asked for, at 5.0 and 12.5, so no picture
    // holds two of them. The video's picture at 12.0 comes 4 s into its 10 s, while it is still
    // up.
    RunResult r =
        run("at 1.0 screenshot " + gallery.string() + "\nat 2.0 click ShowInterstitial\nat 4.5 screenshot " +
                inter.string() + "\nat 5.0 ad skip\nat 8.0 click ShowRewarded\nat 12.0 screenshot " +
                video.string() + "\nat 12.5 ad finish\nat 13.0 click BannerOn\nat 14.5 screenshot " +
                banner.string() + "\nat 14.6 quit\n",
            "");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const fs::path& p : {gallery, inter, video, banner}) {
        SCOPED_TRACE(p.string());
        auto im = engine::render::testing::readPng(p.string());
        ASSERT_FALSE(im.empty());
        EXPECT_GE(engine::render::testing::distinctColours(im), 20) << "a drawn picture, not a flat fill";
    }
}

}  // namespace
