#include "engine/render/WorldCollector.h"

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {

Camera* WorldCollector::mainCamera(const World& world) {
    Camera* first = nullptr;
    for (Camera* c : Camera::allCameras()) {
        // The camera list spans worlds, so those of other worlds are skipped.
        if (&c->world() != &world) continue;
        if (c->object()->compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

Camera* WorldCollector::bindCamera(World& world, render::FrameParams& frame) {
    frame.onPreCull = nullptr;
    frame.onPreRender = nullptr;
    Camera* cam = mainCamera(world);
    if (cam)
        cam->bindFrame(frame);
    else
        frame.camera = {};
    return cam;
}

void WorldCollector::collect(World& world, render::FrameParams& frame, render::SceneDrawList& scene) {
    scene.clear();
    frame.effects = {};
    if (Camera* cam = bindCamera(world, frame))
        for (auto& c : cam->object()->components())
            if (auto* e = dynamic_cast<CameraEffect*>(c.get()); e && e->isActiveAndEnabled())
                e->apply(frame.effects);

    frame.light = {};
    if (Light* sun = Light::find(world)) frame.light = sun->params();
    frame.fog = {};
    if (RenderSettings* rs = RenderSettings::find(world)) {
        frame.fog = rs->fogParams();
        frame.light.ambient = rs->ambientLight;
        if (rs->skybox) scene.add(render::MeshKind::Quad, Mat4(), rs->skybox->material());
    }
    frame.quality = QualitySettings::level();
    frame.globals = ShaderGlobals::all();
    frame.time = world.time().time;

    for (MeshRenderer* m : MeshRenderer::enabledIn(world)) {
        if (m->customMesh())
            scene.add(m->customMesh(), m->worldMatrix(), m->drawMaterial());
        else
            scene.add(m->mesh, m->worldMatrix(), m->drawMaterial());
    }
}

}  // namespace engine
