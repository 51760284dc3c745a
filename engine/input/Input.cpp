#include "engine/input/Input.h"

#include <SDL2/SDL_events.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/platform/Screen.h"

namespace engine {

void Input::feedSdlEvent(const SDL_Event& e, int windowHeight) {
    feedSdlEvent(e, Screen::width(), windowHeight);
}

void Input::feedSdlEvent(const SDL_Event& e, int windowWidth, int windowHeight) {
    // Pixel rows and columns map one to one: the bottom row is y = 0, the top row y = height - 1.
    auto fromWindow = [&](float x, float y) { return Vec2{x, static_cast<float>(windowHeight - 1) - y}; };
    // SDL gives finger positions as fractions of the window, with y growing downwards. In a 1920
    // by 1080 window, (0.5, 0) becomes (959.5, 1079). The max keeps a window size of 0 from giving
    // negative pixels.
    auto fromTouch = [&](float nx, float ny) {
        return Vec2{nx * static_cast<float>(std::max(windowWidth - 1, 0)),
                    (1.0f - ny) * static_cast<float>(std::max(windowHeight - 1, 0))};
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return;
            Key k = keyFromSdl(e.key.keysym.sym);
            if (k == Key::None) return;
            queue_.push_back({e.type == SDL_KEYDOWN ? Event::KeyDown : Event::KeyUp, k, {}, kMousePointer});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse clicks; the finger events below already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            queue_.push_back(
                {e.type == SDL_MOUSEBUTTONDOWN ? Event::PointerDown : Event::PointerUp, Key::None,
                 fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), kMousePointer});
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            queue_.push_back({Event::PointerMove, Key::None,
                              fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                              kMousePointer});
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            Event::Type t = e.type == SDL_FINGERDOWN ? Event::PointerDown
                            : e.type == SDL_FINGERUP ? Event::PointerUp
                                                     : Event::PointerMove;
            queueFinger(t, static_cast<long long>(e.tfinger.fingerId), fromTouch(e.tfinger.x, e.tfinger.y));
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        case SDL_CONTROLLERAXISMOTION:
            padAxis(e.caxis.which, e.caxis.axis, padAxisValue(e.caxis.value));
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(e.cdevice.which);
            return;
        case SDL_WINDOWEVENT:
            // Keys released while another window has focus never reach us: let go of everything.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) releaseAll();
            return;
        default:
            return;
    }
}

// A finger gets a slot on its down event; a move or release of an unknown finger finds none and is
// dropped. The slot is free as soon as the release is queued, and queue order keeps that release
// ahead of a new press that reuses the number.
void Input::queueFinger(Event::Type type, long long fingerId, Vec2 position) {
    int slot = fingerSlot(fingerId, type == Event::PointerDown);
    if (slot < 0) return;
    queue_.push_back({type, Key::None, position, slot});
    if (type == Event::PointerUp) fingerSlots_[static_cast<std::size_t>(slot)].used = false;
}

// The script's finger ids live beside the device's, far from any SDL finger id.
namespace {
constexpr long long kScriptFinger = -1'000'000;
}

void Input::touchDown(int finger, float x, float y) {
    // Finger 3 becomes id -1000003, so script fingers count downwards from the constant.
    queueFinger(Event::PointerDown, kScriptFinger - finger, {x, y});
}
void Input::touchMove(int finger, float x, float y) {
    queueFinger(Event::PointerMove, kScriptFinger - finger, {x, y});
}
void Input::touchUp(int finger, float x, float y) {
    queueFinger(Event::PointerUp, kScriptFinger - finger, {x, y});
}

// With fingers in slots 0 and 1, lifting the first frees 0 for the next touch; the list grows only
// when no slot is free. A repeated down of a known finger returns its current slot.
int Input::fingerSlot(long long fingerId, bool assign) {
    for (std::size_t i = 0; i < fingerSlots_.size(); ++i)
        if (fingerSlots_[i].used && fingerSlots_[i].id == fingerId) return static_cast<int>(i);
    if (!assign) return -1;
    auto it = std::find_if(fingerSlots_.begin(), fingerSlots_.end(), [](auto& s) { return !s.used; });
    if (it == fingerSlots_.end()) it = fingerSlots_.insert(fingerSlots_.end(), FingerSlot{});
    *it = {true, fingerId};
    return static_cast<int>(it - fingerSlots_.begin());
}

