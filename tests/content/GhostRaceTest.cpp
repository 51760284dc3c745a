// The ghost on the fixture level: a finished ride is kept and played back pose for pose, the ragdoll's bones
// included, on a body of meshes only that changes nothing of the ride; only a faster ride replaces it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/render/MeshRenderer.h"
#include "game/ghost/GhostFiles.h"
#include "game/ghost/GhostRace.h"
#include "game/replays/ReplayHost.h"
#include "tests/content/RideScenario.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using game::GhostFiles;
using game::GhostRace;
using game::GhostRun;

// A path below the player's transform, and also the name of the bone's track in a saved ghost.
constexpr const char* kBone = "Ragdoll/RagHead";
// A mesh on a wheel, one on the rider's head and one on the ragdoll's, placed through their parts.
const char* const kMeshes[] = {"SwingArm/RearWheelHub/RearWheelModel/Rim", "Rider/Hips/Spine/Head/Helmet",
                               "Ragdoll/RagHead/Helmet"};

// What the player looked like after each number of physics steps since the start.
struct Seen {
    Vec3 position;
    // Bone poses are local to the parent, as the ghost's tracks hold them; `position` and `meshes`
    // are compared with world positions.
    Vec3 bonePosition;
    engine::Quat boneRotation;
    bool rider = false, ragdoll = false;
    std::vector<Vec3> meshes;
};

class GhostRaceTest : public ride_scenario::RideScenario {
  protected:
    // The base class is built first, so `content` can already give its save folder, and ghosts are
    // written there instead of to a player's own folder.
    GhostRaceTest() { GhostFiles::setFolder((content.saveDir() / "ghosts").string()); }
    std::string ghostFile() { return GhostFiles::pathFor(kLevel, "RiderBike1"); }
    GhostRace* race() { return world().findObjectOfType<GhostRace>(); }
    // Counts from the latest OnGameStart, so a second ride in one test begins again at 0; -1 when
    // no start is found. With a start at step 100 and the world at step 160 the result is 60.
    int stepsSinceStart() {
        const auto* start = record.find("OnGameStart", record.count("OnGameStart"));
        return start ? static_cast<int>(world().time().fixedStepCount - start->step) : -1;
    }
    // Full throttle from the start: the bike crashes into the crate, slides on through the finish as a
    // ragdoll, and is watched for half a second more.
    std::map<int, Seen> rideThroughTheCrate() {
        // Keyed by step: a second look at the same step overwrites the first, and a step that no
        // look falls on has no entry. Readers must therefore check that a step is there.
        std::map<int, Seen> seen;
        // Taken before the ride, so that a finish already on record from an earlier ride does not
        // end the wait below at once.
        const int completes = record.count("OnGameComplete");
        press(engine::Key::UpArrow);
        auto look = [&] {
            engine::Transform* bone = player()->transform().find(kBone);
            Seen& at = seen[stepsSinceStart()];
            at = {bikeTransform().position(),
                  bone->localPosition(),
                  bone->localRotation(),
                  bike()->PlayerObject->activeSelf(),
                  bike()->RagdollObject->activeSelf(),
                  {}};
            for (const char* m : kMeshes) at.meshes.push_back(player()->transform().find(m)->position());
        };
        look();
        EXPECT_TRUE(until(
            [&] {
                // Looking before testing for the finish puts the finishing pose into `seen` as
                // well.
                look();
                return record.count("OnGameComplete") > completes;
            },
            8));
        release(engine::Key::UpArrow);
        seconds(0.5);
        return seen;
    }
    static std::string readFile(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

}  // namespace

TEST_F(GhostRaceTest, AFinishedRideIsKeptAndPlayedBackStepForStepWithTheRagdoll) {
    loadRiding();
    ASSERT_EQ(race()->ghost(), nullptr) << "no ghost yet";
    const std::map<int, Seen> first = rideThroughTheCrate();
    const std::vector<std::string> firstEvents = record.names();
    // The distance between the two events in physics steps. If the start is at step 100 and the
    // finish at 700, this is 600: the ghost then holds 601 samples and lasts 600 fixed steps.
    const int finishStep =
        static_cast<int>(record.find("OnGameComplete")->step - record.find("OnGameStart")->step);
    ASSERT_TRUE(race()->savedThisRide());
    EXPECT_TRUE(logs.contains("ghost saved: " + ghostFile()));

    auto kept = GhostFiles::load(ghostFile());
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->sampleCount(), finishStep + 1) << "a sample before every step and one at the finish";
    EXPECT_FLOAT_EQ(kept->duration(), finishStep * engine::Time::kFixedStep);
    const auto& tracks = kept->tracks;
    // A name that is not found gives an index equal to the number of tracks, so the single check
    // on the largest of the three catches a missing one.
    const int bone = static_cast<int>(std::find(tracks.begin(), tracks.end(), kBone) - tracks.begin());
    const int rider = static_cast<int>(std::find(tracks.begin(), tracks.end(), "Rider") - tracks.begin());
    const int ragdoll = static_cast<int>(std::find(tracks.begin(), tracks.end(), "Ragdoll") - tracks.begin());
    ASSERT_LT(std::max({bone, rider, ragdoll}), kept->trackCount());
    int ragdollSteps = 0;
    for (const auto& [step, s] : first) {
        if (step > finishStep) break;
        // Track 0 is the bike itself. The match is exact because a recorded sample is read back
        // here, with nothing interpolated.
        EXPECT_EQ(kept->pose(step, 0).position, s.position) << "step " << step;
        EXPECT_EQ(kept->pose(step, bone).position, s.bonePosition) << "step " << step;
        EXPECT_EQ(kept->pose(step, bone).rotation, s.boneRotation) << "step " << step;
        EXPECT_EQ(kept->shown(step, rider), s.rider) << "step " << step;
        EXPECT_EQ(kept->shown(step, ragdoll), s.ragdoll) << "step " << step;
        // Adds 1 for a step with the ragdoll shown. The count guards against a ride that did not
        // crash, whose bone comparisons would prove little.
        ragdollSteps += s.ragdoll;
    }
    EXPECT_GT(ragdollSteps, 10) << "the ride crashed, so the ragdoll's bones were recorded";

