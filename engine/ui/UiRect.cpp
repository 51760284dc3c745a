/*
 * Works out where a UI rectangle lies by climbing the object tree to a root canvas, or to the bare
 * screen, and composing the layout on the way back down. Anchors, sizes and pivots are resolved in
 * layout pixels, while local scales gather apart in the frame's offset and scale, so scaling a
 * parent does not alter the numbers its children are laid out with. Nothing is cached: a query
 * reads the fields as they stand, and its cost grows with the depth of the tree.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

VELK_REFLECT(UiRect, engine::Component) {
    t.field("anchorMin", &UiRect::anchorMin);
    t.field("anchorMax", &UiRect::anchorMax);
    t.field("pivot", &UiRect::pivot);
    t.field("anchoredPosition", &UiRect::anchoredPosition);
    t.field("sizeDelta", &UiRect::sizeDelta);
}

namespace {

Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

Canvas* rootCanvasOn(const Object& o) {
    auto* c = o.getComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}

UiRect::Frame parentFrame(const Object& o) {
    if (Object* p = o.parent()) return UiRect::childFrame(*p);
    // Outside any canvas: the bare screen, one pixel per unit.
    UiRect::Frame f;
    f.rect = {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return f;
}

UiRect::Frame canvasFrame(const Canvas& c) {
    UiRect::Frame f;
    f.rect = c.rect();
    f.unit = c.scale();
    return f;
}

}  // namespace

ScreenRect UiRect::Frame::toScreen() const {
    Vec2 a = offset + mul(rect.min(), scale);
    Vec2 b = offset + mul(rect.max(), scale);
    // A negative scale mirrors the rectangle; keep the corner bottom left.
    float x0 = a.x < b.x ? a.x : b.x, y0 = a.y < b.y ? a.y : b.y;
    float x1 = a.x < b.x ? b.x : a.x, y1 = a.y < b.y ? b.y : a.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

UiRect::Frame UiRect::childFrame(const Object& o) {
    if (Canvas* c = rootCanvasOn(o)) return canvasFrame(*c);
    if (auto* r = o.getComponent<UiRect>()) return r->frame();
    return parentFrame(o);  // an object without a rectangle passes its parent's space through
}

// Works along each axis alone. With a parent from 0 to 800, anchors 0.25 and 0.75, pivot 0.5,
// anchoredPosition 10 and unit 2, the anchors fall at 200 and 600, the point between them at 400,
// and the result is 420.
Vec2 UiRect::pivotInLayout(const Frame& p) const {
    Vec2 aMin = p.rect.min() + mul(anchorMin, p.rect.size());
    Vec2 aMax = p.rect.min() + mul(anchorMax, p.rect.size());
    return aMin + mul(aMax - aMin, pivot) + anchoredPosition * p.unit;
}

UiRect::Frame UiRect::frame() const {
    const Object& o = *object();
    // A root canvas's rectangle is the screen, whatever its own fields say.
    if (Canvas* c = rootCanvasOn(o)) return canvasFrame(*c);
    Frame p = parentFrame(o);
    Vec2 aMin = p.rect.min() + mul(anchorMin, p.rect.size());
    Vec2 aMax = p.rect.min() + mul(anchorMax, p.rect.size());
    // With equal anchors the span is zero and sizeDelta alone gives the size. With anchors at 200
    // and 600, a sizeDelta of 100 and unit 2, the size is 400 + 200 = 600.
    Vec2 size = (aMax - aMin) + sizeDelta * p.unit;
    Vec2 pivotPoint = pivotInLayout(p);
    Frame f;
    f.rect = {pivotPoint.x - size.x * pivot.x, pivotPoint.y - size.y * pivot.y, size.x, size.y};
    f.unit = p.unit;
    // Scaling about the pivot: screen = M_parent(pivot + (x - pivot) * s).
    const Vec3& ls = transform().localScale();
    Vec2 s{ls.x, ls.y};
    f.scale = mul(p.scale, s);
    // The shift keeps the pivot still: with a parent offset of 0 and scale 1, a pivot at 420 and s
    // = 0.5, the offset is 210, and 210 + 420 * 0.5 is 420 again.
    f.offset = p.offset + mul(p.scale, pivotPoint - mul(pivotPoint, s));
    return f;
}

ScreenRect UiRect::screenRect() const {
    return frame().toScreen();
}

Vec2 UiRect::pivotScreenPosition() const {
    const Object& o = *object();
    if (Canvas* c = rootCanvasOn(o)) return c->rect().min() + mul(c->rect().size(), pivot);
    Frame p = parentFrame(o);
    return p.offset + mul(pivotInLayout(p), p.scale);
}

void UiRect::setPivotScreenPosition(Vec2 screenPoint) {
    const Object& o = *object();
    if (rootCanvasOn(o)) return;
    Frame p = parentFrame(o);
    Vec2 now = pivotScreenPosition();
    Vec2 perUnit = p.scale * p.unit;
    // A zero scale above maps every anchoredPosition to the same point, so no move could reach the
    // target and the division would not be finite.
    if (perUnit.x == 0 || perUnit.y == 0) return;
    Vec2 d = screenPoint - now;
    anchoredPosition += Vec2{d.x / perUnit.x, d.y / perUnit.y};
}

Canvas* UiRect::canvas() const {
    Canvas* found = nullptr;
    for (const Object* o = object(); o; o = o->parent())
        if (auto* c = o->getComponent<Canvas>()) found = c;
    // The walk goes on to the top of the tree, so the outermost canvas wins over a nested one.
    return found;
}

}  // namespace engine
