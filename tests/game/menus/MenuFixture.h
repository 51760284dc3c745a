#pragma once
// A menu scene in miniature: an engine with input, the menu state reset, the groups raised on
// PlayMenuTween recorded in order, and button releases sent by name as a button would send them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/prefs/Prefs.h"
#include "game/core/EventSubscriptions.h"
#include "game/core/VelkButtonEvents.h"
#include "game/core/VelkEvents.h"
#include "game/menus/Menus.h"

namespace menus_test {

class GroupRecorder : public engine::Trackable {
  public:
    std::vector<std::string> raised;
    GroupRecorder() { subs_.add(game::VelkEvents::PlayMenuTween, this, &GroupRecorder::hear); }
    void hear(const game::Sender& s, const game::EventArgs&) { raised.push_back(s.text()); }
    // The raised names since the last take.
    std::vector<std::string> take() { return std::exchange(raised, {}); }

  private:
    game::EventSubscriptions subs_;
};

class MenuFixture : public testing::Test {
  protected:
    void SetUp() override { engine.addSystem(&input); }
    engine::World& world() { return engine.world(); }
    void frame(int n = 1) { engine.run(n, 1 / 60.); }
    static void release(const std::string& buttonName) {
        game::VelkButtonEvents::buttonUp.raise(game::Sender(buttonName), game::EventArgs{});
    }
    static void press(const std::string& buttonName) {
        game::VelkButtonEvents::buttonDown.raise(game::Sender(buttonName), game::EventArgs{});
    }
    engine::Object* panel(const std::string& name, bool active) {
        engine::Object* o = world().createObject(name);
        o->setActive(active);
        return o;
    }

    engine::Engine engine;
    engine::InputSystem input{engine.world()};
    GroupRecorder groups;
};

}  // namespace menus_test
