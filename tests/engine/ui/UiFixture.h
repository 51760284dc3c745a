/*
 * Gives UI tests a running engine that they drive with pointer calls and frames. SetUp adds the
 * input and event systems and makes one canvas, and rectObject and target hang widgets below it.
 * press, moveTo and release hand in a pointer event and then run one frame, so its effects can be
 * read straight after the call. A PointerLog made by target writes into the shared log vector,
 * which a test compares with the order of hooks it expects.
 */
#pragma once
// A world with input, the event system and an 800 x 600 screen, and widgets placed in canvas units.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"

namespace uitest {

// Writes each pointer hook it gets as "Name:down@x,y", "Name:drag", "Name:up@x,y", "Name:submit".
class PointerLog : public engine::Behaviour {
  public:
    // Not owned. While it is null the hooks write no text, but lastDrag and lastUp are still
    // filled in.
    std::vector<std::string>* out = nullptr;
    void onPointerDown(const engine::PointerEvent& e) override { add("down", &e); }
    void onDrag(const engine::PointerEvent& e) override {
        add("drag", nullptr);
        lastDrag = e;
    }
    void onPointerUp(const engine::PointerEvent& e) override {
        add("up", &e);
        lastUp = e;
    }
    void onSubmit() override { add("submit", nullptr); }
    engine::PointerEvent lastDrag, lastUp;

  private:
    // The cast drops the fraction toward zero, so an event at (12.9, 7.2) is written as "@12,7".
    void add(const char* what, const engine::PointerEvent* e) {
        if (!out) return;
        std::string s = name() + ":" + what;
        if (e)
            s += "@" + std::to_string(static_cast<int>(e->position.x)) + "," +
                 std::to_string(static_cast<int>(e->position.y));
        out->push_back(s);
    }
};

class UiWorld : public testing::Test {
  public:
    void SetUp() override {
        engine.addSystem(&inputSystem);
        engine.addSystem(&events);
        engine::Screen::setSize(800, 600);
        canvas = world().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
    }
    engine::World& world() { return engine.world(); }
    void frame() { engine.frame(1 / 60.); }

    // A rectangle at (x, y) with size (w, h) in its parent's rectangle, in canvas units.
    engine::Object* rectObject(const std::string& name, engine::Object* parent, float x, float y, float w,
                               float h) {
        engine::Object* o = world().createObject(name, parent ? parent : canvas);
        auto* r = o->addComponent<engine::UiRect>();
        // With both anchors on one point, sizeDelta is the whole size, and the zero pivot makes
        // anchoredPosition the lower left corner.
        r->anchorMin = r->anchorMax = r->pivot = {0, 0};
        r->anchoredPosition = {x, y};
        r->sizeDelta = {w, h};
        return o;
    }
    // The same with an image that takes the pointer and a PointerLog.
    engine::Object* target(const std::string& name, engine::Object* parent, float x, float y, float w,
                           float h) {
        engine::Object* o = rectObject(name, parent, x, y, w, h);
        o->addComponent<engine::UiImage>();
        o->addComponent<PointerLog>()->out = &log;
        return o;
    }
    void press(float x, float y) {
        input().pointerDownAt(x, y);
        frame();
    }
    void moveTo(float x, float y) {
        input().pointerMoveTo(x, y);
        frame();
    }
    void release(float x, float y) {
        input().pointerUpAt(x, y);
        frame();
    }
    // The press and the release fall in two separate frames.
    void tap(float x, float y) {
        press(x, y);
        release(x, y);
    }
    engine::Input& input() { return inputSystem.input(); }

    // Declared before the two systems because their initialisers call engine.world(), and members
    // are built in declaration order.
    engine::Engine engine;
    engine::InputSystem inputSystem{engine.world()};
    engine::EventSystem events{engine.world()};
    engine::Object* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace uitest
