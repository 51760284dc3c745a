/*
 * Keeps a process-wide list of enabled cameras, from which main() and allCameras() answer, and
 * turns a camera into the parameters a frame is drawn with. onEnable and onDisable maintain the
 * list, and handles to destroyed cameras are pruned before it is read. bindFrame installs
 * callbacks that run the listeners and then take the camera's parameters again.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraListener.h"

namespace engine {

namespace {

// Cameras between their enable and disable hooks; handles, since a world may be torn down without hooks.
std::vector<Handle<Camera>>& enabledCameras() {
    static std::vector<Handle<Camera>> cams;
    return cams;
}

void prune() {
    auto& cams = enabledCameras();
    std::erase_if(cams, [](const Handle<Camera>& h) { return !h; });
}

template <class F>
void forEachListener(Camera& cam, F&& f) {
    // Handles are gathered first because a listener may add or destroy components, which would
    // upset a loop over components() itself. Each is checked again just before its call, so one
    // destroyed or disabled by an earlier listener is skipped.
    std::vector<Handle<Component>> listeners;
    for (auto& c : cam.object()->components())
        if (dynamic_cast<CameraListener*>(c.get())) listeners.emplace_back(c.get());
    for (auto& h : listeners)
        if (Component* c = h.get(); c && c->isActiveAndEnabled()) f(*dynamic_cast<CameraListener*>(c));
}

}  // namespace

Camera* Camera::main() {
    prune();
    Camera* first = nullptr;
    for (auto& h : enabledCameras()) {
        Camera* c = h.get();
        if (!c->isActiveAndEnabled()) continue;
        // A tagged camera wins even after an untagged one: with untagged A enabled before tagged
        // B, `first` holds A but B is returned.
        if (c->object()->compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    prune();
    std::vector<Camera*> out;
    for (auto& h : enabledCameras())
        if (h->isActiveAndEnabled()) out.push_back(h.get());
    return out;
}

void Camera::onEnable() {
    prune();
    auto& cams = enabledCameras();
    // Enabling twice keeps one entry in its original place; the order matters because main() falls
    // back on it.
    if (std::find(cams.begin(), cams.end(), Handle<Camera>(this)) == cams.end()) cams.emplace_back(this);
}

void Camera::onDisable() {
    auto& cams = enabledCameras();
    std::erase_if(cams, [this](const Handle<Camera>& h) { return !h || h.get() == this; });
}

void Camera::notifyPreCull() {
    forEachListener(*this, [this](CameraListener& l) { l.onPreCull(*this); });
}

void Camera::notifyPreRender() {
    forEachListener(*this, [this](CameraListener& l) { l.onPreRender(*this); });
}

render::CameraParams Camera::params() const {
    render::CameraParams p;
    p.position = transform().position();
    p.rotation = transform().rotation();
    p.fieldOfView = fieldOfView;
    p.nearClip = nearClipPlane;
    p.farClip = farClipPlane;
    p.hdr = allowHDR;
    p.clearColor = clearColor;
    return p;
}

void Camera::bindFrame(render::FrameParams& frame) {
    frame.camera = params();
    Handle<Camera> self(this);
    frame.onPreCull = [self](render::CameraParams& p) {
        // The camera is looked up again after the listeners because one of them may destroy it; p
        // then keeps the values it came with.
        if (Camera* c = self.get()) {
            c->notifyPreCull();
            if (Camera* still = self.get()) p = still->params();
        }
    };
    frame.onPreRender = [self](render::CameraParams& p) {
        if (Camera* c = self.get()) {
            c->notifyPreRender();
            if (Camera* still = self.get()) p = still->params();
        }
    };
}

VELK_REFLECT(Camera, engine::Component) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("allowHDR", &Camera::allowHDR)
        .field("clearColor", &Camera::clearColor)
        .field("depth", &Camera::depth);
}

}  // namespace engine