    // Ride again against it: the ghost is drawn between the last two steps' poses, as the bike is.
    logs.clear();
    const std::string bytes = readFile(ghostFile());
    // Emptied so that the loop below waits for the second ride's finish, and so that the names
    // compared at the end belong to that ride alone. The first ride's names were copied before.
    record.entries.clear();
    loadRiding();
    ASSERT_NE(race()->ghost(), nullptr);
    const game::GhostModel* ghost = race()->model();
    const engine::Object* ghostRider = ghost->part("Rider/Hips/Pelvis");
    const engine::Object* ghostRagdoll = ghost->part("Ragdoll/RagHips/Pelvis");
    ASSERT_TRUE(ghostRider && ghostRagdoll);
    int framesChecked = 0;
    press(engine::Key::UpArrow);
    while (record.count("OnGameComplete") == 0 && now() < 20) {
        frame();
        const int step = stepsSinceStart();
        // Past its finish the ghost stays on its last sample: with a finish at step 600, step 603
        // still gives 600.
        ASSERT_EQ(race()->ghostSample(), std::min(step, finishStep));
        // The expected pose needs both this step and the one before, so step 0 and steps next to a
        // gap in `first` are passed over; the count after the loop makes sure enough frames
        // remain.
        if (step < 1 || step > finishStep || !first.count(step) || !first.count(step - 1)) continue;
        // The time not yet simulated, as a fraction of a step. A quarter of a step left over gives
        // 0.25, so the ghost is expected a quarter of the way from the previous step's pose to
        // this one's.
        const float t = static_cast<float>(world().time().fixedAccumulator / engine::Time::kFixedStep);
        const Vec3 expected = Vec3::lerp(first.at(step - 1).position, first.at(step).position, t);
        EXPECT_LT(Vec3::distance(ghost->position(), expected), 1e-4f) << "step " << step;
        // Being shown or hidden cannot be interpolated, so it is taken from the later of the two
        // steps.
        EXPECT_EQ(ghostRider->activeSelf(), first.at(step).rider) << "step " << step;
        EXPECT_EQ(ghostRagdoll->activeSelf(), first.at(step).ragdoll) << "step " << step;
        ++framesChecked;
    }
    release(engine::Key::UpArrow);
    seconds(0.5);
    EXPECT_GT(framesChecked, 100);
    // Every mesh of the ghost where the ride had it, step by step.
    game::GhostModel* model = race()->model();
    for (const auto& [step, s] : first) {
        if (step > finishStep) break;
        // A fraction of 1 puts the model on the pose of `step` itself, so its meshes can be
        // compared with what was seen at that step without blending.
        model->pose(*race()->ghost(), step, 1);
        for (size_t m = 0; m < std::size(kMeshes); ++m)
            EXPECT_LT(Vec3::distance(model->part(kMeshes[m])->transform().position(), s.meshes[m]), 1e-4f)
                << kMeshes[m] << " at step " << step;
    }
    EXPECT_EQ(record.names(), firstEvents) << "the ghost adds no sound and no hub event";
    // The same input finishes on the same step, and a tie leaves the kept file as it was, byte for
    // byte.
    EXPECT_FALSE(race()->savedThisRide()) << "as fast as the ghost is not faster";
    EXPECT_EQ(readFile(ghostFile()), bytes);
}

