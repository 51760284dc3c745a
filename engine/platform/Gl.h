#pragma once
// The one place OpenGL is included, so a mobile build can swap the loader for the system GLES 3 header.
#if defined(__ANDROID__) || defined(VELKMOTO_GLES_HEADERS)
#include <GLES3/gl3.h>
#define VELK_GL_IS_DESKTOP() false
#else
#include <epoxy/gl.h>
#define VELK_GL_IS_DESKTOP() epoxy_is_desktop_gl()
#endif

namespace engine::render {
// Texture unit used only to create and fill textures, so uploads never disturb a unit being drawn with.
inline constexpr int kUploadTextureUnit = 7;
}  // namespace engine::render
