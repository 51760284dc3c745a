#include "engine/ui/EventSystem.h"

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSelectable.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiVisibility.h"

namespace engine {

namespace {

// A disabled selectable counts as none: it neither draws events to its object nor makes accepts()
// refuse them.
UiSelectable* selectableOn(const Object& o) {
    auto* s = o.getComponent<UiSelectable>();
    return s && s->enabled() ? s : nullptr;
}

bool isPointerTarget(const Object& o) {
    if (selectableOn(o)) return true;
    for (auto* g : o.getComponents<UiGraphic>())
        if (g->enabled() && g->raycastTarget) return true;
    return false;
}

// Returns false and leaves out unset when the object has neither a UiRect nor a root canvas.
bool rectOf(const Object& o, ScreenRect& out) {
    if (auto* r = o.getComponent<UiRect>()) {
        out = r->screenRect();
        return true;
    }
    if (auto* c = o.getComponent<Canvas>(); c && c->isRootCanvas()) {
        out = c->rect();
        return true;
    }
    return false;
}

// Whether events may reach the object now: active, and interactable if it is a button or slider.
bool accepts(const Object* o) {
    if (!o || !o->activeInHierarchy()) return false;
    UiSelectable* s = selectableOn(*o);
    return !s || s->isInteractable();
}

// Calls f on each active behaviour of the object; a hook may destroy the object or its components.
template <class F>
void forEachBehaviour(Object& o, F&& f) {
    Handle<Object> self(&o);
    // Handles, not raw pointers, because f may destroy behaviours still waiting in the list. The
    // enabled state is read just before each call, so one behaviour can switch off a later one.
    std::vector<Handle<Behaviour>> list;
    for (auto* b : o.getComponents<Behaviour>()) list.emplace_back(b);
    for (auto& h : list) {
        if (!self) return;
        if (Behaviour* b = h.get(); b && b->isActiveAndEnabled()) f(*b);
    }
}

void runTrigger(Object& o, std::vector<UiBinding> UiEventTrigger::*list) {
    if (auto* t = o.getComponent<UiEventTrigger>(); t && t->enabled()) invokeBindings(t->*list);
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(world) {
    world_.setService<EventSystem>(this);
}

EventSystem::~EventSystem() {
    // Another EventSystem may have registered since; its entry must survive this one's
    // destruction.
    if (world_.service<EventSystem>() == this) world_.setService<EventSystem>(nullptr);
}

Object* EventSystem::hitTest(Vec2 p) const {
    std::vector<Object*> order = UiDrawOrder::collect(world_);
    // Later entries lie on top, so the reverse walk meets the top-most first. An object whose
    // canvas groups do not block raycasts is passed over, and the search goes on beneath it.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object& o = **it;
        ScreenRect r;
        if (isPointerTarget(o) && rectOf(o, r) && r.contains(p) && CanvasGroup::blocksRaycastsAt(o))
            return &o;
    }
    return nullptr;
}

Object* EventSystem::eventTarget(Object* hit) {
    // A hit on a label inside a button climbs to the button. Disabled selectables and triggers are
    // climbed past, and a null hit stays null.
    for (Object* o = hit; o; o = o->parent()) {
        if (selectableOn(*o)) return o;
        if (auto* t = o->getComponent<UiEventTrigger>(); t && t->enabled()) return o;
    }
    return hit;
}

// The result points into presses_, so it holds only until a press is added or erased.
EventSystem::Press* EventSystem::pressOf(int pointer) {
    for (Press& p : presses_)
        if (p.pointer == pointer) return &p;
    return nullptr;
}

Object* EventSystem::pressedBy(int pointer) const {
    for (const Press& p : presses_)
        if (p.pointer == pointer) return p.pressed.get();
    return nullptr;
}

Object* EventSystem::pressed() const {
    if (Object* o = pressedBy(primary_)) return o;
    for (const Press& p : presses_)
        if (Object* o = p.pressed.get()) return o;
    return nullptr;
}

PointerEvent EventSystem::event(const Press& p, Vec2 position, Vec2 delta) const {
    PointerEvent e;
    e.position = position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pressed = p.pressed;
    e.pointerId = p.pointer;
    return e;
}

void EventSystem::deliverUiEvents(World& world) {
    Input* in = world.service<Input>();
    if (!in) return;
    primary_ = in->pointerId();
    // Every pointer's presses, movements and releases in the order they happened.
    const std::vector<Input::PointerEdge> edges = in->pointerEdges();
    for (const Input::PointerEdge& e : edges) {
        switch (e.kind) {
            case Input::PointerEdge::Down:
                press(e.pointer, e.position);
                break;
            case Input::PointerEdge::Move:
                drag(e.pointer, e.position);
                break;
            case Input::PointerEdge::Up:
                drag(e.pointer, e.position);
                release(e.pointer, e.position);
                break;
        }
    }
    if (in->getKeyDown(Key::Return) && !(keysMoveFocus_ && focused())) submit();
    navigate(*in);
}

bool EventSystem::focusable(const Object& o) const {
    auto* button = o.getComponent<UiButton>();
    auto* rect = o.getComponent<UiRect>();
    if (!button || !rect || !button->enabled() || !button->isInteractable() || !o.activeInHierarchy())
        return false;
    const Vec2 c = rect->screenRect().center();
    // The right and top limits are exclusive: on a screen 800 pixels wide a centre at x 799 is in
    // and one at 800 is out.
    if (c.x < 0 || c.y < 0 || c.x >= static_cast<float>(Screen::width()) ||
        c.y >= static_cast<float>(Screen::height()))
        return false;
    // The same lookup a press makes, so a button that takes the focus is one that a press at its
    // centre would reach.
    return eventTarget(hitTest(c)) == &o;
}

std::vector<Object*> EventSystem::focusables() const {
    std::vector<Object*> out;
    // Draw order also settles ties in moveFocus(): of two equal scores the one listed first wins.
    for (Object* o : UiDrawOrder::collect(world_))
        if (focusable(*o)) out.push_back(o);
    return out;
}

namespace {
// The object must have a UiRect; callers pass only objects that focusable() has accepted, which
// checks for it.
Vec2 centreOf(const Object& o) {
    return o.getComponent<UiRect>()->screenRect().center();
}
}  // namespace

namespace {
// Reading order: the highest row first (rows a few pixels apart count as one), then the leftmost.
bool readsBefore(const Object& a, const Object& b) {
    const Vec2 c = centreOf(a), d = centreOf(b);
    return c.y > d.y + 8 || (std::fabs(c.y - d.y) <= 8 && c.x < d.x);
}
}  // namespace

Object* EventSystem::firstFocusable() const {
    Object* best = nullptr;
    for (Object* o : focusables())
        if (!best || readsBefore(*o, *best)) best = o;
    return best;
}

void EventSystem::moveFocusNext() {
    focusShown_ = true;
    Object* from = selected_.get();
    if (!from || !focusable(*from)) {
        if (Object* first = firstFocusable()) selected_ = Handle<Object>(first);
        return;
    }
    // The first button that reads after this one, else the first of all.
    Object* next = nullptr;
    for (Object* o : focusables())
        if (o != from && readsBefore(*from, *o) && (!next || readsBefore(*o, *next))) next = o;
    if (!next) next = firstFocusable();
    if (next) selected_ = Handle<Object>(next);
}

void EventSystem::moveFocus(Vec2 direction) {
    focusShown_ = true;
    Object* from = selected_.get();
    // Without a usable selection the call only places the focus; the direction plays no part.
    if (!from || !focusable(*from)) {
        if (Object* first = firstFocusable()) selected_ = Handle<Object>(first);
        return;
    }
    const Vec2 origin = centreOf(*from);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero direction cannot be normalised; the division below would give NaN.
    if (length <= 0) return;
    const Vec2 dir{direction.x / length, direction.y / length};
    // Nearest ahead, with sideways distance counting double: down from a row of buttons goes to the one
    // below, not to a nearer one off to the side.
    Object* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Object* o : focusables()) {
        if (o == from) continue;
        const Vec2 d = centreOf(*o) - origin;
        const float along = d.x * dir.x + d.y * dir.y;
        // Drops buttons behind, level with or less than a pixel ahead of the origin.
        if (along < 1) continue;
        // Going down from (100, 300), a button at (100, 200) scores 100 + 0 = 100, while one at
        // (160, 240) scores 60 + 2 * 60 = 180 and loses, though it is nearer in a straight line.
        const float score = along + 2 * std::fabs(d.x * dir.y - d.y * dir.x);
        if (score < bestScore) bestScore = score, best = o;
    }
    if (best) selected_ = Handle<Object>(best);
}

void EventSystem::navigate(const Input& in) {
    const bool focusPressing = pressOf(kPadPointer) || pressOf(kKeyPointer);
    if (focusShown_ && !focusPressing) {
        // A destroyed selection went with its scene: the new one starts without focus.
        if (!selected_)
            focusShown_ = false;
        else if (!focusable(*selected_))
            if (Object* first = firstFocusable()) selected_ = Handle<Object>(first);
    }
    const bool keys = keysMoveFocus_;
    if (!focusPressing) {
        if (in.getPadButtonDown(PadButton::DpadUp) || (keys && in.getKeyDown(Key::UpArrow)))
            moveFocus({0, 1});
        if (in.getPadButtonDown(PadButton::DpadDown) || (keys && in.getKeyDown(Key::DownArrow)))
            moveFocus({0, -1});
        if (in.getPadButtonDown(PadButton::DpadLeft) || (keys && in.getKeyDown(Key::LeftArrow)))
            moveFocus({-1, 0});
        if (in.getPadButtonDown(PadButton::DpadRight) || (keys && in.getKeyDown(Key::RightArrow)))
            moveFocus({1, 0});
        if (keys && in.getKeyDown(Key::Tab)) moveFocusNext();
    }
    pressFocused(kPadPointer, in.getPadButtonDown(PadButton::A), in.getPadButtonUp(PadButton::A));
    pressFocused(kKeyPointer, keys && (in.getKeyDown(Key::Return) || in.getKeyDown(Key::Space)),
                 (in.getKeyUp(Key::Return) && !in.getKey(Key::Space)) ||
                     (in.getKeyUp(Key::Space) && !in.getKey(Key::Return)));
}

void EventSystem::pressFocused(int pointer, bool down, bool up) {
    if (down && !pressOf(kPadPointer) && !pressOf(kKeyPointer))
        if (Object* f = focused(); f && focusable(*f)) press(pointer, centreOf(*f));
    if (up)
        if (Press* p = pressOf(pointer)) release(pointer, p->pressPosition);
}

void EventSystem::press(int pointer, Vec2 position) {
    // A finger or the mouse takes over from the controller: the focus hides until the d-pad again.
    if (pointer != kPadPointer && pointer != kKeyPointer) focusShown_ = false;
    std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
    Object* target = eventTarget(hitTest(position));
    if (!accepts(target)) {
        if (!target) selected_.reset();
        return;
    }
    Handle<Object> h(target);
    presses_.push_back({pointer, h, position, position});
    if (UiSelectable* s = selectableOn(*target)) {
        s->setPressed(true);
        selected_ = h;
    } else {
        selected_.reset();
    }
    PointerEvent e = event(presses_.back(), position, {0, 0});
    forEachBehaviour(*target, [&](Behaviour& b) { b.onPointerDown(e); });
    if (h) runTrigger(*h, &UiEventTrigger::pointerDown);
    if (h && accepts(h.get()))
        if (auto* slider = h->getComponent<UiSlider>(); slider && slider->enabled())
            slider->setValue(slider->valueAt(position));
}

void EventSystem::drag(int pointer, Vec2 pos) {
    Press* p = pressOf(pointer);
    if (!p) return;
    Object* target = p->pressed.get();
    if (!target) return;
    if (pos == p->lastPosition) return;
    Vec2 delta = pos - p->lastPosition;
    // Updated even if the target refuses the event, so a widget that becomes willing again gets
    // only the newest step: refused from x 10 to 30, then moved to 35, it sees a delta of 5.
    p->lastPosition = pos;
    if (!accepts(target)) return;
    Handle<Object> h(target);
    PointerEvent e = event(*p, pos, delta);
    forEachBehaviour(*target, [&](Behaviour& b) { b.onDrag(e); });
    if (h && accepts(h.get()))
        if (auto* slider = h->getComponent<UiSlider>(); slider && slider->enabled())
            slider->setValue(slider->valueAt(pos));
}

void EventSystem::release(int pointer, Vec2 pos) {
    Press* p = pressOf(pointer);
    if (!p) return;
    // Copied and erased before any callback, so pressed() no longer reports this press while the
    // up and click hooks run.
    const Press done = *p;
    std::erase_if(presses_, [&](const Press& q) { return q.pointer == pointer; });
    Handle<Object> h = done.pressed;
    Object* target = h.get();
    if (!target) return;
    // Comes before accepts() and covers a disabled selectable too, so a button switched off while
    // held does not keep its pressed state.
    if (auto* s = target->getComponent<UiSelectable>()) s->setPressed(false);
    if (!accepts(target)) return;
    PointerEvent e = event(done, pos, pos - done.lastPosition);
    forEachBehaviour(*target, [&](Behaviour& b) { b.onPointerUp(e); });
    if (!h) return;
    runTrigger(*h, &UiEventTrigger::pointerUp);
    // A click needs the release over the same object, and the object still willing.
    if (!h || eventTarget(hitTest(pos)) != h.get() || !accepts(h.get())) return;
    // The trigger's bindings run before the button's. They may make the button non-interactable,
    // in which case click() does nothing.
    runTrigger(*h, &UiEventTrigger::click);
    if (h)
        if (auto* button = h->getComponent<UiButton>(); button && button->enabled()) button->click();
}

void EventSystem::submit() {
    // A copy, because onSubmit may select something else; the click still belongs to the object
    // that was submitted.
    Handle<Object> h = selected_;
    if (!accepts(h.get())) return;
    forEachBehaviour(*h, [](Behaviour& b) { b.onSubmit(); });
    if (h)
        if (auto* button = h->getComponent<UiButton>(); button && button->enabled()) button->click();
}

void EventSystem::fillDump(DumpJson& dump, World& world) const {
    auto active = DumpJson::array();
    auto texts = DumpJson::object();
    for (auto& o : world.objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        if (o->getComponent<UiGraphic>() || o->getComponent<UiSelectable>()) active.push_back(o->name());
        if (auto* t = o->getComponent<UiText>(); t && t->enabled()) texts[o->name()] = t->text;
    }
    auto visible = DumpJson::array();
    for (Object* o : UiVisibility::visible(world)) visible.push_back(o->name());
    Object* f = focused();
    dump["ui"] = {{"active", active},
                  {"visible", visible},
                  {"texts", texts},
                  {"focused", f ? DumpJson(f->name()) : DumpJson(nullptr)}};
}

}  // namespace engine
