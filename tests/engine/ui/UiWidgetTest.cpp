/*
 * Checks the values widgets hold and the colours they end up with: fill amounts, slider values,
 * alpha fades, group alpha, vertex colours and button tints. Several tests set the same value
 * through a setter and through the type registry, because a value from a scene file must obey the
 * same limits. Fade tests advance the engine by a counted number of frames at 1/60 s, so their
 * expected values are plain fractions of the duration. The last test checks the registry itself
 * and needs no world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiMeshEffect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// Sets a field the way a scene file does, through the registry.
std::string setField(Component& c, const std::string& field, const Value& v) {
    // A component without type information is treated like one that lacks the field. The setter's
    // own result is passed on, and the tests take an empty string as success.
    const FieldInfo* f = c.typeInfo() ? c.typeInfo()->field(field) : nullptr;
    if (!f) return "no field " + field;
    return f->set(&c, v);
}

// Paints the top edge of its widget red.
class UiTestTopTint : public UiMeshEffect {
  public:
    // Corners 1 and 2 are the top pair, and 0 and 3 keep the colour they came with. The list must
    // hold at least three entries; the image passes four.
    void modifyVertexColors(std::vector<Color>& corners) override { corners[1] = corners[2] = Color::red(); }
};

}  // namespace

// Values below 0 become 0 and those above 1 become 1. Not-a-number becomes 0, which needs its own
// care because comparisons with it are false and a plain clamp can let it through.
TEST_F(UiWorld, ImageFillAmountIsKeptWithinRange) {
    const struct {
        float in, expected;
    } cases[] = {{-0.5f, 0}, {0, 0}, {0.25f, 0.25f},
                 {1, 1},     {3, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    auto* image = rectObject("Bar", nullptr, 0, 0, 10, 10)->addComponent<UiImage>();
    for (const auto& c : cases) {
        // Starts from 0.5, which no case expects, so a setter that ignored its input would fail.
        image->setFillAmount(0.5f);
        image->setFillAmount(c.in);
        EXPECT_EQ(image->fillAmount(), c.expected) << c.in;
        image->setFillAmount(0.5f);
        // The registry path must clamp just as setFillAmount does, so that 3 in a scene file also
        // ends up as 1.
        EXPECT_EQ(setField(*image, "fillAmount", Value(c.in)), "");
        EXPECT_EQ(image->fillAmount(), c.expected) << c.in << " from a scene file";
    }
}

// In whole-number mode a tie goes to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Handlers
// get the value after clamping and rounding, so setting -9 reports -2.
TEST_F(UiWorld, SliderKeepsItsValueInRangeAndNotifiesOnlyOnChange) {
    auto* s = rectObject("Slider", nullptr, 0, 0, 100, 20)->addComponent<UiSlider>();
    std::vector<float> seen;
    s->valueChangedHandlers.add([&](float v) { seen.push_back(v); });
    s->setMinValue(-2);
    s->setMaxValue(6);
    const struct {
        float set;
        bool whole;
        float expected;
    } cases[] = {{1.25f, false, 1.25f}, {-9, false, -2}, {9, false, 6},
                 {2.5f, true, 2},       {3.5f, true, 4}, {4.4f, true, 4}};
    for (const auto& c : cases) {
        // Set before the value so that rounding applies to it. Switching it on while the value is
        // 6 changes nothing, so it adds no call to the list.
        s->setWholeNumbers(c.whole);
        s->setValue(c.set);
        EXPECT_EQ(s->value(), c.expected) << c.set << (c.whole ? " whole" : "");
    }
    EXPECT_EQ(seen, (std::vector<float>{1.25f, -2, 6, 2, 4}))
        << "4.4 rounds to the 4 it already was: no call";
    s->setValueWithoutNotify(5);
    EXPECT_EQ(seen.size(), 5u);
    // The value 5 lies 7 above the minimum of -2 in a range 8 wide.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 7.0f / 8.0f);
}

// Fields may arrive in any order, so a value given before its maximum must not be cut down for
// good. Here 30 is set first, and once maxValue is 40 it reads back as 30.
TEST_F(UiWorld, SliderFromASceneFileKeepsItsValueWhateverTheFieldOrder) {
    Object* track = rectObject("Track", nullptr, 0, 0, 200, 20);
    // The fill starts with no size of its own; the slider shows its value by moving the fill's
    // anchors.
    auto* fill = rectObject("Fill", track, 0, 0, 0, 0)->getComponent<UiRect>();
    auto* s = track->addComponent<UiSlider>();
    int calls = 0;
    s->valueChangedHandlers.add([&](float) { ++calls; });
    EXPECT_EQ(setField(*s, "fillRect", Value(Handle<Component>(fill))), "");
    EXPECT_EQ(setField(*s, "value", Value(30)), "");
    EXPECT_EQ(setField(*s, "maxValue", Value(40)), "");
    EXPECT_EQ(s->value(), 30.0f) << "the value given before the range still holds once the range allows it";
    EXPECT_EQ(calls, 0) << "loading a value is no change a handler hears of";
    // 30 out of 40 is 0.75 of the track, measured from the left anchor at 0.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.75f) << "the fill stretches to the value";
    EXPECT_EQ(fill->anchorMin.x, 0.0f);
}

TEST_F(UiWorld, CrossFadesRunOnRealTimeWhileTheGameIsPaused) {
    Object* o = rectObject("Title", nullptr, 0, 0, 10, 10);
    auto* real = o->addComponent<UiText>();
    Object* o2 = rectObject("Logo", nullptr, 0, 0, 10, 10);
    auto* game = o2->addComponent<UiImage>();
    auto* group = canvas->addComponent<CanvasGroup>();
    // Stops game time while frames go on, which separates the fades that pass true and follow real
    // time from the one that passes false.
    world().time().timeScale = 0;
    real->crossFadeAlpha(0, 1, true);
    game->crossFadeAlpha(0, 1, false);
    group->crossFadeAlpha(0.5f, 2, true);
    // 30 frames at 1/60 s are half a second: half of the one-second text fade, and a quarter of
    // the two-second group fade.
    engine.run(30, 1 / 60.);
    EXPECT_NEAR(real->fadeAlpha(), 0.5f, 1e-4f);
    EXPECT_EQ(game->fadeAlpha(), 1.0f) << "a game-time fade waits for the clock";
    EXPECT_NEAR(group->alpha(), 0.875f, 1e-4f);  // a quarter of the way from 1 to 0.5
    // The widget's own fade and the alpha of the group on the canvas multiply.
    EXPECT_NEAR(real->effectiveColor().a, 0.5f * 0.875f, 1e-4f);

    // A new fade starts from where the running one is.
    real->crossFadeAlpha(1, 0.5f, true);
    // A quarter of a second is half of the new duration, so the alpha is halfway from 0.5 to 1.
    // Starting again from the old target of 0 would give 0.5.
    engine.run(15, 1 / 60.);
    EXPECT_NEAR(real->fadeAlpha(), 0.75f, 1e-4f);
    // Runs past the end of the fade, which must stop exactly on its target and not overshoot.
    engine.run(30, 1 / 60.);
    EXPECT_EQ(real->fadeAlpha(), 1.0f);

    world().time().timeScale = 1;
    // The image's fade lost no time during the pause, so half a second of running clock brings it
    // to one half.
    engine.run(30, 1 / 60.);
    EXPECT_NEAR(game->fadeAlpha(), 0.5f, 1e-4f);
    // The group's two-second fade has run for 105 frames, or 1.75 s, so it is still under way when
    // this call replaces it.
    group->setAlpha(0.2f);
    EXPECT_EQ(group->alpha(), 0.2f) << "setting the alpha stops the fade";
    real->crossFadeAlpha(0.3f, 0, true);
    EXPECT_EQ(real->fadeAlpha(), 0.3f) << "a zero duration applies at once";
}

TEST_F(UiWorld, WidgetAlphaIsTheProductOfTheGroupsAbove) {
    Object* panel = rectObject("Panel", nullptr, 0, 0, 10, 10);
    Object* row = rectObject("Row", panel, 0, 0, 10, 10);
    auto* image = rectObject("Icon", row, 0, 0, 10, 10)->addComponent<UiImage>();
    image->color = {1, 1, 1, 0.8f};
    panel->addComponent<CanvasGroup>()->setAlpha(0.5f);
    auto* rowGroup = row->addComponent<CanvasGroup>();
    rowGroup->setAlpha(0.5f);
    // 0.8 from the image's colour times 0.5 for the row and 0.5 for the panel gives 0.2.
    EXPECT_NEAR(image->effectiveColor().a, 0.2f, 1e-6f);
    // The row's group now hides the panel's, leaving 0.8 x 0.5 = 0.4.
    rowGroup->ignoreParentGroups = true;
    EXPECT_NEAR(image->effectiveColor().a, 0.4f, 1e-6f);
    // Disabling the row's group drops its alpha and its ignore flag together, so the panel's 0.5
    // counts again. The result is 0.4 as before, but from the other group; if the flag still held,
    // it would be 0.8.
    rowGroup->setEnabled(false);
    EXPECT_NEAR(image->effectiveColor().a, 0.4f, 1e-6f) << "a disabled group counts for nothing";
}

TEST_F(UiWorld, VertexColorsPassThroughTheMeshEffectsAndTheButtonTint) {
    Object* o = rectObject("Badge", nullptr, 0, 0, 10, 10);
    auto* image = o->addComponent<UiImage>();
    image->color = Color::green();
    auto* effect = o->addComponent<UiTestTopTint>();
    EXPECT_EQ(image->vertexColors(),
              (std::vector<Color>{Color::green(), Color::red(), Color::red(), Color::green()}));
    effect->setEnabled(false);
    EXPECT_EQ(image->vertexColors(), std::vector<Color>(4, Color::green()));

    auto* button = o->addComponent<UiButton>();
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->disabledColor = {1, 1, 1, 0.5f};
    // The point lies inside the 10 x 10 badge, and press runs the frame in which the button takes
    // the pointer.
    press(5, 5);
    // The tint is multiplied with the image's own green channel by channel, so 1 x 0.5 leaves half
    // green and the alpha stays 1.
    EXPECT_EQ(image->effectiveColor(), Color(0, 0.5f, 0, 1));
    release(5, 5);
    EXPECT_EQ(image->effectiveColor(), Color::green());
    // Takes effect on the next read without a frame: the disabled tint keeps the green and halves
    // the alpha.
    button->interactable = false;
    EXPECT_EQ(image->effectiveColor(), Color(0, 1, 0, 0.5f));
}

// Fields are looked up by these exact strings, so renaming or dropping one of them fails here.
TEST(UiReflection, WidgetsRegisterTheirSceneFields) {
    const struct {
        const char* type;
        std::vector<const char*> fields;
    } cases[] = {
        {"Canvas", {"sortOrder", "referenceResolution", "matchWidthOrHeight", "scaleFactor"}},
        {"UiRect", {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
        {"UiText", {"color", "raycastTarget", "text", "fontSize", "alignment", "bold"}},
        {"UiImage", {"color", "raycastTarget", "sprite", "fillMethod", "fillOrigin", "fillAmount"}},
        {"UiButton", {"interactable", "normalColor", "pressedColor", "disabledColor", "onClick"}},
        {"UiSlider", {"interactable", "minValue", "maxValue", "wholeNumbers", "value", "onValueChanged"}},
        {"CanvasGroup", {"alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"}},
        {"UiEventTrigger", {"pointerDown", "pointerUp", "click"}},
        {"UiBinding", {"target", "op", "argument"}},
    };
    for (const auto& c : cases) {
        const TypeInfo* t = Registry::instance().find(c.type);
        // Stops the test here, since the next line reads through the pointer.
        ASSERT_NE(t, nullptr) << c.type;
        for (const char* f : c.fields) EXPECT_NE(t->field(f), nullptr) << c.type << "." << f;
    }
    // onClick is a list, so the kind is checked on its element type: its entries are records with
    // fields of their own.
    EXPECT_EQ(Registry::instance().find("UiButton")->field("onClick")->type.element->kind, FieldKind::Record);
    EXPECT_EQ(Registry::instance().find("UiBinding")->field("argument")->type.kind, FieldKind::Any);
    EXPECT_EQ(Registry::instance().find("UiGraphic")->create, nullptr)
        << "only concrete widgets can be added";
}
