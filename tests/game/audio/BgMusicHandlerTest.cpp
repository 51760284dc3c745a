/*
 * Drives the background music handler with a live engine and checks the loop requests it raises,
 * not the sound itself. The fixture's listener subscribes to the play and stop events and keeps
 * them in order as signed names, which the tests then compare. The first test lets the component
 * act on its first frame, while the later ones call the handler's static functions directly with
 * the world clock, so their timing depends on how far the engine has been run.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/audio/BgMusicHandler.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/VelkEvents.h"

using namespace engine;
using game::BgMusicHandler;
using game::VelkEvents;

namespace {

// Records the loop requests as "+name" and "-name".
class LoopRequests : public Component {
  public:
    std::vector<std::string> seen;
    LoopRequests() {
        subscriptions.add(VelkEvents::PlayLoopSound, this, &LoopRequests::Play);
        subscriptions.add(VelkEvents::StopLoopSound, this, &LoopRequests::Stop);
    }
    game::EventSubscriptions subscriptions;
    void Play(const game::Sender& s, const game::EventArgs&) { seen.push_back("+" + s.text()); }
    void Stop(const game::Sender& s, const game::EventArgs&) { seen.push_back("-" + s.text()); }
    int changes() const {
        int n = 0;
        // A change counts by its start request; the stops that come with it are skipped.
        for (auto& s : seen) n += s[0] == '+';
        return n;
    }
};

class SoundMusic : public testing::Test {
  protected:
    Engine engine;
    LoopRequests requests;
};

bool isTrack(const std::string& s) {
    // The prefix has nine characters and one digit follows: "+BG_Music3" passes, "+BG_Music12"
    // fails on its size. The size test comes first so that s[9] is in range.
    return s.size() == 10 && s.rfind("+BG_Music", 0) == 0 && s[9] >= '1' && s[9] <= '5';
}

}  // namespace

TEST_F(SoundMusic, TheFirstFrameRequestsOneOfTheFiveTracks) {
    engine.world().createObject("Music")->addComponent<BgMusicHandler>();
    engine.frame(1 / 60.);
    ASSERT_EQ(requests.seen.size(), 1u);
    EXPECT_TRUE(isTrack(requests.seen[0])) << requests.seen[0];
    EXPECT_EQ(BgMusicHandler::lastChange(), 0) << "the first frame does not count as a change";
}

// Every one of the five tracks comes up, the fifth included, and nothing else does.
TEST_F(SoundMusic, EveryTrackIsDrawnInTime) {
    std::set<std::string> drawn;
    for (int i = 0; i < 200; ++i) {
        // No frame runs in this loop, so the clock stands still and the twenty-second limit would
        // refuse a repeated change; stopping everything first lifts it.
        BgMusicHandler::StopAllBG();
        BgMusicHandler::PlayOneBg(engine.world().time());
    }
    for (const std::string& s : requests.seen)
        if (s[0] == '+') {
            EXPECT_TRUE(isTrack(s)) << s;
            drawn.insert(s);
        }
    EXPECT_EQ(drawn,
              (std::set<std::string>{"+BG_Music1", "+BG_Music2", "+BG_Music3", "+BG_Music4", "+BG_Music5"}));
}

TEST_F(SoundMusic, TheTrackChangesAtMostOnceInTwentySecondsUnlessAllWasStopped) {
    engine.run(30 * 50, 0.02);  // 30 s into the scene
    BgMusicHandler::PlayOneBg(engine.world().time());
    // One change makes six requests: a stop for each of the five names, then the start at index 5.
    ASSERT_EQ(requests.seen.size(), 6u);
    EXPECT_EQ(
        std::vector<std::string>(requests.seen.begin(), requests.seen.begin() + 5),
        (std::vector<std::string>{"-BG_Music1", "-BG_Music2", "-BG_Music3", "-BG_Music4", "-BG_Music5"}));
    EXPECT_TRUE(isTrack(requests.seen[5]));

    engine.run(10 * 50, 0.02);
    BgMusicHandler::PlayOneBg(engine.world().time());
    EXPECT_EQ(requests.changes(), 1) << "10 s after the last change";

    BgMusicHandler::StopAllBG();
    EXPECT_TRUE(BgMusicHandler::stopped());
    BgMusicHandler::PlayOneBg(engine.world().time());
    EXPECT_EQ(requests.changes(), 2) << "after stopping everything the change is at once";
    EXPECT_FALSE(BgMusicHandler::stopped());

    // A new scene restarts its clock but the last change time stays: refused until it passes again + 20 s.
    const float last = BgMusicHandler::lastChange();
    engine.resetSceneClock();
    // With last at 40 the clock reaches 59, 19 s past it, and the change is refused; the two
    // seconds run afterwards make it 21 s and it goes through.
    engine.run(static_cast<int>((last + 19) * 50), 0.02);
    BgMusicHandler::PlayOneBg(engine.world().time());
    EXPECT_EQ(requests.changes(), 2);
    engine.run(2 * 50, 0.02);
    BgMusicHandler::PlayOneBg(engine.world().time());
    EXPECT_EQ(requests.changes(), 3);
}
