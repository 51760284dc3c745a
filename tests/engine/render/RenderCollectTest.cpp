// What the render system reads from a world, checked without drawing: the fixture level scene for the
// world side, code-built canvases for the UI side.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/BloomEffect.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorCurvesEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiCollector.h"
#include "engine/render/WorldCollector.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMeshEffect.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "tests/engine/render/RenderContent.h"

namespace engine {
namespace {

using render::testing::RenderContent;

// A level scene or a handful of canvases built in code is turned into plain frame data, and the
// tests check that data field by field with no window. World tests load a scene through
// SceneManager, change components on the live objects, then call WorldCollector::collect to fill a
// FrameParams and a SceneDrawList. The UI test lays out widgets for a known screen size and reads
// a UiDrawList from UiCollector. Expected numbers come from the fixture scenes, so changing those
// scenes means changing the assertions too.
class RenderCollectLevel : public ::testing::Test {
  protected:
    // Loading here rather than in the constructor lets a failed load end the test before its body
    // runs.
    void SetUp() override { ASSERT_TRUE(scenes.loadSceneNow("RenderLevel")) << scenes.lastError(); }
    // Members are built in this order and destroyed in reverse: scenes needs both the engine and
    // the folder, and the folder is deleted last.
    RenderContent content;
    Engine engine;
    SceneManager scenes{engine, content.dir()};
    RenderCollectLevel() { engine.addSystem(&scenes); }
};

TEST_F(RenderCollectLevel, TheLevelSceneBecomesOneFrame) {
    World& w = engine.world();
    render::FrameParams f;
    render::SceneDrawList list;
    WorldCollector::collect(w, f, list);

    EXPECT_EQ(f.camera.position, (Vec3{0, 2.5f, -9}));
    EXPECT_EQ(f.camera.fieldOfView, 60);
    EXPECT_FALSE(f.camera.hdr);
    EXPECT_LT(f.light.direction.y, -0.5f) << "the sun shines down along its object's forward axis";
    EXPECT_EQ(f.light.intensity, 1.1f);
    EXPECT_EQ(f.light.ambient, Color(0.40f, 0.43f, 0.50f)) << "ambient from the scene's render settings";
    EXPECT_EQ(f.fog.start, 80);
    EXPECT_FALSE(f.effects.bloom.enabled || f.effects.blur.enabled || f.effects.curves.enabled)
        << "the scene leaves its effects off";

    // The sky, then the nine enabled renderers; the inactive object draws nothing.
    ASSERT_EQ(list.items.size(), 10u);
    // The sky has to come first in the list; the shared sky test below also reads it at index 0.
    EXPECT_EQ(list.items[0].material->shader(), render::ShaderKind::Sky);
    // The count is of items coloured exactly (1, 0, 1, 1), and none of the ten may carry that
    // colour.
    int red = 0;
    for (auto& item : list.items) red += item.material->color() == Color(1, 0, 1, 1);
    EXPECT_EQ(red, 0);
    // Children are placed through their parents.
    w.find("Bike")->transform().setPosition({10, 0, 0});
    // Moving the parent changes nothing in a list already collected, so the same list is filled
    // again before the helmet's place is read.
    WorldCollector::collect(w, f, list);
    bool found = false;
    for (auto& item : list.items) found |= item.mesh == render::MeshKind::Sphere;
    EXPECT_TRUE(found);
    Vec3 helmet{};
    // With no sphere in the list the vector stays at zero and both position checks fail as well.
    for (auto& item : list.items)
        if (item.mesh == render::MeshKind::Sphere) helmet = item.model.translationPart();
    // The helmet sits 0.1 along x from the bike, so a parent at x = 10 puts it at 10.1. The
    // tolerance allows for rounding in the combined transforms.
    EXPECT_NEAR(helmet.x, 10.1f, 1e-4f);
    EXPECT_NEAR(helmet.y, 2.05f, 1e-4f);
}

TEST_F(RenderCollectLevel, EffectsFollowTheirComponentsAndTheCameraHdrFlag) {
    World& w = engine.world();
    Object* cam = w.find("Main Camera");
    // Both effects are already on the scene's camera and switched off, so enabling them is enough;
    // their settings, such as the 0.8 threshold, come from the scene.
    cam->getComponent<BloomEffect>()->setEnabled(true);
    cam->getComponent<ColorCurvesEffect>()->setEnabled(true);
    cam->getComponent<Camera>()->allowHDR = true;
    // The quality level is set by a static call, not on the world, and the collector copies it
    // into the frame.
    QualitySettings::setLevel(0);
    render::FrameParams f;
    render::SceneDrawList list;
    WorldCollector::collect(w, f, list);
    EXPECT_TRUE(f.effects.bloom.enabled);
    EXPECT_EQ(f.effects.bloom.threshold, 0.8f);
    EXPECT_TRUE(f.effects.curves.enabled);
    EXPECT_EQ(f.effects.curves.saturation, 0);
    EXPECT_FALSE(f.effects.blur.enabled);
    EXPECT_TRUE(f.camera.hdr);
    EXPECT_EQ(f.quality, 0);

    // The colour curves stay enabled on purpose: their absence from the next frame then has to
    // come from the inactive camera. The same f is reused while it still holds true flags, so the
    // checks show that collecting clears old values.
    cam->getComponent<BloomEffect>()->setEnabled(false);
    cam->setActive(false);  // no camera: nothing of it carries over
    WorldCollector::collect(w, f, list);
    EXPECT_FALSE(f.effects.bloom.enabled || f.effects.curves.enabled);
    EXPECT_FALSE(f.onPreCull);
}

// The service is the world's for the whole run, whatever scene is loaded; without a window it says why it
// cannot take a picture and the frame still runs the camera's notifications.
TEST_F(RenderCollectLevel, ScreenshotServiceOutlivesSceneLoadsAndFailsClearlyWithoutGl) {
    // A null window means there is no OpenGL context to draw a picture with.
    RenderSystem rs(engine.world(), nullptr, content.dir());
    engine.addSystem(&rs);
    EXPECT_EQ(engine.world().service<ScreenshotService>(), &rs);
    // Loading the scene a second time replaces its objects, and the service pointer must still be
    // the same render system afterwards.
    ASSERT_TRUE(scenes.loadSceneNow("RenderLevel"));
    ASSERT_EQ(engine.world().service<ScreenshotService>(), &rs);

    // The capture must exist before the request and the frame, so that the error is logged while
    // it listens.
    log::Capture logs;
    const std::string path = (std::filesystem::temp_directory_path() / "velk-never-written.png").string();
    // A picture left by an earlier run would make the later check for a missing file fail.
    std::filesystem::remove(path);
    engine.world().service<ScreenshotService>()->requestScreenshot(path, 1);
    engine.frame(1.0 / 60);
    EXPECT_TRUE(logs.contains("screenshot '" + path + "'")) << "the error names the path";
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_STREQ(rs.lastRenderer().name(), "null");
    // The null renderer is still handed the collected scene: ten items, the same number the first
    // test counts.
    EXPECT_EQ(rs.lastRenderer().lastFrameStats().sceneItems, 10);
    // The render system is a local of the test while the engine belongs to the fixture and lives
    // longer, so it must be taken out before it is destroyed.
    engine.removeSystem(&rs);
}

// One scene load shares one material per name, so game code that turns the sky through any reference to
// it turns the sky that is drawn.
TEST(RenderCollectShared, MaterialsNamedTwiceInALoadAreOneMaterial) {
    RenderContent content({"RenderSharedSky"});
    Engine engine;
    SceneManager scenes(engine, content.dir());
    ASSERT_TRUE(scenes.loadSceneNow("RenderSharedSky")) << scenes.lastError();
    World& w = engine.world();
    auto sky = w.find("Environment")->getComponent<RenderSettings>()->skybox;
    ASSERT_TRUE(sky);
    // This compares pointers, so two equal materials loaded separately would not pass.
    EXPECT_EQ(w.find("SkyDome")->getComponent<MeshRenderer>()->sharedMaterial(), sky);
    EXPECT_EQ(w.find("Hangar")->getComponent<MeshRenderer>()->sharedMaterial(),
              w.find("Shed")->getComponent<MeshRenderer>()->sharedMaterial());

    // The write goes through the dome's reference, while the check below reads the material from
    // the draw list.
    w.find("SkyDome")->getComponent<MeshRenderer>()->sharedMaterial()->material().setFloat("_Rotation", 120);
    render::FrameParams f;
    render::SceneDrawList list;
    WorldCollector::collect(w, f, list);
    ASSERT_FALSE(list.items.empty());
    EXPECT_EQ(list.items[0].material->getFloat("_Rotation"), 120) << "the drawn sky turned";
    int shedRed = 0;
    // Hangar and Shed share one material. If the inline colour were written into it, both would
    // turn red and the count would be 2.
    for (auto& item : list.items) shedRed += item.material->color() == Color(0.8f, 0.2f, 0.2f, 1);
    EXPECT_EQ(shedRed, 1) << "the inline colour stays on its own renderer";
}

class TopRed : public UiMeshEffect {
  public:
    // Replaces two of the corner colours and keeps corner 1's alpha for both. The vector must hold
    // at least three entries.
    void modifyVertexColors(std::vector<Color>& c) override { c[1] = c[2] = Color(1, 0, 0, c[1].a); }
};

// Makes a 100 by 50 widget under the parent. The order of the calls matters, because siblings are
// expected in the draw list in the order they were created.
Object* widget(World& w, Object* parent, const char* name, Vec2 pos) {
    Object* o = w.createObject(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->anchoredPosition = pos;
    r->sizeDelta = {100, 50};
    return o;
}

TEST(RenderCollectUi, CanvasOrderColoursAlphaFillsAndText) {
    // The size is set before anything is laid out; the corner positions below are worked out from
    // a screen centre of (400, 300).
    Screen::setSize(800, 600);
    Engine engine;
    World& w = engine.world();
    Object* top = w.createObject("Top");
    // The canvas created first gets the higher order, so creation order and drawing order differ
    // and the test can tell them apart.
    top->addComponent<Canvas>()->sortOrder = 2;
    Object* bottom = w.createObject("Bottom");
    bottom->addComponent<Canvas>();
    // The group sits on the canvas object itself, so its alpha reaches the widgets below it.
    bottom->addComponent<CanvasGroup>()->setAlpha(0.5f);

    auto* over = widget(w, top, "Over", {0, 0})->addComponent<UiImage>();
    over->color = Color(0, 0, 1, 1);
    over->fillMethod = UiFillMethod::Radial360;
    over->fillOrigin = 0;  // from the bottom
    over->fillClockwise = false;
    over->setFillAmount(0.3f);
    Object* under = widget(w, bottom, "Under", {-200, 0});
    under->addComponent<UiImage>()->color = Color(1, 1, 1, 0.8f);
    under->addComponent<TopRed>();
    auto* label = widget(w, bottom, "Label", {200, 0})->addComponent<UiText>();
    label->text = "Ready";
    label->fontSize = 20;
    label->alignment = UiTextAlignment::MiddleRight;
    auto* faded = widget(w, bottom, "Faded", {0, 200})->addComponent<UiImage>();
    // A fade alpha of 0 removes the image from the list altogether, which leaves four items from
    // five widgets.
    faded->setFadeAlpha(0);
    auto* bar = widget(w, bottom, "Bar", {0, -200})->addComponent<UiImage>();
    bar->fillMethod = UiFillMethod::Horizontal;
    bar->fillOrigin = 1;

    UiCollector collector;
    render::UiDrawList list;
    collector.collect(w, list);
    ASSERT_EQ(list.items.size(), 4u) << "the faded-out image draws nothing";
    // The lower canvas first, its children in order; the top canvas last.
    const auto& u = std::get<render::UiImage>(list.items[0]);
    // The centre is 400 - 200 = 200 across and 300 up; taking off half of 100 by 50 gives the
    // corner (150, 275).
    EXPECT_EQ(u.corners[0], (Vec2{400 - 200 - 50, 300 - 25}));
    // 0.8 from the image times 0.5 from the group gives 0.4.
    EXPECT_EQ(u.vertexColors[0], Color(1, 1, 1, 0.4f)) << "colour alpha times the group's";
    EXPECT_EQ(u.vertexColors[1], Color(1, 0, 0, 0.4f)) << "the mesh effect's corner colour";
    const auto& t = std::get<render::UiText>(list.items[1]);
    EXPECT_EQ(t.text, "Ready");
    EXPECT_EQ(t.fontSize, 20);
    EXPECT_EQ(t.align, UiTextAlignment::MiddleRight);
    EXPECT_EQ(t.vertexColors[0].a, 0.5f);
    const auto& b = std::get<render::UiImage>(list.items[2]);
    EXPECT_EQ(b.fill, render::FillMethod::Horizontal);
    EXPECT_TRUE(b.fillReverse) << "origin 1 fills from the right";
    const auto& o = std::get<render::UiImage>(list.items[3]);
    // The top canvas has no group, so the alpha of 1 is unchanged.
    EXPECT_EQ(o.vertexColors[0], Color(0, 0, 1, 1));
    EXPECT_EQ(o.fill, render::FillMethod::Radial360);
    EXPECT_EQ(o.fillQuarterTurns, 2) << "from the bottom";
    EXPECT_TRUE(o.fillReverse) << "counter-clockwise";
    EXPECT_FLOAT_EQ(o.fillAmount, 0.3f);
}

}  // namespace
}  // namespace engine
