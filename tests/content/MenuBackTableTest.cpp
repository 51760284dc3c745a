// Back always goes back: every page and dialog of the menu scene walked from a fresh save, stepped back from
// with Escape, with a pad's B and with its own on-screen button, asserting after each step which page is
// on screen (only that page's marker of all the pages' markers), then the main menu's back to the exit
// dialog and out of it, twice, with the coin balance shown again.
#include <sstream>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "tests/content/MenuWalk.h"

namespace {

// One widget that shows only while its page (or dialog) is in front.
const char* const kMarkers[] = {
    "Play",          "ExitQuestion", "RiderHeader",      "WorldsHeader",    "AirportLevelPanelHeader",
    "ControlHeader", "StoreHeader",  "CreditsHeader",    "FreeCoinsHeader", "StoreNoCoinsText",
    "NoCoinsText",   "BuyQuestion",  "ReplayListHeader", "ControlsHeader"};

enum class Trigger { Escape, PadB, Button };

struct Walk {
    const char* name;
    // "click NAME", "page MARKER" (on screen now), "back BUTTON" (a back by the trigger; BUTTON is what the
    // on-screen trigger presses, "-" where the page has none: Escape then), "ride" (a level started from
    // the control-mode page, then the pause menu's way back to the menus).
    const char* steps;
};

// From the main menu: its back opens the exit dialog, "No" or a back closes it, with the balance back.
constexpr const char* kTail =
    "back -; page ExitQuestion; back No; page Play; see TotalCurrency; back -; page ExitQuestion; back No; "
    "page Play; see TotalCurrency";

const Walk kWalks[] = {
    {"a fresh main menu", "page Play"},
    {"rider page", "click Play; page RiderHeader; back PlayerSelectionBack; page Play"},
    {"world list",
     "click Play; click Select; page WorldsHeader; back LevelSelectionBack; page RiderHeader; "
     "back PlayerSelectionBack; page Play"},
    {"a level list",
     "click Play; click Select; click Airport; page AirportLevelPanelHeader; back PortBack; page "
     "WorldsHeader; "
     "back LevelSelectionBack; page RiderHeader; back PlayerSelectionBack; page Play"},
    {"control-mode page",
     "click Play; click Select; click Airport; click AirportLevel_1; page ControlHeader; "
     "back ControlSelectionBack; page AirportLevelPanelHeader; click AirportLevel_1; page ControlHeader; "
     "back ControlSelectionBack; page AirportLevelPanelHeader; back PortBack; page WorldsHeader; "
     "back LevelSelectionBack; page RiderHeader; back PlayerSelectionBack; page Play"},
    {"store", "click Store; page StoreHeader; back StoreBack; page Play"},
    {"store's not-enough-coins dialog",
     "click Store; click BuyEngine; page StoreNoCoinsText; back ok; page StoreHeader; back StoreBack; page "
     "Play"},
    {"credits", "click Credit; page CreditsHeader; back CreditsBack; page Play"},
    {"free coins", "click FreeCoins; page FreeCoinsHeader; back WatchVideoBack; page Play"},
    {"rider's not-enough-coins dialog",
     "click Play; click Next; click Select; page NoCoinsText; back backToplayerMenu; page RiderHeader; "
     "back PlayerSelectionBack; page Play"},
    {"free coins from the not-enough-coins dialog",
     "click Play; click Next; click Select; click FreeCoin; page FreeCoinsHeader; back WatchVideoBack; "
     "page RiderHeader; back PlayerSelectionBack; page Play"},
    {"saved replays", "click OpenReplayList; page ReplayListHeader; back ReplayListBack; page Play"},
    {"controls page", "click ControlsMenu; page ControlsHeader; back ControlsBack; page Play"},
    {"after a ride",
     "click Play; click Select; click Airport; click AirportLevel_1; click TouchMode; ride; page Play"},
};

class MenuBackTable : public menu_walk::MenuWalk {
  protected:
    void page(const std::string& marker) {
        const auto seen = visible();
        EXPECT_TRUE(seen.count(marker)) << marker << " is not on screen";
        for (const char* other : kMarkers) {
            if (other != marker) {
                EXPECT_FALSE(seen.count(other)) << other << " is on screen with " << marker;
            }
        }
    }
    void back(Trigger trigger, const std::string& button) {
        if (trigger == Trigger::Button && button != "-")
            click(button);
        else if (trigger == Trigger::PadB)
            pad(engine::PadButton::B);
        else
            key(engine::Key::Escape);
    }
    void ride() {
        ASSERT_TRUE(waitForScene("AirportLevel1"));
        settle();
        // The tutorial's two taps, then the pause menu's way back.
        tapKey(engine::Key::Space);
        tapKey(engine::Key::Space);
        settle();
        click("Pause");
        click("Mainmenu");
        ASSERT_TRUE(waitForScene("MainMenu"));
        settle();
    }
    void walk(const Walk& w, Trigger trigger) {
        std::istringstream steps(std::string(w.steps) + "; " + kTail);
        for (std::string step; std::getline(steps, step, ';');) {
            std::istringstream words(step);
            std::string verb, arg;
            words >> verb >> arg;
            SCOPED_TRACE(step);
            if (verb == "click")
                click(arg);
            else if (verb == "page")
                page(arg);
            else if (verb == "see")
                EXPECT_TRUE(sees(arg)) << arg << " is not on screen";
            else if (verb == "back")
                back(trigger, arg);
            else if (verb == "ride")
                ride();
            else
                FAIL() << "unknown step " << verb;
            if (HasFatalFailure()) return;
        }
    }
};

TEST_F(MenuBackTable, EveryBackLeadsToThePageThePlayerCameFrom) {
    for (Trigger trigger : {Trigger::Escape, Trigger::PadB, Trigger::Button}) {
        for (const Walk& w : kWalks) {
            SCOPED_TRACE(std::string(w.name) + (trigger == Trigger::Escape ? " by Escape"
                                                : trigger == Trigger::PadB ? " by a pad's B"
                                                                           : " by its button"));
            engine::prefs().deleteAll();
            open("MainMenu");
            walk(w, trigger);
            if (HasFatalFailure()) return;
        }
    }
}

}  // namespace