bool Input::pressKey(std::string_view name) {
    auto k = keyFromName(name);
    if (!k) {
        log::warning("unknown key name '" + std::string(name) + "'");
        return false;
    }
    pressKey(*k);
    return true;
}

bool Input::releaseKey(std::string_view name) {
    auto k = keyFromName(name);
    if (!k) {
        log::warning("unknown key name '" + std::string(name) + "'");
        return false;
    }
    releaseKey(*k);
    return true;
}

void Input::pressKey(Key key) {
    if (key != Key::None) queue_.push_back({Event::KeyDown, key, {}, kMousePointer});
}

void Input::releaseKey(Key key) {
    if (key != Key::None) queue_.push_back({Event::KeyUp, key, {}, kMousePointer});
}

void Input::pointerDownAt(float x, float y) {
    queue_.push_back({Event::PointerDown, Key::None, {x, y}, kMousePointer});
}
void Input::pointerMoveTo(float x, float y) {
    queue_.push_back({Event::PointerMove, Key::None, {x, y}, kMousePointer});
}
void Input::pointerUpAt(float x, float y) {
    queue_.push_back({Event::PointerUp, Key::None, {x, y}, kMousePointer});
}

// Queued events and held keys are dropped without release edges.
void Input::reset() {
    *this = Input();
}

void Input::releaseAll() {
    // Releases are queued against the state as it will be once the queue is applied.
    std::bitset<kKeyCount> willHold = held_;
    bool pointerWillHold = pointerHeld_;
    int primary = pointerId_;
    auto follow = [&](const Event& e) {
        if (e.type == Event::KeyDown)
            willHold.set(index(e.key));
        else if (e.type == Event::KeyUp)
            willHold.reset(index(e.key));
        else if (e.type == Event::PointerDown && !pointerWillHold)
            pointerWillHold = true, primary = e.pointer;
        else if (e.type == Event::PointerUp && e.pointer == primary)
            pointerWillHold = false;
    };
    for (const auto& [ch, waiting] : carried_)
        for (const Event& e : waiting) follow(e);
    for (const Event& e : queue_) follow(e);
    for (std::size_t i = 1; i < kKeyCount; ++i)
        if (willHold[i]) queue_.push_back({Event::KeyUp, static_cast<Key>(i), {}, kMousePointer});
    if (pointerWillHold) queue_.push_back({Event::PointerUp, Key::None, position_, primary});
    // Controllers report nothing while the window is in the background either.
    for (auto& [id, pad] : pads_) queue_.push_back({Event::PadGone, Key::None, {}, id});
}

void Input::padButton(int pad, int button, bool down) {
    if (button < 0 || button >= static_cast<int>(kPadButtonCount)) return;
    Event e{down ? Event::PadDown : Event::PadUp, Key::None, {}, pad};
    e.code = button;
    queue_.push_back(e);
    // B doubles as Escape, which shares one held state with the keyboard's Escape key.
    if (button == static_cast<int>(PadButton::B)) down ? pressKey(Key::Escape) : releaseKey(Key::Escape);
}

void Input::padAxis(int pad, int axis, float value) {
    if (axis < 0 || axis >= static_cast<int>(kPadAxisCount) || !std::isfinite(value)) return;
    Event e{Event::PadMove, Key::None, {}, pad};
    e.code = axis;
    e.value = std::clamp(value, -1.0f, 1.0f);
    queue_.push_back(e);
}

// Queued like the rest, so input the pad sent before it was unplugged is handled first.
void Input::padRemoved(int pad) {
    queue_.push_back({Event::PadGone, Key::None, {}, pad});
}

