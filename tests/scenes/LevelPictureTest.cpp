// The game's first Airport level, loaded through the scene manager with the game's systems and drawn
// headless: sky above, ground below and the bike where the follow camera keeps it.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldCollector.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "game/Game.h"
#include "tests/engine/render/GlTestHarness.h"
#include "tests/engine/render/RenderContent.h"

namespace engine {
namespace {

using namespace render::testing;

TEST(AirportLevelPicture, SkyAboveGroundBelowAndTheBikeInView) {
    if (glDisabledByEnvironment()) GTEST_SKIP() << "VELKMOTO_NO_GL=1";
    const auto level =
        std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content" / "scenes" / "AirportLevel1.json";
    if (!std::filesystem::exists(level)) GTEST_SKIP() << "no AirportLevel1 scene yet";
    constexpr int w = 1280, h = 720;  // the size the level's panels are laid out for
    ScreenSizeFor screen(w, h);
    RenderContent content({"AirportLevel1"});
    // The build synthesises the sounds the level's templates name.
    AudioClip::setSearchPaths({std::filesystem::path(VELKMOTO_BINARY_DIR) / "content" / "sounds"});
    WindowOptions wo;
    wo.headless = true;
    wo.width = w;
    wo.height = h;
    std::string error;
    auto window = Window::create(wo, &error);
    ASSERT_TRUE(window) << error;
    {
        // Engine and systems live in this inner block so that they are gone before the window,
        // which the render system was given as a plain pointer, is reset below.
        Engine engine;
        World& world = engine.world();
        InputSystem input(world);
        SceneManager scenes(engine, content.dir());
        PhysicsWorld physics(world);
        EventSystem events(world);
        RenderSystem rs(world, window.get(), content.dir());
        engine.addSystem(&input);
        engine.addSystem(&physics);
        engine.addSystem(&events);
        engine.addSystem(&rs);
        AudioSystem audio(engine);
        // Installed before the scene is loaded, so the game is in place when the level's objects
        // come to life.
        game::installGame(engine);
        ASSERT_TRUE(scenes.loadSceneNow("AirportLevel1")) << scenes.lastError();
        engine.run(60, 1.0 / 60);  // the bike settles and the camera catches up

        const std::string path = picturePath("airport_level1.png");
        // A picture left by an earlier run would otherwise be read as this run's result if no new
        // one were written.
        std::filesystem::remove(path);
        // The request comes first and the next frame fulfils it, so the file can be read as soon
        // as that frame returns.
        world.service<ScreenshotService>()->requestScreenshot(path, 1);
        engine.frame(1.0 / 60);
        render::Image im = readPng(path);
        ASSERT_EQ(im.width(), w) << path;
        ASSERT_EQ(im.height(), h);

        // Rows count from the bottom here: h - 3 = 717 lies just under the top edge and 3 just
        // above the bottom one.
        render::Rgba8 top = im.pixel(w / 2, h - 3), bottom = im.pixel(w / 2, 3);
        // Sky means blue exceeds red by more than 25: red 100 with blue 140 passes, while an even
        // grey counts as ground.
        EXPECT_GT(top.b, top.r + 25) << "sky at the top";
        EXPECT_LT(bottom.b, bottom.r + 25) << "ground, not sky, at the bottom";

        Object* player = world.findWithTag("Player");
        ASSERT_TRUE(player);
        // Built from the picture's size and the main camera, so toPixel projects the player to the
        // place where the picture shows it.
        render::FrameParams f;
        f.width = w;
        f.height = h;
        f.camera = WorldCollector::mainCamera(world)->params();
        Vec2 bike = toPixel(f, player->transform().position());
        // Across, the bike must be in the middle three fifths, x from 256 to 1024; in height
        // anywhere inside the picture will do.
        EXPECT_TRUE(bike.x > w * 0.2f && bike.x < w * 0.8f && bike.y > 0 && bike.y < h)
            << bike.x << "," << bike.y;
        // Counts over a 61 x 61 square, 3721 pixels, so the bike need not sit exactly on its
        // projected point.
        int red = 0;
        for (int y = -30; y <= 30; ++y)
            for (int x = -30; x <= 30; ++x) red += isRed(pixelAt(im, bike + Vec2{float(x), float(y)}));
        EXPECT_GT(red, 20) << "the red bike around " << bike.x << "," << bike.y;
        // The engine was handed the addresses of these locals, which are destroyed before it, so
        // they are taken out first, in the reverse of the order they were added.
        for (auto* s : std::initializer_list<FrameSystem*>{&rs, &events, &physics, &input})
            engine.removeSystem(s);
        world.clearScene();
    }
    window.reset();
    // The search paths are static and outlive this test, so they are cleared for the tests that
    // follow.
    AudioClip::setSearchPaths({});
}

}  // namespace
}  // namespace engine
