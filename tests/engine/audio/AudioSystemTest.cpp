#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DumpJson.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

class AudioSystemTest : public testing::Test {
  protected:
    AudioSource* source(const std::string& name, std::shared_ptr<AudioClip> clip, bool loop = false) {
        auto* s = engine.world().createObject(name)->addComponent<AudioSource>();
        s->setClip(std::move(clip));
        s->setLoop(loop);
        return s;
    }
    void frames(int n) { engine.run(n, 1.0 / 60); }

    Engine engine;
};

// A mixer with no device, pulled by hand: a constant signal shows the gain a voice is mixed at.
class AudioSystemMixerTest : public AudioSystemTest {
  protected:
    AudioSystemMixerTest() { engine.addSystem(&audio); }
    // The left sample after the volume ramps have settled.
    float level() {
        // Stereo output takes two floats a frame, so the buffer holds 4096 and index 4094 is the
        // left sample of the last frame. Each call also moves every voice on by 2048 frames, about
        // 43 ms at 48000 a second.
        std::vector<float> out(2 * 2048);
        mixer.mix(out.data(), 2048);
        return out[out.size() - 2];
    }
    static std::shared_ptr<AudioClip> constant(const std::string& name, float value, double seconds) {
        std::vector<float> samples(static_cast<size_t>(seconds * audio::kMixRate), value);
        return std::make_shared<AudioClip>(name, audio::Clip::fromSamples(name, std::move(samples), 1));
    }

    // Declared before the system, so it is destroyed after it: the system still stops its voices
    // in the mixer when it goes.
    audio::Mixer mixer;
    AudioSystem audio{engine, &mixer};
};

}  // namespace

TEST_F(AudioSystemTest, TheDumpEntryHasTheListenerVolumeThePlayingLoopsAndTheShotsSinceTheLastDump) {
    AudioSystem audio(engine);
    // Each dump empties the list of shots, so the order and number of capture() calls decide what
    // the later checks see.
    auto capture = [&] {
        DumpJson d;
        audio.fillDump(d, engine.world());
        return d;
    };
    auto loopClip = AudioClip::silent("Loop", 2);
    auto hit = AudioClip::silent("ObstacleHit", 0.75);
    auto death = AudioClip::silent("PlayerDeath", 1.1);
    source("WaterLevel", loopClip, true)->play();
    source("EngineSound", loopClip, true)->play();
    source("BG_Music3", loopClip, true);  // set up but not started
    auto* off = source("BG_Music1", loopClip, true);
    off->play();
    off->setEnabled(false);  // a switched-off loop is a stopped one
    auto* shots = source("Shots", nullptr);
    shots->playOneShot(hit);
    shots->playOneShot(death);
    // A plain play() of a clip that does not loop counts as a shot too, which is why ObstacleHit
    // appears twice below.
    source("Single", hit)->play();
    AudioListener::setVolume(0.25f);

    auto d = capture();
    auto a = d["audio"];
    EXPECT_EQ(a["volume"], 0.25);
    // EngineSound is expected first although WaterLevel was started first, so this list is not in
    // starting order; the shots below are.
    EXPECT_EQ(a["loops"], (DumpJson{"EngineSound", "WaterLevel"}));
    EXPECT_EQ(a["shots"], (DumpJson{"ObstacleHit", "PlayerDeath", "ObstacleHit"}));

    frames(3);
    shots->playOneShot(death);
    d = capture();
    EXPECT_EQ(d["audio"]["shots"], DumpJson{"PlayerDeath"});  // only what came since
    EXPECT_EQ(d["audio"]["loops"].size(), 2u);
    d = capture();
    EXPECT_TRUE(d["audio"]["shots"].empty());
}

