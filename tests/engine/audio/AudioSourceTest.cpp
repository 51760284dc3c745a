#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"

using namespace engine;

namespace {

// A headless world: the audio system without a device, sixty frames a second.
class AudioSourceTest : public testing::Test {
  protected:
    AudioSource* source(const std::string& name, std::shared_ptr<AudioClip> clip = nullptr) {
        auto* s = engine.world().createObject(name)->addComponent<AudioSource>();
        s->setClip(std::move(clip));
        return s;
    }
    void frames(int n) { engine.run(n, 1.0 / 60); }

    Engine engine;
    AudioSystem audio{engine};
    std::shared_ptr<AudioClip> hit = AudioClip::silent("Hit", 0.5);
    std::shared_ptr<AudioClip> second = AudioClip::silent("Second", 1.0);
};

}  // namespace

TEST_F(AudioSourceTest, APlayLastsTheClipsLengthOverPitch) {
    struct Case {
        float pitch;
        int lastPlayingFrame;  // frames after play() that still sound; the next one does not
    };
    // 0.5 s: 30 frames at pitch 1, 15 at pitch 2, 60 at pitch 0.5.
    for (Case c : {Case{1, 29}, Case{2, 14}, Case{0.5f, 59}}) {
        SCOPED_TRACE(c.pitch);
        auto* s = source("Once", hit);
        s->setPitch(c.pitch);
        s->play();
        EXPECT_TRUE(s->isPlaying());
        frames(c.lastPlayingFrame);
        EXPECT_TRUE(s->isPlaying());
        frames(2);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_FALSE(s->isPlayingClip());
    }
}

TEST_F(AudioSourceTest, PitchChangedMidwayCountsTheTimeAlreadyPlayed) {
    auto* s = source("Bend", second);
    s->play();
    frames(30);  // half the clip at pitch 1
    s->setPitch(2);
    frames(14);  // the other half takes 0.25 s at pitch 2
    EXPECT_TRUE(s->isPlaying());
    frames(2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ALoopPlaysOnUntilStoppedAndFinishesItsPassWhenTheLoopIsTurnedOff) {
    auto* s = source("Engine", second);
    s->setLoop(true);
    s->play();
    frames(60 * 10 + 15);  // ten passes and a quarter
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->playbackTime(), 0.25, 1e-3);
    s->setLoop(false);
    frames(43);  // the rest of this pass: 0.75 s
    EXPECT_TRUE(s->isPlaying());
    frames(3);
    EXPECT_FALSE(s->isPlaying());

    s->setLoop(true);
    s->play();
    frames(5);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAndANewClipStopsTheOldOne) {
    auto* s = source("Again", hit);
    s->play();
    frames(20);
    s->play();  // from the start again: another 0.5 s
    frames(25);
    EXPECT_TRUE(s->isPlaying());
    s->setClip(second);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_EQ(s->clip(), second);
    frames(45);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheClipWithoutReplacingIt) {
    auto engineLoop = AudioClip::silent("EngineSound", 2.0);
    auto* s = source("Pool", engineLoop);
    s->setLoop(true);
    s->play();
    s->playOneShot(hit);
    frames(10);
    s->playOneShot(second, 0.5f);
    EXPECT_EQ(s->clip(), engineLoop);
    EXPECT_TRUE(s->isPlayingClip());

    s->stop();  // stops the clip and every one-shot
    EXPECT_FALSE(s->isPlaying());

    // A source with no clip of its own is busy while any one-shot sounds.
    auto* pool = source("Pool2");
    pool->playOneShot(hit);
    frames(20);
    pool->playOneShot(hit);  // overlaps the first
    frames(15);              // the first has ended, the second has a quarter second to go
    EXPECT_TRUE(pool->isPlaying());
    EXPECT_FALSE(pool->isPlayingClip());
    frames(16);
    EXPECT_FALSE(pool->isPlaying());
    EXPECT_EQ(audio.takeShots(), (std::vector<std::string>{"Hit", "Second", "Hit", "Hit"}));
}

TEST_F(AudioSourceTest, ADisabledSourceOrOneOnAnInactiveObjectDoesNotPlay) {
    auto* s = source("Off", hit);
    s->setEnabled(false);
    s->play();
    s->playOneShot(hit);
    EXPECT_FALSE(s->isPlaying());

    s->setEnabled(true);  // plays on awake
    EXPECT_TRUE(s->isPlaying());
    s->setEnabled(false);  // and disabling stops it
    EXPECT_FALSE(s->isPlaying());

    auto* quiet = source("Quiet", hit);
    quiet->setPlayOnAwake(false);
    quiet->object()->setActive(false);
    quiet->object()->setActive(true);
    EXPECT_FALSE(quiet->isPlaying());  // no play on awake when told not to
    quiet->setLoop(true);
    quiet->play();
    quiet->object()->setActive(false);
    EXPECT_FALSE(quiet->isPlaying());
    quiet->play();
    EXPECT_FALSE(quiet->isPlaying());
    EXPECT_EQ(audio.takeShots(), std::vector<std::string>{"Hit"});  // only the play on awake
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndAPausedGameDoesNotStopSounds) {
    auto* s = source("Held", hit);
    s->play();
    frames(15);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    frames(120);
    s->unPause();
    EXPECT_TRUE(s->isPlaying());
    frames(14);
    EXPECT_TRUE(s->isPlaying());
    frames(2);
    EXPECT_FALSE(s->isPlaying());

    // Sounds run on real time: a game paused by the time scale still hears them end.
    engine.world().time().timeScale = 0;
    s->play();
    frames(31);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemTheStateIsTheSame) {
    Engine bare;
    auto* s = bare.world().createObject("Lone")->addComponent<AudioSource>();
    s->setClip(hit);
    s->play();
    EXPECT_TRUE(s->isPlaying());
    bare.run(29, 1.0 / 60);
    EXPECT_TRUE(s->isPlaying());
    bare.run(2, 1.0 / 60);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, SettingsAreClampedAndReflected) {
    auto* s = source("Knobs");
    s->setVolume(1.5f);
    EXPECT_EQ(s->volume(), 1.0f);
    s->setVolume(-1);
    EXPECT_EQ(s->volume(), 0.0f);
    s->setPitch(10);
    EXPECT_EQ(s->pitch(), 3.0f);
    AudioListener::setVolume(2);
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    const TypeInfo* t = Registry::instance().find("AudioSource");
    ASSERT_NE(t, nullptr);
    for (const char* f : {"clip", "volume", "pitch", "loop", "playOnAwake", "mute"})
        EXPECT_NE(t->field(f), nullptr) << f;
    EXPECT_EQ(t->field("clip")->set(s, Value(std::static_pointer_cast<Asset>(hit))), "");
    EXPECT_EQ(s->clip(), hit);
    EXPECT_TRUE(Registry::instance().invoke(*s, "Play"));
    EXPECT_TRUE(s->isPlaying());
}
