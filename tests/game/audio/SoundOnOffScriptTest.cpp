/*
 * Calls the sound switch off and then on, and checks that exactly one of its two picture objects
 * is active each time and that the listener's master volume becomes 0 or 1 to match.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "game/audio/SoundOnOffScript.h"

using namespace engine;

TEST(SoundSwitch, ShowsOnePictureAndSetsTheMasterVolume) {
    Engine eng;
    World& w = eng.world();
    auto* sw = w.createObject("SoundSwitch")->addComponent<game::SoundOnOffScript>();
    sw->soundOn = w.createObject("On");
    sw->soundOff = w.createObject("Off");
    sw->sound(false);
    EXPECT_FALSE(sw->soundOn->activeSelf());
    EXPECT_TRUE(sw->soundOff->activeSelf());
    EXPECT_EQ(AudioListener::volume(), 0);
    sw->sound(true);
    EXPECT_TRUE(sw->soundOn->activeSelf());
    EXPECT_FALSE(sw->soundOff->activeSelf());
    EXPECT_EQ(AudioListener::volume(), 1);
}
