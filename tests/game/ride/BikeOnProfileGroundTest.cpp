// The game's bike on profile grounds: riding over the seam between two pieces is the same ride as along
// one piece.
#include <cmath>
#include <vector>

#include "engine/physics/ProfileCollider.h"
#include "tests/game/ride/RideFixture.h"

using namespace engine;
using ride_test::RideFixture;

namespace {

class BikeOnProfile : public RideFixture {
  protected:
    void piece(const char* name, float x0, float x1) {
        Object* o = world().createObject(name);
        o->transform().setPosition({x0, 0, 0});
        auto* c = o->addComponent<ProfileCollider>();
        c->setPoints({{0, 0}, {(x1 - x0) * 0.5f, 0}, {x1 - x0, 0}});
        c->setWidth(6);
    }
    // Heights of the bike's origin, a sample per physics step, at full throttle from the start.
    std::vector<float> ride(const std::vector<float>& seams) {
        float x0 = -20;
        for (float s : seams) {
            piece("Piece", x0, s);
            x0 = s;
        }
        piece("Piece", x0, 200);
        startPoint({0, ride_test::kRestHeight, 0});
        cameraAndInput();
        buildBike({0, ride_test::kRestHeight, 0});
        steps(60);
        startRide();
        std::vector<float> ys;
        for (int i = 0; i < 150; ++i) {
            input->OnUpwardKeyPress();
            steps(1);
            ys.push_back(bikeObj->transform().position().y);
        }
        EXPECT_GT(bikeObj->transform().position().x, seams.empty() ? 0 : seams.back() + 2)
            << "past the seams";
        return ys;
    }
};

}  // namespace

TEST_F(BikeOnProfile, RidingOverSeamsBetweenPiecesIsTheSameRideAsAlongOnePiece) {
    const std::vector<float> one = ride({});
    world().clearScene();
    const std::vector<float> seamed = ride({1.5f, 3.0f, 5.25f, 8.0f});
    ASSERT_EQ(one.size(), seamed.size());
    float worst = 0;
    for (size_t i = 0; i < one.size(); ++i) worst = std::max(worst, std::fabs(one[i] - seamed[i]));
    EXPECT_LT(worst, 2e-3f) << "the seams move the bike up or down";
}
