#pragma once
// Keys, the primary pointer, the named axes, game controllers and the accelerometer, as this frame sees them.
// Window events (SDL) and the automation script feed one queue; InputSystem turns what was queued since
// the last frame into this frame's state at the start of the frame.
#include <array>
#include <bitset>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Key.h"
#include "engine/input/Pad.h"
#include "engine/math/Vec.h"

union SDL_Event;

namespace engine {

class Input {
  public:
    // The keyboard axes move toward their target at this many units per real second, and jump to 0 first
    // when the target has the other sign, so reversing the lean never passes through a slow zero crossing.
    static constexpr float kAxisRate = 3.0f;
    // Pointer id of the mouse and of the automation script; touches use their finger slot 0, 1, ...
    static constexpr int kMousePointer = -1;

    // ---- feeding (any time between frames) ----
    // Keyboard, left mouse button as the primary pointer, and touch. SDL's y grows downward: a window row r
    // becomes y = windowHeight - 1 - r. Touch positions are normalised, so they need the window width too;
    // the two-argument form takes engine::Screen's width.
    void feedSdlEvent(const SDL_Event& e, int windowHeight);
    void feedSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight);

    // The automation script's direct calls; an unknown key name is ignored with false and a warning.
    bool pressKey(std::string_view name);
    bool releaseKey(std::string_view name);
    void pressKey(Key key);
    void releaseKey(Key key);
    // Positions in pixels, origin bottom left, y up.
    void pointerDownAt(float x, float y);
    void pointerMoveTo(float x, float y);
    void pointerUpAt(float x, float y);
    // A finger of the automation script, by its own id (0 and up), as a touch screen reports it.
    void touchDown(int finger, float x, float y);
    void touchMove(int finger, float x, float y);
    void touchUp(int finger, float x, float y);
    // Releases every held key and the pointer (the window lost focus).
    void releaseAll();
    // Forgets every key, pointer, axis and queued event at once, as a fresh Input (a replay starting over).
    void reset();

    // Game controllers, by SDL's instance id, and the script's own pad. A pad's B is also the back key:
    // its press and release press and release Escape.
    static constexpr int kScriptPad = -1;
    void padButton(int pad, int button, bool down);
    // -1..1 (a trigger 0..1), as the pad reports it, without a dead zone.
    void padAxis(int pad, int axis, float value);
    // The pad was unplugged: its held buttons are released and its axes rest.
    void padRemoved(int pad);

    // ---- the frame ----
    // Applies the queued events in order. A key or the pointer gets at most one edge a frame: an event that
    // would give it a second one (a release after this frame's press) waits, with the events after it on
    // the same key or pointer, for the next frame. So a tap within one frame is down, then up next frame.
    void beginFrame(float realDt);

    // ---- keys ----
    bool getKey(Key key) const { return held_[index(key)]; }
    bool getKeyDown(Key key) const { return down_[index(key)]; }
    bool getKeyUp(Key key) const { return up_[index(key)]; }
    // By name ("LeftArrow", "Space", "W"); false for an unknown name.
    bool getKey(std::string_view name) const;
    bool getKeyDown(std::string_view name) const;
    bool getKeyUp(std::string_view name) const;
    bool anyKey() const { return held_.any(); }
    bool anyKeyDown() const { return down_.any(); }

    // ---- the primary pointer ----
    Vec2 pointerPosition() const { return position_; }
    // Movement since the previous frame.
    Vec2 pointerDelta() const { return delta_; }
    bool pointerDown() const { return pointerDown_; }
    bool pointerUp() const { return pointerUp_; }
    bool pointerHeld() const { return pointerHeld_; }
    // Where this frame's press and release happened (the pointer may have moved on within the frame).
    Vec2 pointerPressPosition() const { return pressPosition_; }
    Vec2 pointerReleasePosition() const { return releasePosition_; }
    // Which pointer is (or last was) the primary one: kMousePointer or a finger slot.
    int pointerId() const { return pointerId_; }
    // Fingers on the screen, counting a held mouse button as one.
    int touchCount() const;

