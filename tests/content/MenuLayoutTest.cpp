// Nothing is cut off and nothing covers the game: at 4:3, 16:9 and 21:9 sizes from 800 x 600 to 3840 x 1600
// every button and text of every menu page is inside the window, the menus keep out of the advert
// banner's strip, and in a level the banner is gone and no other top-level panel lies over the HUD clock
// or the score card.
#include <string>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/core/VelkEvents.h"
#include "tests/content/MenuWalk.h"

namespace {

struct Size {
    int width, height;
};
const Size kSizes[] = {{800, 600}, {1280, 720}, {2560, 1080}, {3840, 1600}};

// A page: how to reach it from the main menu, and its panel.
struct Page {
    const char* panel;
    std::vector<const char*> clicks;
};
const Page kPages[] = {
    {"MainMenuPanel", {}},
    {"PlayerSelectionPanel", {"Play"}},
    {"LevelSelectionPanel", {"Play", "Select"}},
    {"AirportLevelPanel", {"Play", "Select", "Airport"}},
    {"SkyLevelPanel", {"Play", "Select", "Sky"}},
    {"ControllerSelectionPanel", {"Play", "Select", "Airport", "AirportLevel_1"}},
    {"StorePanel", {"Store"}},
    {"FreeCoinsPanel", {"FreeCoins"}},
    {"CreditPanel", {"Credit"}},
    {"ControlsPanel", {"ControlsMenu"}},
    {"ReplayListPanel", {"OpenReplayList"}},
    {"ExitPanel", {"Exit"}},
};

bool overlaps(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool isDescendant(const engine::Object* o, const engine::Object* of) {
    for (; o; o = o->parent())
        if (o == of) return true;
    return false;
}

engine::Object* rootCanvasOf(engine::Object* o) {
    engine::Object* root = nullptr;
    for (; o; o = o->parent())
        if (o->getComponent<engine::Canvas>()) root = o;
    return root;
}

class MenuLayout : public menu_walk::MenuWalk {
  protected:
    engine::ScreenRect rectOf(engine::Object* o) { return o->getComponent<engine::UiRect>()->screenRect(); }
    bool fullWindow(engine::Object* o) {
        const engine::ScreenRect r = rectOf(o);
        return r.width >= engine::Screen::width() - 1 && r.height >= engine::Screen::height() - 1;
    }
    void waitForBanner() {
        for (int i = 0; i < 120 && !active("AdBannerStrip"); ++i) frames(1);
        ASSERT_TRUE(sees("AdBannerStrip")) << "the banner is up in the menus";
        settle();
    }
    // Every button and every text with words on the panel must be seen.
    void expectWhollyShown(engine::Object* panel) {
        const auto seen = visible();
        for (auto& o : world().objects()) {
            if (o->isDestroyed() || !o->activeInHierarchy() || !isDescendant(o.get(), panel)) continue;
            auto* text = o->getComponent<engine::UiText>();
            const bool words =
                text && text->enabled() && text->text.find_first_not_of(' ') != std::string::npos;
            if (!o->getComponent<engine::UiButton>() && !words) continue;
            EXPECT_TRUE(seen.count(o->name())) << o->name() << " is cut off or hidden";
        }
    }
    // No widget seen, other than the window's backdrops and the target's own canvas, lies over it.
    void expectUncovered(engine::Object* target) {
        ASSERT_TRUE(target);
        engine::Object* own = rootCanvasOf(target);
        for (engine::Object* o : engine::UiVisibility::visible(world())) {
            if (isDescendant(o, own) || fullWindow(o)) continue;
            EXPECT_FALSE(overlaps(rectOf(o), rectOf(target))) << o->name() << " lies over " << target->name();
        }
    }
};

TEST_F(MenuLayout, EveryPageFitsEveryWindowShapeBelowTheBanner) {
    for (const Size& s : kSizes) {
        for (const Page& p : kPages) {
            SCOPED_TRACE(std::string(p.panel) + " at " + std::to_string(s.width) + " x " +
                         std::to_string(s.height));
            resize(s.width, s.height);
            startFromSplash();
            waitForBanner();
            for (const char* c : p.clicks) {
                click(c);
                if (HasFatalFailure()) return;
            }
            engine::Object* panel = active(p.panel);
            ASSERT_TRUE(panel);
            expectWhollyShown(panel);
            expectUncovered(active("AdBannerStrip"));
        }
    }
}

TEST_F(MenuLayout, InALevelTheBannerHidesAndNothingLiesOverTheClockOrTheScoreCard) {
    for (const Size& s : kSizes) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        resize(s.width, s.height);
        startFromSplash();
        waitForBanner();
        startLevel();
        EXPECT_FALSE(world().service<engine::AdService>()->bannerUp()) << "no banner while riding";
        EXPECT_FALSE(sees("AdBannerStrip"));
        ASSERT_TRUE(sees("ClockPanel"));
        expectUncovered(visibleObject("ClockPanel"));
        // The finish's card, as the finish line raises it.
        game::VelkEvents::OnGameComplete.raise();
        settle();
        ASSERT_TRUE(sees("ScoreCardBody"));
        expectUncovered(visibleObject("ScoreCardBody"));
        expectWhollyShown(active("ScoreCard"));
    }
}

}  // namespace
