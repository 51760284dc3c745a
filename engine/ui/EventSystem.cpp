#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/UiEventTrigger.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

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
    if (world_.service<EventSystem>() == this) world_.setService<EventSystem>(nullptr);
}

Object* EventSystem::hitTest(Vec2 p) const {
    std::vector<Object*> order = UiDrawOrder::collect(world_);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Object& o = **it;
        ScreenRect r;
        if (isPointerTarget(o) && rectOf(o, r) && r.contains(p) && CanvasGroup::blocksRaycastsAt(o))
            return &o;
    }
    return nullptr;
}

Object* EventSystem::eventTarget(Object* hit) {
    for (Object* o = hit; o; o = o->parent()) {
        if (selectableOn(*o)) return o;
        if (auto* t = o->getComponent<UiEventTrigger>(); t && t->enabled()) return o;
    }
    return hit;
}

PointerEvent EventSystem::event(const Input& in, Vec2 position, Vec2 delta) const {
    PointerEvent e;
    e.position = position;
    e.delta = delta;
    e.pressPosition = pressPosition_;
    e.pressed = pressed_;
    e.pointerId = in.pointerId();
    return e;
}

void EventSystem::deliverUiEvents(World& world) {
    Input* in = world.service<Input>();
    if (!in) return;
    // An input frame has at most one pointer edge, but a release is handled before a press all the same.
    if (pressed_ || in->pointerUp()) drag(*in);
    if (in->pointerUp()) release(*in);
    if (in->pointerDown()) {
        press(*in);
        drag(*in);  // movement after the press within the same frame
    }
    if (in->getKeyDown(Key::Return)) submit();
}

void EventSystem::press(const Input& in) {
    pressPosition_ = lastPosition_ = in.pointerPressPosition();
    pressed_.reset();
    Object* target = eventTarget(hitTest(pressPosition_));
    if (!accepts(target)) {
        if (!target) selected_.reset();
        return;
    }
    Handle<Object> h(target);
    pressed_ = h;
    if (UiSelectable* s = selectableOn(*target)) {
        s->setPressed(true);
        selected_ = h;
    } else {
        selected_.reset();
    }
    PointerEvent e = event(in, pressPosition_, {0, 0});
    forEachBehaviour(*target, [&](Behaviour& b) { b.onPointerDown(e); });
    if (h) runTrigger(*h, &UiEventTrigger::pointerDown);
    if (h && accepts(h.get()))
        if (auto* slider = h->getComponent<UiSlider>(); slider && slider->enabled())
            slider->setValue(slider->valueAt(pressPosition_));
}

void EventSystem::drag(const Input& in) {
    Object* target = pressed_.get();
    if (!target) return;
    Vec2 pos = in.pointerHeld() ? in.pointerPosition() : in.pointerReleasePosition();
    if (pos == lastPosition_) return;
    Vec2 delta = pos - lastPosition_;
    lastPosition_ = pos;
    if (!accepts(target)) return;
    Handle<Object> h(target);
    PointerEvent e = event(in, pos, delta);
    forEachBehaviour(*target, [&](Behaviour& b) { b.onDrag(e); });
    if (h && accepts(h.get()))
        if (auto* slider = h->getComponent<UiSlider>(); slider && slider->enabled())
            slider->setValue(slider->valueAt(pos));
}

void EventSystem::release(const Input& in) {
    Handle<Object> h = pressed_;
    pressed_.reset();
    Object* target = h.get();
    if (!target) return;
    if (auto* s = target->getComponent<UiSelectable>()) s->setPressed(false);
    if (!accepts(target)) return;
    Vec2 pos = in.pointerReleasePosition();
    PointerEvent e = event(in, pos, pos - lastPosition_);
    e.pressed = h;
    forEachBehaviour(*target, [&](Behaviour& b) { b.onPointerUp(e); });
    if (!h) return;
    runTrigger(*h, &UiEventTrigger::pointerUp);
    // A click needs the release over the same object, and the object still willing.
    if (!h || eventTarget(hitTest(pos)) != h.get() || !accepts(h.get())) return;
    runTrigger(*h, &UiEventTrigger::click);
    if (h)
        if (auto* button = h->getComponent<UiButton>(); button && button->enabled()) button->click();
}

void EventSystem::submit() {
    Handle<Object> h = selected_;
    if (!accepts(h.get())) return;
    forEachBehaviour(*h, [](Behaviour& b) { b.onSubmit(); });
    if (h)
        if (auto* button = h->getComponent<UiButton>(); button && button->enabled()) button->click();
}

}  // namespace engine
