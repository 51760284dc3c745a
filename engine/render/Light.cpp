/*
 * Turns a light component into the plain values the renderer takes, and picks which light in a
 * world to use. find() returns the first enabled light in the order the world lists them, or null
 * if there is none, so callers must check before calling params(). The result of params() is a
 * copy, so later edits to the component need a new call.
 */
#include "engine/render/Light.h"

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

render::LightParams Light::params() const {
    render::LightParams p;
    p.direction = transform().forward();
    p.color = color;
    p.intensity = intensity;
    p.shadows = shadows;
    p.shadowStrength = shadowStrength;
    p.shadowDistance = shadowDistance;
    return p;
}

Light* Light::find(const World& world) {
    for (Light* l : world.findObjectsOfType<Light>())
        if (l->enabled()) return l;
    return nullptr;
}

// The strings are the names the fields are registered under, so renaming one affects whatever
// refers to the field by that name.
VELK_REFLECT(Light, engine::Component) {
    t.field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("shadows", &Light::shadows)
        .field("shadowStrength", &Light::shadowStrength)
        .field("shadowDistance", &Light::shadowDistance);
}

}  // namespace engine
