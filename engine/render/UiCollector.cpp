/*
 * Rebuilds the frame's UI list from the world's objects. Objects are visited in the order
 * UiDrawOrder gives, and that order is the drawing order. An object adds its focus ring if it has
 * the focus, then its image, then its text, so a label lies over its own background. Canvas
 * measures become pixels on the way, and sprites come from a cache filled on first use.
 */
#include "engine/render/UiCollector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/TextureAsset.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDrawOrder.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace engine {

namespace {

// Corners the graphic gives no colour for stay white, which changes nothing when multiplied;
// entries past the fourth are ignored.
std::array<Color, 4> corners(const UiGraphic& g) {
    std::vector<Color> v = g.vertexColors();
    std::array<Color, 4> out{Color::white(), Color::white(), Color::white(), Color::white()};
    for (size_t i = 0; i < 4 && i < v.size(); ++i) out[i] = v[i];
    return out;
}

// One corner with some alpha is enough to keep the graphic, since a gradient can fade from it to
// nothing.
bool invisible(const std::array<Color, 4>& c) {
    return std::all_of(c.begin(), c.end(), [](const Color& k) { return k.a <= 0; });
}

render::UiRect toRender(const ScreenRect& r) {
    return {r.x, r.y, r.width, r.height};
}

// An object without a UiRect of its own takes the frame its children would be laid out in.
ScreenRect rectOf(const Object& o) {
    if (auto* r = o.getComponent<UiRect>()) return r->screenRect();
    return UiRect::childFrame(o).toScreen();
}

void fill(const UiImage& src, render::UiImage& im) {
    switch (src.fillMethod) {
        case UiFillMethod::None:
            im.fill = render::FillMethod::None;
            // Returns past the last line, so fillAmount keeps its default of 1.
            return;
        case UiFillMethod::Horizontal:
        case UiFillMethod::Vertical:
            im.fill = src.fillMethod == UiFillMethod::Horizontal ? render::FillMethod::Horizontal
                                                                 : render::FillMethod::Vertical;
            // Origin 1 is the far edge, right or top; other values fill from the left or bottom.
            im.fillReverse = src.fillOrigin == 1;
            break;
        case UiFillMethod::Radial360: {
            im.fill = render::FillMethod::Radial360;
            // Origins bottom, right, top, left as quarter turns clockwise from the top.
            static constexpr int kTurns[4] = {2, 1, 0, 3};
            // The double modulo brings negative origins into 0..3 too: -1 becomes 3, the left,
            // which is 3 turns. Origin 0, the bottom, is 2 turns.
            im.fillQuarterTurns = kTurns[((src.fillOrigin % 4) + 4) % 4];
            im.fillReverse = !src.fillClockwise;
            break;
        }
    }
    im.fillAmount = src.fillAmount();
}

// Radius and softness go from canvas units to pixels with the rectangle's own scale.
void shape(const UiImage& src, const Object& o, render::UiImage& im) {
    // A plain hard-edged rectangle is what the defaults of render::UiImage already describe.
    if (src.shape == UiShape::Rect && src.softness <= 0) return;
    float unit = 1;
    if (auto* r = o.getComponent<UiRect>()) {
        UiRect::Frame f = r->frame();
        // The smaller axis counts, so a stretched widget's corners do not outgrow its short side,
        // and abs() copes with mirrored ones: unit 2 and scale (1.5, -0.5) give 1.
        unit = f.unit * std::min(std::abs(f.scale.x), std::abs(f.scale.y));
    }
    im.shape = src.shape == UiShape::RoundedRect ? render::UiShape::RoundedRect
               : src.shape == UiShape::Ellipse   ? render::UiShape::Ellipse
                                                 : render::UiShape::Rect;
    im.radius = std::max(0.0f, src.cornerRadius) * unit;
    im.softness = std::max(0.0f, src.softness) * unit;
}

// The controller's focus: a bright rounded band drawn just behind the focused button, so it rings it.
render::UiImage focusRing(const Object& o) {
    constexpr float kBand = 6, kSoftness = 2;  // canvas units
    float unit = 1, radius = 0;
    if (auto* r = o.getComponent<UiRect>()) {
        UiRect::Frame f = r->frame();
        unit = f.unit * std::min(std::abs(f.scale.x), std::abs(f.scale.y));
    }
    if (auto* im = o.getComponent<UiImage>(); im && im->shape != UiShape::Rect) radius = im->cornerRadius;
    ScreenRect r = rectOf(o);
    const float band = kBand * unit;
    render::UiImage ring = render::UiImage::rect(
        {r.x - band, r.y - band, r.width + 2 * band, r.height + 2 * band}, Color{1.0f, 0.86f, 0.25f, 1.0f});
    ring.shape = render::UiShape::RoundedRect;
    // The button's radius plus the band keeps the outer curve concentric with the button's: radius
    // 10 at unit 2 gives (10 + 6) * 2 = 32 pixels, around a band of 12.
    ring.radius = (radius + kBand) * unit;
    ring.softness = kSoftness * unit;
    return ring;
}

}  // namespace

render::TexturePtr UiCollector::sprite(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    std::string error;
    auto asset = TextureAsset::load(contentDir_, name, error);
    if (!asset) log::error("UI sprite '" + name + "': " + error);
    render::TexturePtr t = asset ? asset->texture() : nullptr;
    // Failures are stored as null as well, so a missing sprite costs one disk lookup and one log
    // line rather than one per frame; the image then draws as a flat colour.
    sprites_[name] = t;
    return t;
}

void UiCollector::collect(const World& world, render::UiDrawList& out) {
    out.clear();
    const EventSystem* events = world.service<EventSystem>();
    const Object* focused = events ? events->focused() : nullptr;
    for (Object* o : UiDrawOrder::collect(world)) {
        // Added before the object's own image, so the button covers the middle and only the band
        // shows.
        if (o == focused) out.add(focusRing(*o));
        if (auto* src = o->getComponent<UiImage>(); src && src->enabled()) {
            render::UiImage im = render::UiImage::rect(toRender(rectOf(*o)));
            im.vertexColors = corners(*src);
            shape(*src, *o, im);
            // Tested before the sprite lookup, so a fully transparent image does not load its file
            // until it starts to show.
            if (!invisible(im.vertexColors)) {
                if (!src->sprite.empty()) im.texture = sprite(src->sprite);
                fill(*src, im);
                out.add(std::move(im));
            }
        }
        if (auto* src = o->getComponent<UiText>(); src && src->enabled() && !src->text.empty()) {
            render::UiText t;
            t.vertexColors = corners(*src);
            // Text is the last thing an object adds, so moving on to the next object skips nothing
            // else.
            if (invisible(t.vertexColors)) continue;
            t.text = src->text;
            t.rect = toRender(rectOf(*o));
            t.fontSize = src->screenFontSize();
            t.bold = src->bold;
            t.wrap = src->wrap;
            t.align = src->alignment;
            out.add(std::move(t));
        }
    }
}

}  // namespace engine
