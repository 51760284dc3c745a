#pragma once
// Draws the UI list over the finished world: every image and text is a quad, batched while the
// texture stays the same.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/GlProgram.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiDrawList.h"

namespace engine::render {

class UiPass {
  public:
    static std::unique_ptr<UiPass> create(bool es, std::string* error);
    ~UiPass();

    // Coordinates are multiplied by `scale`; returns the number of draw calls.
    int draw(const UiDrawList& ui, int width, int height, float scale, GlTextureCache& textures,
             TextCache& text);

    struct Vertex {
        float x, y, u, v;
        std::uint8_t color[4];
        float localX, localY, fillMethod, fillAmount;
        // The outline: shape code, corner radius and softness in pixels; then the pixel position inside
        // the quad and the quad's size in pixels.
        float shape, radius, softness;
        float boxX, boxY, boxWidth, boxHeight;
    };

  private:
    struct Batch {
        GLuint texture;
        int firstQuad, quads;
    };
    UiPass() = default;
    void addQuad(GLuint texture, const Vertex (&v)[4]);
    void addImage(const UiImage& image, float scale, GlTextureCache& textures);
    void addText(const UiText& text, float scale, TextCache& cache);

    std::unique_ptr<GlProgram> program_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
    size_t indexQuads_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace engine::render
