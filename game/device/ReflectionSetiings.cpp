/*
 * Builds a slider panel from another behaviour's registered fields and writes slider moves back to
 * them. At start each field's kind, name and current value, all as text, go to CreateSliders,
 * which copies the template and hooks a handler to the copy. A move then runs through applySlider,
 * which turns the float into a value of the field's kind, to UpdateFieldsValues, which looks the
 * field up again by name and sets it. The target is resolved through its handle on each write, so
 * it may go away while the panel stays.
 */
#include "game/device/ReflectionSetiings.h"

#include <charconv>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/math/Scalar.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace game {

namespace {

constexpr char kInt[] = "int";
constexpr char kFloat[] = "float";
constexpr char kBool[] = "bool";

// The whole text has to be the number: "12" parses, while "12a", "" and " 12" give nullopt, as
// does a value too large for N.
template <class N>
std::optional<N> parseNumber(const std::string& text) {
    N n{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

}  // namespace

void ReflectionSetiings::onStart() {
    engine::Behaviour* target = bheaviour.get();
    const engine::TypeInfo* type = target ? target->typeInfo() : nullptr;
    if (!type) {
        engine::log::warning("ReflectionSetiings on '" + object()->name() + "': no behaviour to show");
        return;
    }
    for (const engine::FieldInfo* f : type->fields())
        CreateSliders(engine::fieldKindName(f->type.kind), f->name, f->get(target).text());
    // Hidden after the loop because the copies are made from this object.
    if (engine::UiSlider* t = mainSlider.get()) t->object()->setActive(false);
}

void ReflectionSetiings::CreateSliders(const std::string& inc, const std::string& filedName,
                                       const std::string& val) {
    // A switch keeps this 0 to 1 range; numbers replace it below. With a factor of 4, an int field
    // of 3 gets -12 to 12 and a float field of 0.2 gets -0.8 to 0.8.
    float lo = 0, hi = 1;
    if (inc == kInt) {
        auto v = parseNumber<int>(val);
        if (!v) return;
        // In floating point, so no value of the field can overflow the range.
        lo = -kRangeFactor * static_cast<float>(*v);
        hi = kRangeFactor * static_cast<float>(*v);
    } else if (inc == kFloat) {
        auto v = parseNumber<float>(val);
        if (!v) return;
        lo = -kRangeFactor * *v;
        hi = kRangeFactor * *v;
    } else if (inc != kBool) {
        return;
    }
    engine::UiSlider* templ = mainSlider.get();
    if (!templ) {
        engine::log::warning("ReflectionSetiings on '" + object()->name() + "': no template slider for '" +
                             filedName + "'");
        return;
    }
    engine::Object* copy = world().instantiate(*templ->object(), templ->object()->parent());
    copy->setName(filedName);
    if (auto* label = copy->getComponentInChildren<engine::UiText>(true)) label->text = filedName;
    auto* slider = copy->getComponent<engine::UiSlider>();
    // The limits are set before the handler is added, so any value change they cause is not
    // written to the field.
    slider->setMinValue(lo);
    slider->setMaxValue(hi);
    // The handler holds a handle instead of `this`: a slider that outlives the panel then finds
    // null and does nothing.
    engine::Handle<ReflectionSetiings> self(this);
    slider->valueChangedHandlers.add([self, filedName, inc](float v) {
        if (ReflectionSetiings* s = self.get()) s->applySlider(filedName, inc, v);
    });
    sliders_.push_back({filedName, slider});
}

// The slider always delivers a float. An int field gets it rounded, so 2.6 is stored as 3; a
// switch passes the raw float on for the threshold test.
void ReflectionSetiings::applySlider(const std::string& field, const std::string& type, float value) {
    if (type == kBool)
        UpdateFieldsValues(field, engine::Value(value), true);
    else if (type == kInt)
        UpdateFieldsValues(field, engine::Value(engine::mathf::roundToInt(value)), false);
    else
        UpdateFieldsValues(field, engine::Value(value), false);
}

void ReflectionSetiings::UpdateFieldsValues(const std::string& fieldName, const engine::Value& val,
                                            bool isBoolean) {
    engine::Behaviour* target = bheaviour.get();
    const engine::TypeInfo* type = target ? target->typeInfo() : nullptr;
    const engine::FieldInfo* field = type ? type->field(fieldName) : nullptr;
    if (!field) {
        engine::log::warning("ReflectionSetiings: no field '" + fieldName + "' to set");
        return;
    }
    std::string error;
    if (isBoolean) {
        // The switch value goes through its text, so any value that reads as a number will do: 0.7
        // gives true, exactly 0.5 gives false.
        if (auto n = parseNumber<double>(val.text()))
            error = field->set(target, engine::Value(*n > 0.5));
        else
            error = "'" + val.text() + "' is not a number";
    } else {
        error = field->set(target, val);
    }
    if (!error.empty()) engine::log::warning("ReflectionSetiings: cannot set '" + fieldName + "': " + error);
}

VELK_REFLECT(ReflectionSetiings, Velk) {
    t.field("bheaviour", &ReflectionSetiings::bheaviour).field("mainSlider", &ReflectionSetiings::mainSlider);
}

}  // namespace game