TEST_F(AudioSystemMixerTest, VoicesFollowVolumeListenerVolumeMuteAndPause) {
    auto* s = source("Engine", constant("Tone", 0.5f, 1), true);
    s->setVolume(0.5f);
    s->play();
    EXPECT_EQ(mixer.playingCount(), 1);
    // Sample 0.5 times source volume 0.5 is 0.25, which takes a listener volume of 1 at the start
    // of the test.
    EXPECT_NEAR(level(), 0.25f, 1e-4f);

    AudioListener::setVolume(0.5f);
    // A frame runs between each change and its reading, so the system has had its turn to bring
    // the voice up to date. Here the gain is 0.5 * 0.5, giving 0.125 from a sample of 0.5.
    frames(1);
    EXPECT_NEAR(level(), 0.125f, 1e-4f);
    s->setVolume(1);
    frames(1);
    EXPECT_NEAR(level(), 0.25f, 1e-4f);
    s->setMute(true);
    frames(1);
    EXPECT_NEAR(level(), 0, 1e-4f);
    s->setMute(false);
    s->pause();
    frames(1);
    EXPECT_NEAR(level(), 0, 1e-4f);
    EXPECT_EQ(mixer.playingCount(), 1);  // held, not dropped
    s->unPause();
    frames(1);
    EXPECT_NEAR(level(), 0.25f, 1e-4f);

    s->stop();
    // The result is not needed: the call mixes enough frames for a stopped voice to fade out
    // before the count.
    level();
    EXPECT_EQ(mixer.playingCount(), 0);
}

TEST_F(AudioSystemMixerTest, MusicClipsFollowTheMusicVolumeAndEverythingElseTheEffectsVolume) {
    AudioListener::setMusicClips({"Song"});
    auto* music = source("Music", constant("Song", 0.5f, 1), true);
    music->play();
    auto* engineLoop = source("Engine", constant("Tone", 0.25f, 1), true);
    AudioListener::setMusicVolume(0.5f);  // heard at once by a playing voice, and by one that starts after
    engineLoop->play();
    frames(1);
    EXPECT_NEAR(level(), 0.25f + 0.25f, 1e-4f);
    AudioListener::setEffectsVolume(0);
    frames(1);
    EXPECT_NEAR(level(), 0.25f, 1e-4f);
    // A one-shot over the music's source is an effect, whatever the source's own clip.
    AudioListener::setMusicVolume(0);
    AudioListener::setEffectsVolume(1);
    music->playOneShot(constant("Coin", 0.125f, 1));
    frames(1);
    EXPECT_NEAR(level(), 0.25f + 0.125f, 1e-4f);
}

TEST_F(AudioSystemMixerTest, OneShotsGetTheirOwnVoicesAndDisablingOrDestroyingASourceSilencesIt) {
    auto* s = source("Pool", nullptr);
    s->setVolume(0.5f);
    s->playOneShot(constant("A", 0.5f, 1));
    s->playOneShot(constant("B", 0.5f, 1), 0.5f);
    EXPECT_EQ(mixer.playingCount(), 2);
    // The source's volume scales both shots and the second has its own 0.5 on top: 0.5 * 0.5 plus
    // 0.5 * 0.5 * 0.5 makes 0.375.
    EXPECT_NEAR(level(), 0.25f + 0.125f, 1e-4f);
    s->setEnabled(false);
    level();
    EXPECT_EQ(mixer.playingCount(), 0);

    auto* loop = source("Loop", constant("L", 0.5f, 1), true);
    loop->play();
    EXPECT_EQ(mixer.playingCount(), 1);
    engine.world().destroyImmediate(loop->object());
    level();
    EXPECT_EQ(mixer.playingCount(), 0);
}

