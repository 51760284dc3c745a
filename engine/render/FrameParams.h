#pragma once
// Everything about a frame that is not a draw item: target size, camera, light, fog, globals, effects.
#include <functional>
#include <map>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec.h"

namespace engine::render {

struct CameraParams {
    Vec3 position{0, 1, -10};
    Quat rotation;           // the camera looks along its local +z
    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000;
    bool hdr = false;  // render the world to a floating-point target, tone-mapped at the end
    Color clearColor{0.19f, 0.30f, 0.47f, 1};

    Mat4 viewMatrix() const { return Mat4::view(position, rotation); }
    Mat4 projectionMatrix(float aspect) const {
        return Mat4::perspective(fieldOfView, aspect, nearClip, farClip);
    }
};

struct LightParams {
    Vec3 direction{0.35f, -0.8f, 0.5f};  // the way the light travels, from the sun into the scene
    Color color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    Color ambient{0.36f, 0.40f, 0.48f};
    bool shadows = true;          // drawn at quality 1 only
    float shadowDistance = 60;    // how far from the camera shadows reach
    float shadowStrength = 0.6f;  // 1 removes all direct light in shadow
};

struct FogParams {
    bool enabled = true;
    Color color{0.62f, 0.74f, 0.86f};
    float start = 60;  // distance from the camera where fog begins
    float end = 400;   // and where it is complete
};

struct BloomParams {
    bool enabled = false;    // quality 1 only
    float threshold = 0.9f;  // brightness where glow starts; HDR skies and emissive colours go past 1
    float intensity = 0.5f;
};

struct BlurParams {
    bool enabled = false;
    float radius = 6;  // in screen pixels at UI scale 1
    float amount = 1;  // 0 keeps the sharp picture, 1 shows only the blurred one
};

// Colour grading as a few curve parameters: per-channel gamma, then contrast, saturation, brightness.
struct ColorCurvesParams {
    bool enabled = false;
    float red = 1, green = 1, blue = 1;  // exponent applied to each channel; below 1 lifts it
    float contrast = 1;                  // around mid grey
    float saturation = 1;
    float brightness = 0;  // added at the end
};

struct EffectParams {
    BloomParams bloom;
    BlurParams blur;
    ColorCurvesParams curves;
};

// Global shader parameters by uniform name, read by every shader that declares them.
struct GlobalShaderParams {
    std::map<std::string, float> floats;
    std::map<std::string, Vec4> vectors;
    void setFloat(const std::string& name, float v) { floats[name] = v; }
    void setVector(const std::string& name, const Vec4& v) { vectors[name] = v; }
};

using CameraCallback = std::function<void(CameraParams&)>;

struct FrameParams {
    int width = 1280, height = 720;  // viewport in pixels
    // True draws into the window; false into an offscreen target of width x height (screenshots,
    // headless pictures, sizes larger than the window).
    bool toScreen = true;
    // The world is drawn at this resolution and scaled to width x height under a full-size UI; 0 draws it
    // at width x height.
    int worldWidth = 0, worldHeight = 0;
    // UI coordinates are multiplied by this, so a 5x screenshot keeps the layout.
    float uiScale = 1;

    CameraParams camera;
    LightParams light;
    FogParams fog;
    GlobalShaderParams globals;
    int quality = 1;  // 0 or 1; 1 adds shadows, specular highlights and bloom
    EffectParams effects;
    double time = 0;  // seconds, drives animated materials

    // Called on a copy of `camera` before culling, then before drawing. Culling uses the camera as the
    // pre-cull callback left it; drawing uses it as the pre-render callback left it.
    CameraCallback onPreCull;
    CameraCallback onPreRender;
};

}  // namespace engine::render
