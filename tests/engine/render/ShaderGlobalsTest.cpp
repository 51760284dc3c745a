/*
 * Checks a store of shader values that is written and read by name without any instance, and that
 * the curved-world bend is built from that same store. Values outlive a test: the first one needs
 * "_Dist" to be unset when it starts and leaves its own values behind, and the second overwrites
 * "_Dist" and clears the store at its end.
 */
#include <gtest/gtest.h>

#include "engine/render/CurvedWorld.h"
#include "engine/render/ShaderGlobals.h"

using namespace engine;

TEST(ShaderGlobalsStore, ValuesReadBackByNameWithFallbacks) {
    EXPECT_EQ(ShaderGlobals::getFloat("_Dist", 100), 100);
    // Reading with a fallback returned 100 without storing it, so the name is still absent.
    EXPECT_FALSE(ShaderGlobals::hasFloat("_Dist"));
    ShaderGlobals::setFloat("_Dist", 42);
    ShaderGlobals::setFloat("_Dist", 43);  // the last write wins
    EXPECT_EQ(ShaderGlobals::getFloat("_Dist", 100), 43);
    EXPECT_EQ(ShaderGlobals::getFloat("_dist", -1), -1);  // case-sensitive

    ShaderGlobals::setColor("_TintColor", {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(ShaderGlobals::getColor("_TintColor"), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(ShaderGlobals::getVector("_TintColor"), (Vec4{0.1f, 0.2f, 0.3f, 0.4f}));
    ShaderGlobals::setVector("_Wind", {1, 0, 0, 2});
    EXPECT_EQ(ShaderGlobals::getColor("_Wind"), (Color{1, 0, 0, 2}));
    EXPECT_EQ(ShaderGlobals::getColor("_None", Color::red()), Color::red());
}

TEST(ShaderGlobalsStore, TheRendererSeesTheCurvedWorldParameters) {
    ShaderGlobals::setFloat("_CurvatureX", 0.002f);
    ShaderGlobals::setFloat("_CurvatureY", -0.001f);
    ShaderGlobals::setFloat("_Dist", 50);
    auto bend = render::CurvedWorld::fromGlobals(ShaderGlobals::all());
    EXPECT_EQ(bend.curvatureX, 0.002f);
    EXPECT_EQ(bend.curvatureY, -0.001f);
    EXPECT_EQ(bend.distance, 50);
    ShaderGlobals::clear();
    EXPECT_TRUE(ShaderGlobals::all().floats.empty());
}
