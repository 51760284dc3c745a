/*
 * Checks how the sound controller turns named events into playback on its audio sources: a pool
 * for single shots and a list of loops held by child objects. The fixture builds the controller,
 * the tests raise events whose sender text is the sound name, and the results are read from the
 * sources and from the clip names the audio system recorded. Fields must be set between opening
 * and closing the construction, because the hooks use them. The master volume and the engine
 * source are static and outlive a controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/audio/SoundController.h"
#include "game/core/Velk.h"
#include "game/core/VelkEvents.h"

using namespace engine;
using game::SoundController;
using game::SoundsAndName;
using game::VelkEvents;

namespace {

// The tests look only at a clip's name and length, so silence will do. The length decides when a
// source that does not loop becomes free again.
std::shared_ptr<AudioClip> clip(const std::string& name, double seconds = 5) {
    return AudioClip::silent(name, seconds);
}

// root is the controller object built last, and loop() searches under it. A test that builds
// several controllers destroys each one before the next, since the events are global and an old
// controller would still hear them.
class SoundPlayback : public testing::Test {
  protected:
    // A controller with loop children named `loops` and `pool` configured pool sources, built as a scene
    // load builds it: fields first, then the hooks.
    SoundController* make(const std::vector<std::string>& loops, int pool = 0,
                          const std::vector<SoundsAndName>& shots = {}) {
        World& w = engine.world();
        w.beginConstruction();
        root = w.createObject("SoundController");
        auto* sc = root->addComponent<SoundController>();
        // Pool sources sit on the controller object itself, while loops sit on children, so
        // gathering loops from the children does not pick up the pool.
        for (int i = 0; i < pool; ++i) sc->audioSources.emplace_back(root->addComponent<AudioSource>());
        for (const auto& n : loops) {
            auto* src = w.createObject(n, root)->addComponent<AudioSource>();
            src->setClip(clip(n, 30));
        }
        sc->SingleShotSounds = shots;
        w.endConstruction(root);
        engine.frame(1 / 60.);
        return sc;
    }
    // The name must belong to a child that exists under root, since the result of the search is
    // used directly.
    AudioSource* loop(const std::string& name) const {
        return root->transform().find(name)->object()->getComponent<AudioSource>();
    }
    static void shot(const std::string& name) { VelkEvents::PlaySingleShotSound.raise(game::Sender(name)); }

    Engine engine;
    AudioSystem audio{engine};
    Object* root = nullptr;
};

}  // namespace

TEST_F(SoundPlayback, ThePoolIsToppedUpToSixMoreOnlyWhenItHoldsFourOrFewer) {
    // The pairs straddle the limit: 0 + 6 = 6 and 4 + 6 = 10 are topped up, while 5 stays 5.
    for (auto [configured, expected] : {std::pair{0, 6}, {4, 10}, {5, 5}}) {
        SoundController* sc = make({}, configured);
        EXPECT_EQ(sc->audioSources.size(), static_cast<size_t>(expected)) << configured << " configured";
        engine.world().destroyImmediate(root);
    }
}

TEST_F(SoundPlayback, FewConfiguredLoopsAreReplacedByTheChildrenAndAllLoopsStartSwitchedOff) {
    // Three or fewer configured: gathered from the children, depth first, not the controller's own sources.
    World& w = engine.world();
    w.beginConstruction();
    root = w.createObject("SoundController");
    auto* sc = root->addComponent<SoundController>();
    // This one configured loop is on the controller's own object. It must be gone afterwards,
    // which shows that the list is cleared and rebuilt, not added to.
    sc->loopSounds.emplace_back(root->addComponent<AudioSource>());
    for (const char* n : {"EngineSound", "AirportLevel"})
        w.createObject(n, root)->addComponent<AudioSource>();
    // The track is a grandchild, and its parent has no source and so adds no entry. Depth first
    // puts the track last, at index 2.
    w.createObject("BG_Music1", w.createObject("Music", root))->addComponent<AudioSource>();
    w.endConstruction(root);
    ASSERT_EQ(sc->loopSounds.size(), 3u);
    EXPECT_EQ(sc->loopSounds[0]->object()->name(), "EngineSound");
    EXPECT_EQ(sc->loopSounds[2]->object()->name(), "BG_Music1");
    // Loops wait switched off with looping set, so nothing sounds until a play event names them.
    for (auto& s : sc->loopSounds) {
        EXPECT_FALSE(s->enabled());
        EXPECT_TRUE(s->loop());
        EXPECT_FALSE(s->isPlaying());
    }
    engine.world().destroyImmediate(root);

    // Four or more configured stay as configured, even if the children hold more sources.
    w.beginConstruction();
    root = w.createObject("SoundController");
    sc = root->addComponent<SoundController>();
    for (const char* n : {"A", "B", "C", "D", "E"}) {
        auto* src = w.createObject(n, root)->addComponent<AudioSource>();
        // E has a source but stays off the list, so the four configured loops can be told apart
        // from the five children.
        if (std::string(n) != "E") sc->loopSounds.emplace_back(src);
    }
    w.endConstruction(root);
    ASSERT_EQ(sc->loopSounds.size(), 4u);
    EXPECT_TRUE(loop("E")->enabled()) << "a source outside the configured list is left alone";
    EXPECT_FALSE(loop("D")->enabled());
}

TEST_F(SoundPlayback, ThreeConfiguredLoopsAreStillReplacedAndFourAreKept) {
    // Configured loops point at the first children; one child more shows whether the list was rebuilt.
    for (auto [configured, rebuilt] : {std::pair{0, true}, {2, true}, {3, true}, {4, false}, {6, false}}) {
        World& w = engine.world();
        w.beginConstruction();
        root = w.createObject("SoundController");
        auto* sc = root->addComponent<SoundController>();
        // One child more than configured is made. With 3 configured there are 4 children and a
        // rebuilt list holds 4; with 4 configured there are 5 children and the kept list still
        // holds 4.
        for (int i = 0; i <= configured; ++i) {
            auto* src = w.createObject("Loop" + std::to_string(i), root)->addComponent<AudioSource>();
            if (i < configured) sc->loopSounds.emplace_back(src);
        }
        w.endConstruction(root);
        EXPECT_EQ(sc->loopSounds.size(), static_cast<size_t>(rebuilt ? configured + 1 : configured))
            << configured << " configured";
        engine.world().destroyImmediate(root);
    }
}

TEST_F(SoundPlayback, SingleShotsPlayEveryEntryContainingTheName) {
    auto hit = clip("hit"), loud = clip("loud"), click = clip("click");
    // The request is looked up inside each entry's name, so "ObstacleHit" matches three of these
    // four entries. The last of them has no clip: it is logged under the requested name and takes
    // no source.
    SoundController* sc = make({}, 0,
                               {{"ObstacleHit", hit, 0.3f},
                                {"Click", click, 0.5f},
                                {"ObstacleHitLoud", loud, 0.9f},
                                {"ObstacleHitMuted", nullptr, 0.5f}});
    log::Capture logs;
    shot("ObstacleHit");
    auto& pool = sc->audioSources;
    EXPECT_TRUE(pool[0]->isPlaying());
    EXPECT_FLOAT_EQ(pool[0]->volume(), 0.3f);
    EXPECT_TRUE(pool[1]->isPlaying());
    EXPECT_FLOAT_EQ(pool[1]->volume(), 0.9f);
    EXPECT_FALSE(pool[2]->isPlaying()) << "\"Click\" does not contain the name";
    EXPECT_EQ(logs.count("Audio clip was not attached to clipNamed : ObstacleHit"), 1);

    // takeShots also empties the record, so each later comparison sees just the shots made since
    // the previous one.
    EXPECT_EQ(audio.takeShots(), (std::vector<std::string>{"hit", "loud"}));
    shot("Hit");  // a part of a name matches too
    EXPECT_EQ(audio.takeShots(), (std::vector<std::string>{"hit", "loud"}));
    shot("obstaclehit");  // case matters
    shot("Crash");
    EXPECT_TRUE(audio.takeShots().empty());
}

TEST_F(SoundPlayback, CoinsGoToTheLastSourceWhetherOrNotItIsBusy) {
    auto small = clip("small"), big = clip("big"), other = clip("other");
    SoundController* sc =
        make({}, 0, {{"CoinSmall", small, 0.2f}, {"BigCoin", big, 0.7f}, {"CoinPickup", other, 0.4f}});
    auto& pool = sc->audioSources;
    shot("Coin");
    EXPECT_EQ(audio.takeShots(), (std::vector<std::string>{"small", "big", "other"}));
    // The bound leaves out the last source, which is the one reserved for coins here. Written as i
    // + 1, it also copes with an empty pool, where size() - 1 would wrap around.
    for (size_t i = 0; i + 1 < pool.size(); ++i) EXPECT_FALSE(pool[i]->isPlaying()) << "pool source " << i;
    EXPECT_TRUE(pool.back()->isPlaying());
    // Volume belongs to the source, not to the shot, so the three entries overwrite each other in
    // list order: 0.2, then 0.7, then 0.4.
    EXPECT_FLOAT_EQ(pool.back()->volume(), 0.4f) << "the volume of the last entry handled";

    // A longer name that contains "Coin" also goes to the coin source.
    shot("CoinPickup");
    // The longer request matches a single entry, because neither "CoinSmall" nor "BigCoin"
    // contains "CoinPickup".
    EXPECT_EQ(audio.takeShots(), (std::vector<std::string>{"other"}));
    for (size_t i = 0; i + 1 < pool.size(); ++i) EXPECT_FALSE(pool[i]->isPlaying());
}

TEST_F(SoundPlayback, ABusyPoolCutsInOnTheFirstSourceAtItsOwnVolume) {
    std::vector<SoundsAndName> shots;
    // Six one-second clips fill the six sources of a pool that had none configured. Their volumes
    // run from 0.1 for S0 to 0.6 for S5, so a volume tells which shot last set a source.
    for (int i = 0; i < 6; ++i)
        shots.push_back({"S" + std::to_string(i), clip("s" + std::to_string(i), 1), 0.1f * (i + 1)});
    shots.push_back({"Late", clip("late", 10), 0.9f});
    SoundController* sc = make({}, 0, shots);
    for (int i = 0; i < 6; ++i) shot("S" + std::to_string(i));
    for (auto& s : sc->audioSources) EXPECT_TRUE(s->isPlaying());

    shot("Late");
    // With no free source, the entry's own 0.9 is not written; changing the volume would also
    // alter the S0 clip still sounding there.
    EXPECT_FLOAT_EQ(sc->audioSources[0]->volume(), 0.1f) << "the volume the first source last had";
    // 90 frames make 1.5 s, past the one-second clips but well short of the ten-second one.
    engine.run(90, 1 / 60.);  // the one-second clips end
    EXPECT_TRUE(sc->audioSources[0]->isPlaying()) << "the long clip went to the first source";
    for (size_t i = 1; i < sc->audioSources.size(); ++i) EXPECT_FALSE(sc->audioSources[i]->isPlaying());

    // With a source free again the walk takes the first free one and sets its volume.
    shot("S2");
    // Source 0 is still busy with the long clip, so S2 lands on source 1 and replaces the 0.2 left
    // by S1 with 0.3.
    EXPECT_TRUE(sc->audioSources[1]->isPlaying());
    EXPECT_FLOAT_EQ(sc->audioSources[1]->volume(), 0.3f);
}

TEST_F(SoundPlayback, LoopsStartAndStopByPartOfTheirName) {
    // "BG_Music1" is also part of "BG_Music12", so one request for the first starts both. The
    // names must be chosen with that in mind.
    make({"AirportLevel", "ForestLevel", "WaterLevel", "EngineSound", "BG_Music1", "BG_Music12"});
    auto loopsOn = [&] {
        std::vector<std::string> on;
        for (const char* n :
             {"AirportLevel", "ForestLevel", "WaterLevel", "EngineSound", "BG_Music1", "BG_Music12"})
            if (loop(n)->isPlaying()) on.push_back(n);
        return on;
    };
    VelkEvents::PlayLoopSound.raise(game::Sender("Level"));
    EXPECT_EQ(loopsOn(), (std::vector<std::string>{"AirportLevel", "ForestLevel", "WaterLevel"}));
    VelkEvents::PlayLoopSound.raise(game::Sender("BG_Music1"));
    EXPECT_EQ(loopsOn(), (std::vector<std::string>{"AirportLevel", "ForestLevel", "WaterLevel", "BG_Music1",
                                                   "BG_Music12"}));

    // A loop already on is not restarted.
    engine.run(60, 1 / 60.);
    // After one second the position is near 1. A restart would set it back to 0, and no frame runs
    // before the second reading, so the two must be exactly equal.
    const double before = loop("ForestLevel")->playbackTime();
    EXPECT_GT(before, 0.9);
    VelkEvents::PlayLoopSound.raise(game::Sender("ForestLevel"));
    EXPECT_DOUBLE_EQ(loop("ForestLevel")->playbackTime(), before);

    VelkEvents::StopLoopSound.raise(game::Sender("EngineSound"));  // not playing: nothing happens
    VelkEvents::StopLoopSound.raise(game::Sender("Level"));
    EXPECT_EQ(loopsOn(), (std::vector<std::string>{"BG_Music1", "BG_Music12"}));
    // Stopping also switches the source off, which brings it back to the state it had after
    // loading.
    EXPECT_FALSE(loop("AirportLevel")->enabled());
}

TEST_F(SoundPlayback, MasterVolumeAndTheEngineSourceFollowTheActiveController) {
    SoundController* sc = make({"EngineSound"});
    // A child named "EngineSound" is just a loop; the static engine source comes from the
    // _engineSound field, which is still unset here.
    EXPECT_FALSE(SoundController::engineSound) << "no engine source configured";
    VelkEvents::MuteSound.raise();
    EXPECT_EQ(AudioListener::volume(), 0);
    VelkEvents::playSound.raise();
    EXPECT_EQ(AudioListener::volume(), 1);

    root->setActive(false);
    VelkEvents::MuteSound.raise();
    EXPECT_EQ(AudioListener::volume(), 1) << "an inactive controller hears nothing";
    // The field is set while the controller is inactive, because activation is what copies it to
    // the static.
    sc->_engineSound = loop("EngineSound");
    root->setActive(true);
    EXPECT_EQ(SoundController::engineSound.get(), loop("EngineSound"));
    root->setActive(false);
    EXPECT_EQ(SoundController::engineSound.get(), loop("EngineSound")) << "kept after deactivation";
    engine.world().destroyImmediate(root);
    // The static outlives this fixture, so it is cleared for tests that expect no engine source,
    // as this one does at its start.
    SoundController::engineSound = nullptr;
}
