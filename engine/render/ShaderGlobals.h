#pragma once
// Global shader parameters: values every shader that declares the uniform sees, unless a material sets its
// own. The curved world's "_CurvatureX", "_CurvatureY" and "_Dist" live here. They outlive scene loads.
// Main thread only.
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Mat4.h"
#include "engine/render/FrameParams.h"

namespace engine {

class ShaderGlobals {
  public:
    static void setFloat(const std::string& name, float value);
    static float getFloat(const std::string& name, float fallback = 0);
    static void setVector(const std::string& name, const Vec4& value);
    static Vec4 getVector(const std::string& name, const Vec4& fallback = {});
    // A colour is a vector (r, g, b, a) to the shaders.
    static void setColor(const std::string& name, const Color& value);
    static Color getColor(const std::string& name, const Color& fallback = Color::white());
    static bool hasFloat(const std::string& name);

    // Everything set so far, in the form the renderer takes for a frame.
    static const render::GlobalShaderParams& all();
    static void clear();
};

}  // namespace engine