TEST_F(AudioSystemMixerTest, PitchAndTheEndOfAClipReachTheMixer) {
    auto* s = source("Fast", constant("T", 0.5f, 1));
    s->setPitch(2);
    s->play();
    std::vector<float> out(2 * 4800);
    for (int i = 0; i < 6; ++i) mixer.mix(out.data(), 4800);  // 0.6 s is more than 1 s at double speed
    EXPECT_EQ(mixer.playingCount(), 0);
    EXPECT_TRUE(s->isPlaying());  // the game's clock has not moved yet
    // One second at pitch 2 lasts 0.5 s, or 30 frames on the engine's clock; the 31st puts it past
    // the end.
    frames(31);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSystemLifetime, LeavingTheEngineStopsItsVoicesAndClearsTheService) {
    Engine engine;
    audio::Mixer mixer;
    {
        // The inner scope destroys the system while the engine, the mixer and the playing source
        // all live on, so the voice can only end through the system's own cleanup.
        AudioSystem audio(engine, &mixer);
        engine.addSystem(&audio);
        EXPECT_EQ(engine.world().service<AudioSystem>(), &audio);
        std::vector<float> samples(48000, 0.5f);
        auto clip = std::make_shared<AudioClip>("L", audio::Clip::fromSamples("L", samples, 1));
        auto* s = engine.world().createObject("Loop")->addComponent<AudioSource>();
        s->setLoop(true);
        s->setClip(clip);
        s->play();
        EXPECT_EQ(mixer.playingCount(), 1);
    }
    std::vector<float> out(2 * 1024);
    mixer.mix(out.data(), 1024);
    EXPECT_EQ(mixer.playingCount(), 0);
    EXPECT_EQ(engine.world().service<AudioSystem>(), nullptr);
    engine.run(2, 1.0 / 60);  // no system in the frame any more
}

TEST_F(AudioSystemMixerTest, ASilenceStopsEveryVoiceAndAfterItWhatStillSoundsGoesOnFromWhereItHasReached) {
    // The engine loop rises from 0 to 0.5 over its second, so the level heard tells how far in it is.
    std::vector<float> rise(audio::kMixRate);
    for (size_t i = 0; i < rise.size(); ++i) rise[i] = 0.5f * static_cast<float>(i) / rise.size();
    auto* hum =
        source("Engine", std::make_shared<AudioClip>("Hum", audio::Clip::fromSamples("Hum", rise, 1)), true);
    hum->play();
    // Nothing is mixed before the level is read at the end, so the place where the hum resumes has
    // to come from the engine's clock and not from the mixer.
    frames(6);  // 0.1 s in
    audio.setSilent(true);
    EXPECT_EQ(mixer.playingCount(), 0) << "the loop that was playing stops";
    auto* pool = source("Pool", nullptr);
    pool->playOneShot(constant("Crash", 0.1f, 0.2));  // over before the silence ends
    // The 30 frames here and the 6 below make a silence of 0.6 s. The crash lasts 0.2 s and ends
    // inside it; the coin starts 0.5 s in and has 0.9 s left.
    frames(30);
    pool->playOneShot(constant("Coin", 0.1f, 1));  // still sounding after it
    source("Water", constant("Waves", 0.1f, 1), true)->play();
    frames(6);
    EXPECT_EQ(mixer.playingCount(), 0) << "nothing started in the silence is heard";
    EXPECT_TRUE(audio.takeShots().empty()) << "nor logged";

    audio.setSilent(false);
    EXPECT_EQ(mixer.playingCount(), 3) << "the engine, the coin and the waves; the crash is over";
    // The engine comes back 0.7 s into its clip: after 2048 frames more, the rise stands there.
    const float engineAt = 0.5f * (0.7f * audio::kMixRate + 2047) / audio::kMixRate;
    // The hum stands at sample 33600 + 2047 of 48000, a level of about 0.371, and the coin and
    // waves bring the sum to 0.571. The tolerance is worth 192 samples of the rise, while one
    // engine frame is 800, so resuming a single frame off would fail.
    EXPECT_NEAR(level(), engineAt + 0.1f + 0.1f, 2e-3f);
    EXPECT_TRUE(audio.takeShots().empty()) << "what resumes is not a new sound";
    pool->playOneShot(constant("Bump", 0.1f, 1));
    EXPECT_EQ(mixer.playingCount(), 4);
    EXPECT_EQ(audio.takeShots(), std::vector<std::string>{"Bump"});
}
