#include <gtest/gtest.h>

#include <vector>

#include "engine/render/ShadowCasterSplit.h"

namespace engine::render {
namespace {

// A house the window reaches as the view moves along is known to stand still at once, so reaching it
// costs one redraw of the still map and not a redraw when it turns up and another when it has stood.
TEST(ShadowCasterSplit, ACasterStandingOutsideTheWindowIsStillTheMomentTheWindowReachesIt) {
    Material grey(ShaderKind::Lit, Color(0.5f, 0.5f, 0.5f));
    DrawItem house{MeshKind::Box, Mat4::translation({50, 0, 0}), &grey, nullptr};
    DrawItem bike{MeshKind::Box, Mat4::translation({0, 0, 0}), &grey, nullptr};
    ShadowCasterSplit split;
    std::vector<const DrawItem*> still, moving;
    int redraws = 0;
    for (int frame = 0; frame < 3 * ShadowCasterSplit::kStillFrames; ++frame) {
        bike.model = Mat4::translation({0.1f * static_cast<float>(frame), 0, 0});
        const bool reached = frame >= 2 * ShadowCasterSplit::kStillFrames;
        redraws += split.update(reached ? 2 : 1, {&house, &bike}, {reached, true}, still, moving);
        ASSERT_EQ(moving, std::vector<const DrawItem*>{&bike}) << frame;
        ASSERT_EQ(still, reached ? std::vector<const DrawItem*>{&house} : std::vector<const DrawItem*>{})
            << frame;
    }
    EXPECT_EQ(redraws, 2) << "the first frame, and the window's move";
}

}  // namespace
}  // namespace engine::render
