// A level-like frame at 1280x720 (200 lit boxes, sky, water, HUD) against a frame that only clears,
// rendered offscreen on whatever GL the machine has; frames per second in the "fps" counter. The CPU column
// counts every thread of the process: the driver's raster threads do most of the work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Systems.h"
#include "engine/core/Engine.h"
#include "engine/platform/Gl.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/UiCollector.h"
#include "engine/render/WorldCollector.h"
#include "engine/scenes/SceneManager.h"

namespace {

using namespace engine;
using namespace engine::render;

// One hidden window and the renderer that draws through it. The reason for a failed creation of
// either lands in error, which the benchmarks show when they skip.
struct Context {
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    std::string error;
};

// Built on the first call and then shared by every benchmark here. The object is never deleted, so
// no GL teardown runs during process exit. The renderer is attempted only once a window exists, so
// a null renderer covers both failures.
Context& context() {
    static Context* c = [] {
        auto* ctx = new Context();
        WindowOptions o;
        o.headless = true;
        // The window's own size does not affect the numbers: the frames are drawn offscreen at the
        // size given in FrameParams.
        o.width = 64;
        o.height = 64;
        ctx->window = Window::create(o, &ctx->error);
        if (ctx->window) ctx->renderer = GlRenderer::create({}, &ctx->error);
        return ctx;
    }();
    return *c;
}

struct Level {
    Material sky{ShaderKind::Sky}, road{ShaderKind::Lit, Color(0.55f, 0.5f, 0.45f)};
    Material crate{ShaderKind::Lit, Color(0.75f, 0.55f, 0.3f)},
        rock{ShaderKind::Lit, Color(0.5f, 0.52f, 0.55f)};
    Material leaf{ShaderKind::Lit, Color(0.3f, 0.6f, 0.25f)}, bike{ShaderKind::Lit, Color(0.9f, 0.15f, 0.1f)};
    Material water{ShaderKind::Water};
    SceneDrawList scene;
    UiDrawList ui;

    Level() {
        sky.setFloat("_CloudCover", 0.5f);
        sky.setFloat("_Rotation", 20);
        road.setTexture("_MainTex", Texture::checker(64, 8, Color(1, 1, 1), Color(0.8f, 0.8f, 0.8f)));
        road.setColor("_MainTex_ST", Color(60, 2, 0, 0));
        water.setBlend(BlendMode::Transparent);
        scene.add(MeshKind::Quad, Mat4(), sky);
        scene.add(MeshKind::Box, Mat4::trs({100, -1, 20}, Quat(), {400, 2, 60}), road);
        scene.add(MeshKind::Plane, Mat4::trs({100, -0.3f, 90}, Quat(), {40, 1, 8}), water);
        scene.add(MeshKind::Box, Mat4::trs({0, 0.6f, 0}, Quat::euler(0, 90, 0), {0.5f, 1.2f, 1.8f}), bike);
        // Platforms and crates along the track, scenery behind it: most of it in view.
        const Material* mats[3] = {&crate, &rock, &leaf};
        // The multipliers scatter the boxes without a random generator, so every run draws the
        // same level. For i = 3: x = -40 + 111 % 100 = -29, z = 159 % 80 = 79, h = 0.5 + 3 * 0.6 =
        // 2.3. The x pattern repeats after 100 steps and the z pattern after 80, so a pair would
        // first recur after 400 and no two of the 200 boxes share a spot.
        for (int i = 0; i < 200; ++i) {
            float x = -40.0f + static_cast<float>((i * 37) % 100);
            float z = static_cast<float>((i * 53) % 80);
            float h = 0.5f + static_cast<float>(i % 7) * 0.6f;
            scene.add(MeshKind::Box,
                      Mat4::trs({x, h * 0.5f, z}, Quat::euler(0, static_cast<float>(i * 29 % 90), 0),
                                {1.5f, h, 1.5f}),
                      *mats[i % 3]);
        }
        ui.add(UiImage::rect({20, 640, 260, 60}, Color(0, 0, 0, 0.45f)));
        // The bar and the dial are partly filled on purpose, so the HUD also exercises the
        // horizontal and radial fill modes and not just whole rectangles.
        UiImage bar = UiImage::rect({20, 20, 300, 24}, Color(1, 0.8f, 0.1f));
        bar.fill = FillMethod::Horizontal;
        bar.fillAmount = 0.7f;
        ui.add(bar);
        UiImage dial = UiImage::rect({1160, 20, 100, 100}, Color(1, 1, 1, 0.8f));
        dial.fill = FillMethod::Radial360;
        dial.fillAmount = 0.6f;
        ui.add(dial);
        UiImage pause = UiImage::rect({1200, 650, 56, 56}, Color(1, 1, 1, 0.9f));
        ui.add(pause);
        UiText score;
        score.text = "Score 12 480";
        score.rect = {30, 645, 240, 50};
        score.fontSize = 30;
        score.bold = true;
        score.align = UiTextAlignment::MiddleLeft;
        ui.add(score);
        // Each text starts as a copy of the one before, so what is not reassigned carries over:
        // time keeps the size 30 and bold of score, and hint keeps the centred alignment of time.
        // Changing score therefore changes the others too.
        UiText time = score;
        time.text = "0:42.17";
        time.rect = {540, 650, 200, 50};
        time.align = UiTextAlignment::MiddleCenter;
        ui.add(time);
        UiText hint = time;
        hint.text = "Lean back!";
        hint.bold = false;
        hint.fontSize = 22;
        hint.rect = {540, 60, 200, 40};
        ui.add(hint);
    }