    // ---- every pointer: the mouse and each finger ----
    struct PointerEdge {
        enum Kind : unsigned char { Down, Move, Up };
        Kind kind;
        int pointer;  // kMousePointer or a finger slot
        Vec2 position;
    };
    // What every pointer did this frame, in order: presses, movements and releases of each finger, also
    // of those that are not the primary pointer (two fingers on two on-screen controls).
    const std::vector<PointerEdge>& pointerEdges() const { return edges_; }

    // ---- axes: "Horizontal" (A/D, Left/Right arrows) and "Vertical" (S/W, Down/Up arrows) ----
    float getAxis(std::string_view name) const;
    // -1, 0 or 1 from the keys held now (both directions held give 0).
    float getAxisRaw(std::string_view name) const;

    // ---- game controllers: every pad together ----
    // A button is held while any pad holds it; like a key it gets at most one edge a frame.
    bool getPadButton(PadButton b) const { return padHeld_[padIndex(b)]; }
    bool getPadButtonDown(PadButton b) const { return padDown_[padIndex(b)]; }
    bool getPadButtonUp(PadButton b) const { return padUp_[padIndex(b)]; }
    bool anyPadButtonDown() const { return padDown_.any(); }
    // The strongest reading of the axis over all pads (the one furthest from rest).
    float getPadAxis(PadAxis a) const;

    // ---- accelerometer, in g; zero on desktop ----
    Vec3 acceleration() const { return acceleration_; }
    void setAcceleration(const Vec3& a) { acceleration_ = a; }

  private:
    struct Event {
        enum Type : unsigned char {
            KeyDown,
            KeyUp,
            PointerDown,
            PointerMove,
            PointerUp,
            PadDown,
            PadUp,
            PadMove,
            PadGone
        };
        Type type;
        Key key = Key::None;
        Vec2 position;
        int pointer = kMousePointer;  // the pad, for pad events
        int code = 0;                 // the pad's button or axis
        float value = 0;              // the axis reading
    };
    struct PadState {
        std::bitset<kPadButtonCount> held;
        std::array<float, kPadAxisCount> axes{};
    };
    struct Axis {
        const char* name;
        Key positive[2];
        Key negative[2];
        float raw = 0;
        float value = 0;
    };
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    static std::size_t padIndex(PadButton b) { return static_cast<std::size_t>(b); }
    const Axis* findAxis(std::string_view name) const;
    // True when the event was applied; false when it must wait for the next frame.
    bool applyKey(const Event& e);
    bool applyPointer(const Event& e);
    bool applyPad(const Event& e);
    int fingerSlot(long long fingerId, bool assign);
    void queueFinger(Event::Type type, long long fingerId, Vec2 position);
    void edge(PointerEdge::Kind kind, const Event& e) { edges_.push_back({kind, e.pointer, e.position}); }
    void updateAxes(float dt);

    // The channel an event waits in: a key, a pad button (on any pad) or the pointer.
    static std::size_t channel(const Event& e);

    std::vector<Event> queue_;
    // Events that waited from earlier frames, in order per channel; applied before the new queue. Kept
    // apart per channel so that a frame touches only the front of each, however long the backlog.
    std::map<std::size_t, std::deque<Event>> carried_;

    std::bitset<kKeyCount> held_, down_, up_;

    Vec2 position_, previousPosition_, delta_, pressPosition_, releasePosition_;
    bool pointerHeld_ = false;
    bool pointerDown_ = false, pointerUp_ = false;
    int pointerId_ = kMousePointer;
    std::set<int> touches_;  // finger slots down, as applied
    std::vector<PointerEdge> edges_;

    // SDL finger ids by slot, as fed (ahead of what was applied); slots keep touch ids small and stable.
    struct FingerSlot {
        bool used = false;
        long long id = 0;
    };
    std::vector<FingerSlot> fingerSlots_;

    Axis axes_[2] = {{"Horizontal", {Key::D, Key::RightArrow}, {Key::A, Key::LeftArrow}},
                     {"Vertical", {Key::W, Key::UpArrow}, {Key::S, Key::DownArrow}}};
    mutable std::set<std::string, std::less<>> warnedAxes_;

    std::map<int, PadState> pads_;
    std::bitset<kPadButtonCount> padHeld_, padDown_, padUp_;

    Vec3 acceleration_;
};

}  // namespace engine