TEST_F(GhostRaceTest, TheGhostIsMeshesOnlyDrawnSeeThroughWithoutShadows) {
    loadRiding();
    rideThroughTheCrate();
    // The first ride had no ghost to show; loading again brings in the one it has just saved.
    loadRiding();
    ASSERT_NE(race()->model(), nullptr);
    std::vector<engine::Object*> nodes{race()->model()->root()};
    int renderers = 0;
    // Walks the ghost's whole tree from its root. The list grows inside the loop, which is why it
    // goes by index: an iterator would be invalidated by push_back.
    for (size_t i = 0; i < nodes.size(); ++i) {
        for (auto& c : nodes[i]->components()) {
            auto* r = dynamic_cast<engine::MeshRenderer*>(c.get());
            // A transform and a mesh renderer are the two kinds allowed; a body, a collider or a
            // script on the ghost could alter the ride.
            EXPECT_TRUE(r || dynamic_cast<engine::Transform*>(c.get()))
                << nodes[i]->path() << " has a " << (c->typeInfo() ? c->typeInfo()->name : "component");
            if (!r) continue;
            ++renderers;
            EXPECT_EQ(r->drawMaterial().blend(), engine::render::BlendMode::Transparent) << nodes[i]->path();
            EXPECT_FALSE(r->drawMaterial().castsShadows()) << nodes[i]->path();
            EXPECT_LT(r->drawMaterial().color().a, 0.5f) << nodes[i]->path();
        }
        for (auto* ch : nodes[i]->transform().children()) nodes.push_back(ch->object());
    }
    // Compared with the player's own count, so a mesh lost in building the ghost fails here even
    // though the checks above would pass without it.
    EXPECT_EQ(renderers,
              static_cast<int>(player()->getComponentsInChildren<engine::MeshRenderer>(true).size()))
        << "every mesh of the bike, the rider and the ragdoll";
}

TEST_F(GhostRaceTest, OnlyAFasterFinishReplacesTheGhostAndOffersToRaceIt) {
    // A ghost of n samples lasts n - 1 steps. The slow one takes 4999, longer than the ride
    // through the crate, and the fast one 9, which that ride cannot beat.
    const struct {
        const char* what;
        int samples;
        bool replaced;
    } cases[] = {{"a slow ghost", 5000, true}, {"a fast ghost", 10, false}};
    for (const auto& c : cases) {
        GhostRun old;
        old.level = kLevel;
        old.rider = "RiderBike1";
        old.tracks = {""};
        // The bike stands still in these samples: their number sets the time to beat, not the
        // poses.
        for (int s = 0; s < c.samples; ++s) old.addSample({{{0, 0.5f, 0}, {}}}, {true});
        std::string error;
        ASSERT_TRUE(GhostFiles::save(old, ghostFile(), error)) << error;
        // Read back from disk after saving, so the comparison below shows whether the ride rewrote
        // the file.
        const std::string before = readFile(ghostFile());
        loadRiding();
        rideThroughTheCrate();
        EXPECT_EQ(race()->savedThisRide(), c.replaced) << c.what;
        EXPECT_EQ(readFile(ghostFile()) != before, c.replaced) << c.what;
        engine::Object* button = nullptr;
        // Goes through the world's object list because the button must be found while inactive
        // too, as it is after the fast ghost. Destroyed objects can still be in that list and are
        // skipped.
        for (auto& o : world().objects())
            if (!o->isDestroyed() && o->name() == GhostRace::kRaceButton) button = o.get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->activeSelf(), c.replaced)
            << c.what << ": \"Race this ghost\" after a new best only";
    }
}

namespace {

// A run's replay player that is showing a replay.
class WatchingReplays : public game::ReplayHost {
  public:
    void levelFinished() override {}
    bool saveReplay(std::string&, std::string&) override { return false; }
    std::vector<game::ReplayInfo> listReplays() override { return {}; }
    void play(const std::string&) override {}
    // The one answer that matters to the test: `watching` is set from the start. The other methods
    // are stubs to satisfy the interface.
    game::PlaybackState playback() const override {
        game::PlaybackState p;
        p.watching = true;
        return p;
    }
    void control(game::ReplayAction) override {}
    void seek(double) override {}
};

}  // namespace

TEST_F(GhostRaceTest, AWatchedReplayKeepsNoGhost) {
    WatchingReplays replays;
    // Set before the level loads, so the whole ride counts as a watched one.
    world().setService<game::ReplayHost>(&replays);
    loadRiding();
    rideThroughTheCrate();
    // The save folder holds no ghost to beat, so an ordinary finish would have been kept, as in
    // the first test.
    EXPECT_FALSE(race()->savedThisRide());
    EXPECT_FALSE(std::filesystem::exists(ghostFile()));
    // `replays` is local to this test while the world belongs to the fixture and outlives it; left
    // in place, the service would be a dangling pointer.
    world().setService<game::ReplayHost>(nullptr);
}
