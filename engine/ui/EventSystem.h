#pragma once
#include <vector>

#include "engine/core/DumpJson.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Input;
class Object;
class World;

// Delivers the pointer and the submit key to UI widgets, after the frame hooks.
//
// Each pointer (the mouse, every finger) presses on its own: two fingers hold two controls at once.
// A press goes to the top-most pointer target under the pointer (an image or text with raycastTarget, a
// button, a slider; see UiDrawOrder for what is on top), or rather to its event target: the nearest object
// from the hit one upward that has a button, slider or event trigger, else the hit object itself. That
// object's behaviours get onPointerDown, its event trigger its pointerDown bindings, a slider its value.
// While the pointer is held, each movement is an onDrag to the pressed object; the release is an
// onPointerUp to it wherever the pointer is lifted, and a click (button onClick, trigger click) when it is
// lifted over the same object. Return submits the selected object (the last button or slider pressed):
// onSubmit to its behaviours and a click of its button. An object whose button or slider is not
// interactable gets none of this, and it still hides what lies below it.
//
// A game controller or the keyboard moves a focus between the buttons on screen: the d-pad or an arrow key
// selects the nearest button in its direction (the first press, with nothing selected, the top-left one),
// Tab the next one in reading order; A, Return or Space presses and releases the selected button as a
// finger would at its centre (Return without a focus shown submits the last button pressed). While the
// game rides on the keys (setKeysMoveFocus(false)) only the pad moves the focus. A button can take the focus
// when it is interactable, its centre is on screen and nothing lies over it there (a dialog's backdrop hides
// the panel behind). The focus shows (focused(), drawn as a ring) from the d-pad's first press until a
// pointer presses; when the focused button leaves the screen with its panel, the focus goes to the first
// button of what shows now; a new scene starts with none.
//
// Registers itself as a world service for its lifetime, so declare it after the Engine.
class EventSystem : public FrameSystem {
  public:
    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    void deliverUiEvents(World& world) override;

    // The top-most pointer target at a screen point, or null.
    Object* hitTest(Vec2 screenPoint) const;
    static Object* eventTarget(Object* hit);

    // What the primary pointer (or, without one, any pointer) holds pressed.
    Object* pressed() const;
    // What the given pointer holds pressed.
    Object* pressedBy(int pointer) const;
    Object* selected() const { return selected_.get(); }
    void setSelected(Object* object) { selected_ = Handle<Object>(object); }

    // The selected button while the focus shows, else null.
    Object* focused() const { return focusShown_ ? selected_.get() : nullptr; }
    // Shows the focus and moves it to the nearest button in the direction (x right, y up); with none
    // selected, to the first button on screen. Stays put when no button lies that way.
    void moveFocus(Vec2 direction);
    // Shows the focus and moves it to the next button in reading order, after the last the first.
    void moveFocusNext();
    // Whether the object is a button that can take the focus now.
    bool focusable(const Object& object) const;
    // Whether the arrows, Tab, Return and Space work the focus (a level's ride takes them otherwise).
    void setKeysMoveFocus(bool on) { keysMoveFocus_ = on; }
    bool keysMoveFocus() const { return keysMoveFocus_; }
    // The pointer ids of a press made by a controller's A and by Return or Space.
    static constexpr int kPadPointer = -2;
    static constexpr int kKeyPointer = -3;

    // The state dump's "ui" entry: {"active": names of active widgets, "visible": names of the widgets seen
    // on screen (UiVisibility), "texts": {name: text} of enabled texts, "focused": the focused button's
    // name or null}.
    void fillDump(DumpJson& dump, World& world) const;

  private:
    // One press per pointer: each finger works its own widget.
    struct Press {
        int pointer;
        Handle<Object> pressed;
        Vec2 pressPosition, lastPosition;
    };
    Press* pressOf(int pointer);
    PointerEvent event(const Press& p, Vec2 position, Vec2 delta) const;
    void press(int pointer, Vec2 position);
    void drag(int pointer, Vec2 position);
    void release(int pointer, Vec2 position);
    void submit();
    void navigate(const Input& in);
    // A and Return or Space press the focused button on their press and release it on their release.
    void pressFocused(int pointer, bool down, bool up);
    std::vector<Object*> focusables() const;
    Object* firstFocusable() const;

    World& world_;
    std::vector<Press> presses_;
    int primary_ = -1;
    Handle<Object> selected_;
    bool focusShown_ = false;
    bool keysMoveFocus_ = true;
};

}  // namespace engine