// Returns false when the change must wait for the next frame. padHeld_ joins the buttons of all
// pads: if two pads hold the same one, releasing it on the first updates only that pad's state,
// and the up edge comes when the second lets go.
bool Input::applyPad(const Event& e) {
    PadState& pad = pads_[e.pointer];
    if (e.type == Event::PadMove) {
        pad.axes[static_cast<std::size_t>(e.code)] = e.value;
        return true;
    }
    const auto b = static_cast<std::size_t>(e.code);
    const bool press = e.type == Event::PadDown;
    if (pad.held[b] == press) return true;
    bool others = false;
    for (auto& [id, p] : pads_)
        if (id != e.pointer && p.held[b]) others = true;
    // Another pad holding the same button keeps it held: no edge, nothing to wait for.
    if (others) {
        pad.held[b] = press;
        return true;
    }
    // The button already changed in this frame; a second edge would set both padDown_ and padUp_
    // and hide their order.
    if (padDown_[b] || padUp_[b]) return false;
    pad.held[b] = press;
    padHeld_[b] = press;
    (press ? padDown_ : padUp_).set(b);
    return true;
}

// The stick pushed furthest wins and keeps its sign: of -0.8 and 0.5 the result is -0.8. Without
// pads it is 0.
float Input::getPadAxis(PadAxis a) const {
    float best = 0;
    for (auto& [id, p] : pads_) {
        float v = p.axes[static_cast<std::size_t>(a)];
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

bool Input::applyKey(const Event& e) {
    std::size_t k = index(e.key);
    bool press = e.type == Event::KeyDown;
    if (press == held_[k]) return true;  // no change: a press of a held key, a release of a free one
    // If a key is pressed and released between two frames, the press takes effect now and the
    // release returns false, so down_ shows in this frame and up_ in the next.
    if (down_[k] || up_[k]) return false;
    held_[k] = press;
    (press ? down_ : up_).set(k);
    return true;
}

// A press while nothing is held becomes the primary pointer and drives pointerHeld_ and position_;
// further presses leave only edges and, for fingers, an entry in touches_. When the primary lifts,
// a finger still down does not take its place; that needs a new press.
bool Input::applyPointer(const Event& e) {
    switch (e.type) {
        case Event::PointerDown:
            if (e.pointer != kMousePointer) touches_.insert(e.pointer);
            if (pointerHeld_) {
                edge(PointerEdge::Down, e);  // a second finger: not the primary pointer, but it presses
                return true;
            }
            if (pointerDown_ || pointerUp_) {
                // The press will be tried again next frame, so until then touchCount must not
                // include this finger.
                if (e.pointer != kMousePointer) touches_.erase(e.pointer);
                return false;
            }
            edge(PointerEdge::Down, e);
            pointerHeld_ = true;
            pointerDown_ = true;
            pointerId_ = e.pointer;
            position_ = pressPosition_ = e.position;
            return true;
        case Event::PointerMove:
            // Hover moves the mouse pointer; a finger moves it only while it is the primary one.
            if ((pointerHeld_ && e.pointer == pointerId_) || (!pointerHeld_ && e.pointer == kMousePointer))
                position_ = e.position;
            edge(PointerEdge::Move, e);
            return true;
        case Event::PointerUp:
            if (!pointerHeld_ || e.pointer != pointerId_) {
                if (e.pointer != kMousePointer) {
                    // A release counts only for a finger whose press was applied, which the result
                    // of erase tells.
                    if (touches_.erase(e.pointer)) edge(PointerEdge::Up, e);
                }
                return true;
            }
            if (pointerDown_ || pointerUp_) return false;
            edge(PointerEdge::Up, e);
            if (e.pointer != kMousePointer) touches_.erase(e.pointer);
            pointerHeld_ = false;
            pointerUp_ = true;
            position_ = releasePosition_ = e.position;
            return true;
        default:
            return true;
    }
}

std::size_t Input::channel(const Event& e) {
    if (e.type == Event::KeyDown || e.type == Event::KeyUp) return index(e.key);
    if (e.type == Event::PadDown || e.type == Event::PadUp)
        return kKeyCount + static_cast<std::size_t>(e.code);
    return kKeyCount + kPadButtonCount;
}

void Input::beginFrame(float realDt) {
    down_.reset();
    up_.reset();
    padDown_.reset();
    padUp_.reset();
    pointerDown_ = pointerUp_ = false;
    edges_.clear();
    previousPosition_ = position_;

    std::vector<Event> events = std::move(queue_);
    queue_.clear();

    auto apply = [&](const Event& e) {
        const bool isKey = e.type == Event::KeyDown || e.type == Event::KeyUp;
        const bool isPad = e.type == Event::PadDown || e.type == Event::PadUp;
        return isKey ? applyKey(e) : isPad ? applyPad(e) : applyPointer(e);
    };
    // What waited goes first, each channel up to its first event that waits again.
    for (auto it = carried_.begin(); it != carried_.end();) {
        std::deque<Event>& waiting = it->second;
        while (!waiting.empty() && apply(waiting.front())) waiting.pop_front();
        it = waiting.empty() ? carried_.erase(it) : std::next(it);
    }
    // Once an event of a key (or of the pointer, or of a pad's button) waits, the later ones of that key
    // wait behind it, in order.
    auto process = [&](const Event& e) {
        if (e.type == Event::PadMove) {
            applyPad(e);
            return;
        }
        auto waiting = carried_.find(channel(e));
        if (waiting != carried_.end()) {
            waiting->second.push_back(e);
        } else if (!apply(e)) {
            carried_[channel(e)].push_back(e);
        }
    };
    for (const Event& e : events) {
        if (e.type != Event::PadGone) {
            process(e);
            continue;
        }
        // An unplugged pad lets go of what it held and its sticks rest.
        auto it = pads_.find(e.pointer);
        if (it == pads_.end()) continue;
        const PadState held = it->second;
        for (std::size_t b = 0; b < kPadButtonCount; ++b) {
            if (!held.held[b]) continue;
            Event up{Event::PadUp, Key::None, {}, e.pointer};
            up.code = static_cast<int>(b);
            process(up);
            if (b == static_cast<std::size_t>(PadButton::B))
                process({Event::KeyUp, Key::Escape, {}, kMousePointer});
        }
        it->second.axes.fill(0);
    }
    delta_ = position_ - previousPosition_;
    updateAxes(realDt);
}

void Input::updateAxes(float dt) {
    for (Axis& a : axes_) {
        bool pos = getKey(a.positive[0]) || getKey(a.positive[1]);
        bool neg = getKey(a.negative[0]) || getKey(a.negative[1]);
        a.raw = static_cast<float>(pos) - static_cast<float>(neg);
        // A reversal restarts from 0: at -0.6 with raw 1 the product is negative, so the value
        // need not climb back through the old direction first.
        if (a.raw != 0 && a.value * a.raw < 0) a.value = 0;
        // Moves by at most kAxisRate * dt. With a step of 0.1 and no key held, 0.25 becomes 0.15.
        a.value = mathf::moveTowards(a.value, a.raw, kAxisRate * dt);
    }
}

const Input::Axis* Input::findAxis(std::string_view name) const {
    for (const Axis& a : axes_)
        if (name == a.name) return &a;
    // insert reports true only for a new name, so an unknown axis polled each frame is logged
    // once.
    if (warnedAxes_.insert(std::string(name)).second)
        log::warning("unknown input axis '" + std::string(name) + "'");
    return nullptr;
}

float Input::getAxis(std::string_view name) const {
    const Axis* a = findAxis(name);
    return a ? a->value : 0.0f;
}

float Input::getAxisRaw(std::string_view name) const {
    const Axis* a = findAxis(name);
    return a ? a->raw : 0.0f;
}

// An unknown name reads as not held and, unlike in pressKey, logs nothing.
bool Input::getKey(std::string_view name) const {
    auto k = keyFromName(name);
    return k && getKey(*k);
}

bool Input::getKeyDown(std::string_view name) const {
    auto k = keyFromName(name);
    return k && getKeyDown(*k);
}

bool Input::getKeyUp(std::string_view name) const {
    auto k = keyFromName(name);
    return k && getKeyUp(*k);
}

// A held mouse button counts as one touch when the mouse is the primary pointer; fingers are
// already in touches_.
int Input::touchCount() const {
    return static_cast<int>(touches_.size()) + (pointerHeld_ && pointerId_ == kMousePointer ? 1 : 0);
}

}  // namespace engine
