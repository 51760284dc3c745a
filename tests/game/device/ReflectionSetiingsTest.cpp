/*
 * Checks a tool that uses reflection to give the int, float and bool fields of a component a
 * slider each, and writes slider movements back to those fields. The build method lays out the
 * canvas, the template slider, the target and the tool, then runs one frame, after which the tests
 * read tool->sliders(). From there they check ranges and labels, move sliders, or call
 * UpdateFieldsValues directly with values that fit or do not fit the field.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "game/device/ReflectionSetiings.h"
#include "game/device/ReflectionTargetToParse.h"

using namespace engine;
using game::ReflectionSetiings;
using game::ReflectionTargetToParse;

namespace {

// Fields the sample lacks: zero and negative numbers, and types that get no slider.
class DeviceSliderTarget : public Behaviour {
  public:
    // The text and the vector stand between the numeric fields, so skipping them must not disturb
    // the order of the remaining sliders.
    int zero = 0;
    std::string label = "x";
    int negative = -2;
    Vec3 offset{1, 2, 3};
    float negativeReal = -0.25f;
};

}  // namespace

VELK_REGISTER_AT_START(DeviceSliderTarget)
VELK_REFLECT(DeviceSliderTarget, engine::Behaviour) {
    // The order of registration matters: the test expects the sliders as zero, negative,
    // negativeReal and finds them by index.
    t.field("zero", &DeviceSliderTarget::zero)
        .field("label", &DeviceSliderTarget::label)
        .field("negative", &DeviceSliderTarget::negative)
        .field("offset", &DeviceSliderTarget::offset)
        .field("negativeReal", &DeviceSliderTarget::negativeReal);
}

namespace {

class DeviceReflectionSliders : public testing::Test {
  protected:
    // A canvas with a panel holding the template slider (value 0.5, with a label) and the tool.
    template <class Target>
    Target* build() {
        World& w = engine.world();
        Object* canvas = w.createObject("Canvas");
        canvas->addComponent<Canvas>();
        panel = w.createObject("Panel", canvas);
        panel->addComponent<UiRect>();
        Object* s = w.createObject("Slider", panel);
        s->addComponent<UiRect>();
        templ = s->addComponent<UiSlider>();
        templ->setValueWithoutNotify(0.5f);
        w.createObject("Label", s)->addComponent<UiText>()->text = "Slider";
        auto* target = w.createObject("Target")->addComponent<Target>();
        tool = w.createObject("Tuning")->addComponent<ReflectionSetiings>();
        tool->bheaviour = target;
        tool->mainSlider = templ;
        // The tests read the sliders as soon as build returns, so the frame has to run here, after
        // the target and the template are both assigned.
        engine.frame(1 / 60.);
        return target;
    }
    Engine engine;
    Object* panel = nullptr;
    UiSlider* templ = nullptr;
    ReflectionSetiings* tool = nullptr;
};

}  // namespace

TEST_F(DeviceReflectionSliders, TheSampleGetsOneSliderPerFieldSpanningFourTimesItsValue) {
    build<ReflectionTargetToParse>();
    struct Expect {
        const char* field;
        float min, max;
    };
    // Numbers span minus to plus four times the field's value: integer holds 3 and gets -12 to 12,
    // float1 holds 0.2 and gets -0.8 to 0.8. A bool has the fixed range 0 to 1.
    const Expect expected[] = {{"integer", -12, 12},    {"integer2", -16, 16}, {"integer3", -24, 24},
                               {"float1", -0.8f, 0.8f}, {"float2", -2, 2},     {"float3", -2.8f, 2.8f},
                               {"boolVal", 0, 1}};
    // A wrong count must end the test here, because the loop indexes the sliders by the expected
    // table.
    ASSERT_EQ(tool->sliders().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const Expect& e = expected[i];
        UiSlider* s = tool->sliders()[i].slider.get();
        ASSERT_TRUE(s) << e.field;
        EXPECT_EQ(tool->sliders()[i].field, e.field);
        EXPECT_NEAR(s->minValue(), e.min, 1e-6) << e.field;
        EXPECT_NEAR(s->maxValue(), e.max, 1e-6) << e.field;
        // One half lies inside all seven ranges, so clamping leaves it alone. The slider does not
        // start at the field's own value.
        EXPECT_EQ(s->value(), 0.5f) << e.field << ": the template's value";
        EXPECT_EQ(s->object()->parent(), panel);
        EXPECT_TRUE(s->object()->activeInHierarchy());
        EXPECT_EQ(s->object()->name(), e.field);
        EXPECT_EQ(s->object()->getComponentInChildren<UiText>()->text, e.field);
    }
    EXPECT_FALSE(templ->object()->activeSelf()) << "the template is hidden";
}

TEST_F(DeviceReflectionSliders, ZeroAndNegativeValuesKeepTheirRangeAndOtherTypesGetNone) {
    build<DeviceSliderTarget>();
    ASSERT_EQ(tool->sliders().size(), 3u);
    const auto& s = tool->sliders();
    EXPECT_EQ(s[0].field, "zero");
    // Four times zero leaves a range of no width, and the template's 0.5 is clamped to 0.
    EXPECT_EQ(s[0].slider->minValue(), 0);
    EXPECT_EQ(s[0].slider->maxValue(), 0);
    EXPECT_EQ(s[0].slider->value(), 0);
    EXPECT_EQ(s[1].field, "negative");
    // The minimum is -4 times the value and the maximum 4 times, with no sorting: -2 gives 8 and
    // -8, and -0.25 below gives 1 and -1.
    EXPECT_EQ(s[1].slider->minValue(), 8) << "the minimum exceeds the maximum";
    EXPECT_EQ(s[1].slider->maxValue(), -8);
    EXPECT_EQ(s[2].field, "negativeReal");
    EXPECT_EQ(s[2].slider->minValue(), 1);
    EXPECT_EQ(s[2].slider->maxValue(), -1);
}

TEST_F(DeviceReflectionSliders, MovingASliderWritesTheFieldInItsType) {
    auto* target = build<ReflectionTargetToParse>();
    // Finds a slider by field name and returns null for an unknown one. The calls below use the
    // result unchecked, so they may name only fields that have a slider.
    auto slider = [&](const std::string& field) {
        for (auto& s : tool->sliders())
            if (s.field == field) return s.slider.get();
        return static_cast<UiSlider*>(nullptr);
    };
    // -7.5 is inside the range of -12 to 12, so it reaches the field unclamped; cutting off the
    // fraction would give -7 instead.
    slider("integer")->setValue(-7.5f);
    EXPECT_EQ(target->integer, -8) << "halves go to the even neighbour";
    slider("float2")->setValue(1.25f);
    EXPECT_EQ(target->float2, 1.25f);
    slider("boolVal")->setValue(0.75f);
    EXPECT_TRUE(target->boolVal);
    // The field is true from the step before, so reading false shows that exactly 0.5 was written
    // as false and not ignored.
    slider("boolVal")->setValue(0.5f);
    EXPECT_FALSE(target->boolVal) << "only above one half is true";
    // These two fields were never moved. They keep their initial values although their sliders
    // stand at 0.5, so creating a slider does not write to its field.
    EXPECT_EQ(target->integer2, 4);
    EXPECT_EQ(target->float1, 0.2f);
}

TEST_F(DeviceReflectionSliders, UpdateFieldsValuesParsesSwitchesAndRejectsMisfitsWithAWarning) {
    auto* target = build<ReflectionTargetToParse>();
    // A boolean may arrive as text: it is parsed as a number first and then compared with one
    // half, so 0.51 is just enough.
    tool->UpdateFieldsValues("boolVal", Value(std::string("0.51")), true);
    EXPECT_TRUE(target->boolVal);
    tool->UpdateFieldsValues("boolVal", Value(0), true);
    EXPECT_FALSE(target->boolVal);
    tool->UpdateFieldsValues("integer3", Value(11), false);
    EXPECT_EQ(target->integer3, 11);

    struct Bad {
        const char* field;
        Value val;
        bool isBoolean;
    };
    // Three ways to fail: text that is no number for a boolean, text for an int field even though
    // it reads as a number, and a field name the target does not have.
    const Bad bad[] = {{"boolVal", Value(std::string("yes")), true},
                       {"integer", Value(std::string("9")), false},  // a text is not a whole number
                       {"nosuch", Value(1), false}};
    // The field was false after the calls above. Setting it to true makes a failed parse that
    // still wrote false visible at the end.
    target->boolVal = true;
    for (const Bad& b : bad) {
        // A fresh capture in each pass counts the warnings of that call alone.
        log::Capture logs;
        tool->UpdateFieldsValues(b.field, b.val, b.isBoolean);
        EXPECT_EQ(logs.count("ReflectionSetiings"), 1) << b.field;
    }
    EXPECT_TRUE(target->boolVal);
    EXPECT_EQ(target->integer, 3);
}
