#pragma once
// An engine whose only system is input, stepped a frame at a time, and the edges of a control written as
// "d" (down this frame), "h" (held), "u" (up this frame), in that order.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

class InputFixture : public ::testing::Test {
  protected:
    void SetUp() override { engine.addSystem(&system); }
    void frame() { engine.frame(1 / 60.); }
    static std::string edges(bool down, bool held, bool up) {
        std::string s;
        if (down) s += 'd';
        if (held) s += 'h';
        if (up) s += 'u';
        return s;
    }
    engine::Engine engine;
    engine::InputSystem system{engine.world()};
    engine::Input& in = *engine.world().service<engine::Input>();
};
