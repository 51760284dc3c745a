/*
 * Packs a scene's fog fields for the renderer, finds the settings that count in a world, and
 * registers the fields by name for reflection.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace engine {

render::FogParams RenderSettings::fogParams() const {
    render::FogParams f;
    f.enabled = fog;
    f.color = fogColor;
    f.start = fogStart;
    f.end = fogEnd;
    return f;
}

// Takes the first enabled one in the order findObjectsOfType returns them; null when there is
// none, so callers must check.
RenderSettings* RenderSettings::find(const World& world) {
    for (RenderSettings* s : world.findObjectsOfType<RenderSettings>())
        if (s->enabled()) return s;
    return nullptr;
}

VELK_REFLECT(RenderSettings, engine::Component) {
    t.field("ambientLight", &RenderSettings::ambientLight)
        .field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("skybox", &RenderSettings::skybox);
}

}  // namespace engine
