#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

Engine::Engine() : world_(std::make_unique<World>(true)) {}

void Engine::removeSystem(FrameSystem* s) {
    std::erase(systems_, s);
}

void Engine::runStarts() {
    auto& bs = world_->behaviours();
    for (size_t i = 0; i < bs.size(); ++i) {
        Behaviour* b = bs[i];
        if (b && !b->started_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->onStart();
        }
    }
}

template <class F>
static void forEachRunning(World& w, F&& f) {
    auto& bs = w.behaviours();
    for (size_t i = 0; i < bs.size(); ++i) {
        Behaviour* b = bs[i];
        if (b && b->started() && b->isActiveAndEnabled()) f(*b);
    }
}

// The frame order. Every phase of the game's frame is stated here and nowhere else.
void Engine::frame(double realDt) {
    World& w = *world_;
    Time& t = w.time();
    float unscaled = static_cast<float>(std::min(realDt, static_cast<double>(Time::kMaxFrameTime)));
    float dt = unscaled * t.timeScale;
    t.realTime += realDt;
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = dt;
    t.frameDeltaTime = dt;
    t.time += dt;
    t.timeSinceLevelLoad += dt;
    ++t.frameCount;

    // 1. Input: key and pointer edges for this frame.
    for (auto* s : systems_) s->sampleInput(w);
    // 2. A pending scene switch takes effect.
    for (auto* s : systems_) s->switchScene(w);
    // 3. First-frame hooks.
    runStarts();
    // 4. Physics steps on the accumulated scaled time; none while the time scale is 0.
    t.fixedAccumulator += dt;
    const double step = Time::kFixedStep;
    while (t.fixedAccumulator + 1e-7 >= step) {
        t.fixedAccumulator -= step;
        t.inFixedStep = true;
        t.deltaTime = Time::kFixedStep;
        ++t.fixedStepCount;
        forEachRunning(w, [](Behaviour& b) { b.onFixedUpdate(); });
        for (auto* s : systems_) s->stepPhysics(w, Time::kFixedStep);
        t.inFixedStep = false;
        t.deltaTime = dt;
    }
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;
    // 5. Each-frame hooks.
    forEachRunning(w, [](Behaviour& b) { b.onUpdate(); });
    // 6. UI events, after the frame hooks: what an on-screen control changes is read next frame.
    for (auto* s : systems_) s->deliverUiEvents(w);
    // 7. Delayed calls, repeating calls and routines whose wait is over.
    w.scheduler().run(t);
    // 8. After-frame hooks.
    forEachRunning(w, [](Behaviour& b) { b.onLateUpdate(); });
    // 9. Render (camera notifications, world, UI), then the GUI pass.
    if (drawing_) {
        for (auto* s : systems_) s->render(w);
        forEachRunning(w, [](Behaviour& b) { b.onGui(); });
    }
    // 10. End of frame: the destruction queue.
    w.flushDestroyed();
    for (auto* s : systems_) s->endFrame(w);
}

void Engine::redraw() {
    for (auto* s : systems_) s->render(*world_);
}

void Engine::run(int frames, double realDt) {
    for (int i = 0; i < frames; ++i) frame(realDt);
}

}  // namespace engine
