#pragma once
// A developer panel: one slider per whole-number, real or switch field of a chosen behaviour, found in the
// reflection registry, copied from a template slider. Moving a slider writes its value to the field.
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Value.h"
#include "game/core/Velk.h"

namespace engine {
class UiSlider;
}

namespace game {

class ReflectionSetiings : public Velk {
  public:
    engine::Handle<engine::Behaviour> bheaviour;  // whose fields get sliders
    engine::Handle<engine::UiSlider> mainSlider;  // the template, hidden once the copies exist

    // A slider range spans this many times the field's value on each side of zero.
    static constexpr float kRangeFactor = 4;

    void onStart() override;

    // One slider for the field `filedName` of type `inc` ("int", "float" or "bool") whose value reads
    // `val`; no slider for other types or a value that does not parse.
    void CreateSliders(const std::string& inc, const std::string& filedName, const std::string& val);
    // Sets a field of bheaviour: a switch becomes true when val's text is a number above 0.5; any other
    // field takes val as it is, which must fit the field's type. Problems are logged, the field kept.
    void UpdateFieldsValues(const std::string& fieldName, const engine::Value& val, bool isBoolean);

    struct FieldSlider {
        std::string field;
        engine::Handle<engine::UiSlider> slider;
    };
    const std::vector<FieldSlider>& sliders() const { return sliders_; }

  private:
    void applySlider(const std::string& field, const std::string& type, float value);
    std::vector<FieldSlider> sliders_;
};

}  // namespace game