    // The same view for each quality, so runs differ only in the benchmark argument. Bloom is
    // switched on, which makes its cost part of the measured frame.
    FrameParams frame(int quality) const {
        FrameParams f;
        f.width = 1280;
        f.height = 720;
        f.toScreen = false;
        f.quality = quality;
        f.camera.position = {0, 4, -16};
        f.camera.rotation = Quat::euler(8, 0, 0);
        f.globals.setFloat("_CurvatureY", 1.5f);
        f.globals.setFloat("_Dist", 80);
        f.effects.bloom.enabled = true;
        return f;
    }
};

// Shared measuring loop: draws the same lists again and again and moves only the time forward.
// Both lists are taken by reference and must outlive the call.
void runFrames(benchmark::State& state, const FrameParams& base, const SceneDrawList& scene,
               const UiDrawList& ui) {
    Context& c = context();
    if (!c.renderer) {
        // Marks the run as failed rather than aborting the whole program. The return is needed
        // because everything below dereferences the renderer.
        state.SkipWithError(("no OpenGL context: " + c.error).c_str());
        return;
    }
    FrameParams f = base;
    // Warm-up: the first frames of a new state compile the driver's shader variants.
    for (int i = 0; i < 3; ++i) c.renderer->render(f, scene, ui);
    // Waits for the warm-up frames to finish, so that their leftover GPU work is not charged to
    // the first timed iteration.
    glFinish();
    for (auto _ : state) {
        // A sixtieth of a second per iteration, whatever the real speed, so anything driven by
        // time sees the same steps on a fast and a slow machine.
        f.time += 1.0 / 60.0;
        c.renderer->render(f, scene, ui);
        glFinish();  // count the rasterising, not just the queueing
    }
    // These statistics describe the last frame alone. That is enough for the counters because each
    // iteration submits the same lists.
    const FrameStats& s = c.renderer->lastFrameStats();
    // kIsRate divides the count by the measured time: 500 iterations in 2 seconds are reported as
    // 250.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = s.sceneItems - s.culled;
    state.counters["draw_calls"] = s.drawCalls;
}

// The baseline: empty lists at the same resolution as the level, leaving the fixed cost of a
// frame.
void BM_ClearOnlyFrame(benchmark::State& state) {
    FrameParams f;
    f.width = 1280;
    f.height = 720;
    f.toScreen = false;
    runFrames(state, f, {}, {});
}
// The machine is shared: the fastest of several repetitions shows what the renderer costs, the
// median what it costs among everything else that runs.
double lowest(const std::vector<double>& v) {
    // Dereferencing the result needs a non-empty vector; the registrations below give one value
    // per repetition, five in all.
    return *std::min_element(v.begin(), v.end());
}
double highest(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

BENCHMARK(BM_ClearOnlyFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", lowest)
    ->ComputeStatistics("max", highest);

void BM_LevelFrame(benchmark::State& state) {
    static Level level;
    runFrames(state, level.frame(static_cast<int>(state.range(0))), level.scene, level.ui);
}
BENCHMARK(BM_LevelFrame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", lowest)
    ->ComputeStatistics("max", highest);

// The game's first Airport level as the render system reads it each frame: the world and its canvases
// collected from the scene, then drawn offscreen at 1280x720 at each quality level.
struct AirportLevel {
    // Declared before systems, which is created from it: members are destroyed in reverse order,
    // so the engine would outlive its users.
    engine::Engine engine;
    std::unique_ptr<velk::Systems> systems;
    engine::UiCollector ui{std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content"};
    bool loaded = false;

    // Sets the screen to the size the frames are drawn at before anything is created, then loads
    // the scene. The index check comes first, so a scene absent from the build list is never asked
    // for, and loaded stays false.
    AirportLevel() {
        engine::Screen::setSize(1280, 720);
        systems =
            velk::Systems::createHeadless(engine, std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content");
        engine::SceneManager& scenes = systems->scenes();
        loaded = scenes.buildIndexOf("AirportLevel1") >= 0 && scenes.loadSceneNow("AirportLevel1");
        // Thirty steps of 1/60, half a second of game time, let the scene get past its start
        // before it is measured.
        if (loaded) engine.run(30, 1.0 / 60);
    }
};

void BM_AirportLevel1Frame(benchmark::State& state) {
    Context& c = context();
    if (!c.renderer) {
        state.SkipWithError(("no OpenGL context: " + c.error).c_str());
        return;
    }
    static AirportLevel* level = new AirportLevel();
    if (!level->loaded) {
        state.SkipWithError("the AirportLevel1 scene does not load");
        return;
    }
    FrameParams f;
    SceneDrawList scene;
    UiDrawList ui;
    for (auto _ : state) {
        engine::WorldCollector::collect(level->engine.world(), f, scene);
        f.quality = static_cast<int>(state.range(0));  // not the level's own pick for a headless screen
        level->ui.collect(level->engine.world(), ui);
        f.width = 1280;
        f.height = 720;
        f.toScreen = false;
        c.renderer->render(f, scene, ui);
        glFinish();
    }
    const FrameStats& s = c.renderer->lastFrameStats();
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = s.sceneItems - s.culled;
    state.counters["draw_calls"] = s.drawCalls;
}
BENCHMARK(BM_AirportLevel1Frame)
    ->ArgName("quality")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ComputeStatistics("min", lowest)
    ->ComputeStatistics("max", highest);

}  // namespace
