// The tutorial on the fixture level, from a fresh save folder: two taps on the first two loads, an
// immediate start from the third; the count lives in the save store on disk.
#include "engine/ui/UiImage.h"
#include "tests/content/RideScenario.h"

using namespace engine;
using game::PlayerStates;
using ride_scenario::RideScenario;

namespace {

class RideScenarioTutorial : public RideScenario {
  protected:
    Object* container() { return world().find("TutorialPanel/Container"); }
    UiImage* fill() { return container()->transform().child(0)->object()->getComponent<UiImage>(); }
    int storedCount() {
        reopenStore();  // read back from the file, as the next run would
        return prefs().getInt(game::PrefKeys::AlreadyShownCount, -100);
    }
};

}  // namespace

TEST_F(RideScenarioTutorial, TwoTapsOnTheFirstTwoLoadsThenTheRideStartsAtOnce) {
    for (int loadNo = 1; loadNo <= 2; ++loadNo) {
        SCOPED_TRACE("load " + std::to_string(loadNo));
        const int startsBefore = record.count("OnGameStart");
        load();
        ASSERT_NE(container(), nullptr) << "the tutorial is shown";
        EXPECT_EQ(bike()->playerState, PlayerStates::Idle);
        EXPECT_FALSE(world().find("HUD"));
        EXPECT_EQ(storedCount(), loadNo);

        // Waiting: the throttle does not move the bike.
        const float x = bikeTransform().position().x;
        press(Key::UpArrow);
        seconds(1);
        release(Key::UpArrow);
        EXPECT_NEAR(bikeTransform().position().x, x, 0.05);
        EXPECT_EQ(record.count("OnGameStart"), startsBefore);

        tap();
        EXPECT_FLOAT_EQ(fill()->fillAmount(), 4.0f / 6) << "two thirds after the first tap";
        EXPECT_EQ(record.count("OnGameStart"), startsBefore);
        EXPECT_EQ(bike()->playerState, PlayerStates::Idle);

        tap();
        EXPECT_EQ(record.count("OnGameStart"), startsBefore + 1) << "the second tap starts the ride";
        EXPECT_EQ(bike()->playerState, PlayerStates::Alive);
        EXPECT_NE(world().find("HUD"), nullptr) << "the riding HUD is shown";
        EXPECT_EQ(world().find("TutorialPanel"), nullptr) << "the tutorial hides itself";
        ASSERT_TRUE(rideTo(3, 3)) << "the ride runs";
    }

    // Third load: the ride starts on the first frame, without the tutorial.
    const int startsBefore = record.count("OnGameStart");
    load();
    EXPECT_EQ(record.count("OnGameStart"), startsBefore + 1);
    EXPECT_EQ(record.entries.back().time, now()) << "raised in the load's first frame";
    EXPECT_EQ(world().find("TutorialPanel"), nullptr);
    EXPECT_EQ(container(), nullptr);
    EXPECT_EQ(bike()->playerState, PlayerStates::Alive);
    EXPECT_EQ(storedCount(), 3);
}
