// The game controller's focus: the d-pad walks the buttons on screen, A presses the focused one as a
// finger would, what lies under a dialog cannot take it, and the focus is drawn as a ring.
#include <gtest/gtest.h>

#include <variant>

#include "engine/render/UiCollector.h"
#include "engine/ui/UiButton.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiWorld;

namespace {

using Strings = std::vector<std::string>;

class Focus : public UiWorld {
  public:
    UiButton* button(const std::string& name, Object* parent, float x, float y) {
        Object* o = target(name, parent, x, y, 100, 100);
        auto* b = o->addComponent<UiButton>();
        b->clickHandlers.add([this, name] { log.push_back(name + ":click"); });
        return b;
    }
    void pad(PadButton b) {
        input().padButton(Input::kScriptPad, static_cast<int>(b), true);
        frame();
        input().padButton(Input::kScriptPad, static_cast<int>(b), false);
        frame();
    }
    std::string focused() const { return events.focused() ? events.focused()->name() : "none"; }
    // Two rows of two and one below, 100 x 100 each on the 800 x 600 screen, and one off it.
    void grid() {
        button("TopLeft", nullptr, 0, 400);
        button("TopRight", nullptr, 300, 400);
        button("MiddleLeft", nullptr, 0, 200);
        button("MiddleRight", nullptr, 300, 200);
        button("Bottom", nullptr, 160, 0);
        button("OffScreen", nullptr, 900, 400);
    }
};

}  // namespace

TEST_F(Focus, TheDpadWalksTheButtonsOnScreenAndAPressesTheFocusedOne) {
    grid();
    frame();
    EXPECT_EQ(focused(), "none");
    pad(PadButton::A);
    EXPECT_TRUE(log.empty()) << "A presses nothing while nothing has the focus";

    const struct {
        PadButton press;
        const char* focus;
    } steps[] = {
        {PadButton::DpadDown, "TopLeft"},  // the first press takes the first button in reading order
        {PadButton::DpadRight, "TopRight"},
        {PadButton::DpadRight, "TopRight"},  // nothing further right on screen
        {PadButton::DpadDown, "MiddleRight"},
        {PadButton::DpadDown, "Bottom"},
        {PadButton::DpadUp, "MiddleRight"},  // the nearer of the two above
        {PadButton::DpadLeft, "MiddleLeft"},
        {PadButton::DpadUp, "TopLeft"},
        {PadButton::DpadDown, "MiddleLeft"},
    };
    for (const auto& s : steps) {
        pad(s.press);
        EXPECT_EQ(focused(), s.focus) << padButtonName(static_cast<int>(s.press));
    }
    pad(PadButton::A);
    EXPECT_EQ(log, (Strings{"MiddleLeft:down@50,250", "MiddleLeft:up@50,250", "MiddleLeft:click"}));
}

TEST_F(Focus, WhatADialogCoversCannotTakeTheFocusAndItMovesToWhatShows) {
    grid();
    Object* dialog = rectObject("Dialog", nullptr, 0, 0, 800, 600);
    dialog->addComponent<UiImage>();  // the backdrop takes the pointer: it hides what lies below
    button("Ok", dialog, 350, 300);
    dialog->setActive(false);
    frame();
    pad(PadButton::DpadDown);
    pad(PadButton::DpadRight);
    EXPECT_EQ(focused(), "TopRight");

    dialog->setActive(true);
    frame();
    EXPECT_EQ(focused(), "Ok") << "the focused button went under the dialog";
    pad(PadButton::DpadLeft);
    pad(PadButton::DpadUp);
    EXPECT_EQ(focused(), "Ok") << "nothing under the backdrop is reachable";
    pad(PadButton::A);
    EXPECT_EQ(log.back(), "Ok:click");

    dialog->setActive(false);
    frame();
    EXPECT_EQ(focused(), "TopLeft") << "the dialog went: the first button of what shows now";
}

TEST_F(Focus, APointerPressHidesTheFocusAndADestroyedSelectionTakesItAway) {
    grid();
    frame();
    pad(PadButton::DpadDown);
    EXPECT_EQ(focused(), "TopLeft");
    tap(350, 250);
    EXPECT_EQ(focused(), "none") << "the mouse took over";
    EXPECT_EQ(events.selected()->name(), "MiddleRight");
    pad(PadButton::DpadLeft);
    EXPECT_EQ(focused(), "MiddleLeft") << "the d-pad goes on from where the pointer pressed";

    // A new scene: the selection is destroyed and the focus does not jump into the new buttons.
    world().destroyImmediate(events.selected());
    frame();
    EXPECT_EQ(focused(), "none");
    pad(PadButton::DpadUp);
    EXPECT_EQ(focused(), "TopLeft");
}

TEST_F(Focus, TheFocusedButtonIsRingedJustBehindItAndTheDumpNamesIt) {
    grid();
    frame();
    UiCollector collector;
    render::UiDrawList list;
    collector.collect(world(), list);
    const size_t plain = list.items.size();
    pad(PadButton::DpadDown);
    collector.collect(world(), list);
    ASSERT_EQ(list.items.size(), plain + 1);
    // TopLeft is the first button drawn: the ring comes right before its image, a band wider all round.
    const auto* ring = std::get_if<render::UiImage>(&list.items[0]);
    const auto* face = std::get_if<render::UiImage>(&list.items[1]);
    ASSERT_TRUE(ring && face);
    EXPECT_LT(ring->corners[0].x, face->corners[0].x);
    EXPECT_LT(ring->corners[0].y, face->corners[0].y);
    EXPECT_GT(ring->corners[2].x, face->corners[2].x);
    EXPECT_GT(ring->corners[2].y, face->corners[2].y);
    EXPECT_EQ(face->corners[0], (Vec2{0, 400}));

    DumpJson dump;
    events.fillDump(dump, world());
    EXPECT_EQ(dump["ui"]["focused"], "TopLeft");
    tap(350, 250);
    collector.collect(world(), list);
    EXPECT_EQ(list.items.size(), plain) << "no ring once the pointer took over";
    events.fillDump(dump, world());
    EXPECT_TRUE(dump["ui"]["focused"].is_null());
}
