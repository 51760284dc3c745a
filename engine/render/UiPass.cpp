/*
 * Turns a list of UI images and texts into quads and draws them with one shader, in list order.
 * Each draw() call rebuilds the vertex and batch lists: addImage() and addText() work out four
 * corners in pixels, and addQuad() appends them and extends or opens a batch. The batches are
 * ranges of one shared vertex buffer, drawn through an index buffer that is kept between calls and
 * only grows. create() has to run with a GL context current, and that context is needed again for
 * drawing and destruction.
 */
#include "engine/render/UiPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/GlTextureCache.h"
#include "engine/render/shaders/ShaderSources.h"

namespace engine::render {

namespace {

// Clamping comes first so that a colour of 1.5 ends as 255 instead of wrapping round in the cast.
// Halves round away from zero: 0.5 gives 127.5 and is stored as 128.
std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

void setColor(UiPass::Vertex& v, const Color& c) {
    v.color[0] = toByte(c.r);
    v.color[1] = toByte(c.g);
    v.color[2] = toByte(c.b);
    v.color[3] = toByte(c.a);
}

// The code travels in each vertex rather than in a uniform, so images with different fills can
// share one batch.
float fillCode(FillMethod m) {
    switch (m) {
        case FillMethod::None:
            return 0;
        case FillMethod::Horizontal:
            return 1;
        case FillMethod::Vertical:
            return 2;
        case FillMethod::Radial360:
            return 3;
    }
    return 0;
}

// Moves a corner's fill coordinates so the shader's fixed fills (from the left, the bottom, the top
// clockwise) start where the image asks. The mapping is affine, so doing it per corner is exact.
void fillSpace(const UiImage& im, float (&l)[2]) {
    // Both axes flip together: corner (0,0) becomes (1,1), so one line serves the horizontal and
    // the vertical fill.
    if (im.fill == FillMethod::Horizontal || im.fill == FillMethod::Vertical) {
        if (im.fillReverse) l[0] = 1 - l[0], l[1] = 1 - l[1];
        return;
    }
    if (im.fill != FillMethod::Radial360) return;
    // The turn is made about the image's centre, so the coordinates are shifted to it here and
    // back at the end. The double modulo below brings negative counts into 0 to 3: -1 becomes 3.
    float x = l[0] - 0.5f, y = l[1] - 0.5f;
    // A quarter turn counter-clockwise brings the start point at the right up to the top.
    for (int k = ((im.fillQuarterTurns % 4) + 4) % 4; k > 0; --k) {
        // Each step maps (x, y) to (-y, x), so the right middle (0.5, 0) lands on the top middle
        // (0, 0.5). The old x is kept because it is overwritten before y needs it.
        float t = x;
        x = -y;
        y = t;
    }
    // Mirroring after the turns leaves the start point at the top, where x is 0, and reverses just
    // the direction.
    if (im.fillReverse) x = -x;
    l[0] = x + 0.5f;
    l[1] = y + 0.5f;
}

}  // namespace

std::unique_ptr<UiPass> UiPass::create(bool es, std::string* error) {
    std::unique_ptr<UiPass> ui(new UiPass());
    const shaders::ProgramSource& src = shaders::uiProgram();
    ui->program_ = GlProgram::build(src.name, shaders::compose(src.vertex, es, ""),
                                    shaders::compose(src.fragment, es, ""), error);
    // The destructor still runs on this path, with every GL name at 0, which the glDelete calls
    // ignore.
    if (!ui->program_) return nullptr;
    ui->program_->use();
    // A sampler's unit is stored in the program, so setting it once is enough as long as draw()
    // binds to unit 0.
    glUniform1i(ui->program_->uniform("u_Texture"), 0);

    glGenVertexArrays(1, &ui->vao_);
    glBindVertexArray(ui->vao_);
    glGenBuffers(1, &ui->vbo_);
    glGenBuffers(1, &ui->ibo_);
    glBindBuffer(GL_ARRAY_BUFFER, ui->vbo_);
    // The vertex array remembers this index buffer binding, so draw() gets it back by binding vao_
    // alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui->ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised: the bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, localX)));
    glEnableVertexAttribArray(4);
    // Reads fillMethod and fillAmount as one pair. Attributes 5 and 6 likewise read three and four
    // neighbouring floats, so the order of these members in Vertex must not change without
    // changing this setup.
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, fillMethod)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, shape)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, boxX)));
    glBindVertexArray(0);

    ui->white_ = makeSolidTexture(255, 255, 255, 255);
    return ui;
}

UiPass::~UiPass() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void UiPass::addQuad(GLuint texture, const Vertex (&v)[4]) {
    int quad = static_cast<int>(vertices_.size() / 4);
    vertices_.insert(vertices_.end(), std::begin(v), std::end(v));
    // Only the last batch may be extended, because joining an earlier one would change what is
    // blended over what. Textures A, A, B, A make three batches of 2, 1 and 1 quads.
    if (!batches_.empty() && batches_.back().texture == texture) {
        ++batches_.back().quads;
    } else {
        batches_.push_back({texture, quad, 1});
    }
}

void UiPass::addImage(const UiImage& im, float scale, GlTextureCache& textures) {
    if (im.color.a <= 0) return;
    if (im.fill != FillMethod::None && im.fillAmount <= 0) return;
    GLuint tex = im.texture ? textures.get(im.texture) : white_;
    const float u0 = im.uv.x, v0 = im.uv.y, u1 = im.uv.x + im.uv.width, v1 = im.uv.y + im.uv.height;
    // Corners run bottom left, top left, top right, bottom right. The image's corners and vertex
    // colours are read by the same index and must follow this order.
    const float uvs[4][2] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    float local[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (auto& l : local) fillSpace(im, l);
    // The quad's own pixel frame, so the outline follows a rotated or mirrored widget.
    const Vec2 side = im.corners[3] - im.corners[0], up = im.corners[1] - im.corners[0];
    // Edge lengths do not depend on rotation: a side of (3, 4) at scale 2 is 10 pixels wide at any
    // angle.
    const float w = std::hypot(side.x, side.y) * scale, h = std::hypot(up.x, up.y) * scale;
    const float shapeCode = static_cast<float>(static_cast<int>(im.shape));
    const float box[4][2] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = {im.corners[i].x * scale,
                im.corners[i].y * scale,
                uvs[i][0],
                uvs[i][1],
                {},
                local[i][0],
                local[i][1],
                fillCode(im.fill),
                std::clamp(im.fillAmount, 0.0f, 1.0f),
                shapeCode,
                im.radius * scale,
                im.softness * scale,
                box[i][0],
                box[i][1],
                w,
                h};
        setColor(v[i], im.color * im.vertexColors[i]);
    }
    addQuad(tex, v);
}

void UiPass::addText(const UiText& t, float scale, TextCache& cache) {
    if (t.color.a <= 0 || t.text.empty()) return;
    // The alignment value counts along rows of three, from the top left: 5 gives column 2 and row
    // 1, which is right and middle.
    int column = static_cast<int>(t.align) % 3, row = static_cast<int>(t.align) / 3;
    TextHAlign h = column == 0 ? TextHAlign::Left : (column == 1 ? TextHAlign::Center : TextHAlign::Right);
    int size = static_cast<int>(std::lround(t.fontSize * scale));
    // Zero stands for no wrapping, so a wrapped box that rounds to 0 pixels is raised to 1 to stay
    // distinct.
    int wrap = t.wrap ? std::max(1, static_cast<int>(std::lround(t.rect.width * scale))) : 0;
    const TextTexture* tex = cache.get(t.text, size, t.bold, wrap, h);
    if (!tex) return;
    const float rx = t.rect.x * scale, ry = t.rect.y * scale, rw = t.rect.width * scale,
                rh = t.rect.height * scale;
    const auto w = static_cast<float>(tex->width), ht = static_cast<float>(tex->height);
    // With rx 10, rw 100 and a text 40 wide, x is 10, 40 or 70. A text wider than its box sticks
    // out equally on both sides when centred.
    float x = column == 0 ? rx : (column == 1 ? rx + (rw - w) * 0.5f : rx + rw - w);
    float y = row == 0 ? ry + rh - ht : (row == 1 ? ry + (rh - ht) * 0.5f : ry);
    // Whole pixels, so each texel lands on one pixel and the glyphs stay sharp.
    x = std::round(x);
    y = std::round(y);
    // The v coordinate is 1 at the bottom corners and 0 at the top ones. Fill code 0 with amount 1
    // and a zero shape, radius and softness stand for a plain quad.
    Vertex v[4] = {
        {x, y, 0, 1, {}, 0, 0, 0, 1, 0, 0, 0, 0, 0, w, ht},
        {x, y + ht, 0, 0, {}, 0, 1, 0, 1, 0, 0, 0, 0, ht, w, ht},
        {x + w, y + ht, 1, 0, {}, 1, 1, 0, 1, 0, 0, 0, w, ht, w, ht},
        {x + w, y, 1, 1, {}, 1, 0, 0, 1, 0, 0, 0, w, 0, w, ht},
    };
    for (int i = 0; i < 4; ++i) setColor(v[i], t.color * t.vertexColors[i]);
    addQuad(tex->texture, v);
}

int UiPass::draw(const UiDrawList& ui, int width, int height, float scale, GlTextureCache& textures,
                 TextCache& text) {
    // Clearing keeps the vectors' capacity, so later frames can reuse the memory.
    vertices_.clear();
    batches_.clear();
    for (const UiItem& item : ui.items) {
        if (const auto* im = std::get_if<UiImage>(&item)) {
            addImage(*im, scale, textures);
        } else {
            addText(std::get<UiText>(item), scale, text);
        }
    }
    if (batches_.empty()) return 0;

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    size_t quads = vertices_.size() / 4;
    // Quad indices do not depend on the contents, so they are uploaded again only when more quads
    // are needed than ever before. At least doubling the count keeps this rare: from 128, a need
    // of 200 gives 256 and a need of 300 gives 300.
    if (quads > indexQuads_) {
        indexQuads_ = std::max(quads, indexQuads_ * 2);
        std::vector<std::uint32_t> idx;
        idx.reserve(indexQuads_ * 6);
        // Two triangles share the diagonal from corner 0 to corner 2: quad 1 gets 4, 5, 6 and 4,
        // 6, 7.
        for (std::uint32_t q = 0; q < indexQuads_; ++q)
            idx.insert(idx.end(), {q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)),
                     idx.data(), GL_STATIC_DRAW);
    }

    program_->use();
    glUniform2f(program_->uniform("u_ScreenSize"), static_cast<float>(width), static_cast<float>(height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of one, so the target's alpha becomes a + d * (1 - a)
    // instead of a * a + d * (1 - a).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        // The last argument is a byte offset into the index buffer: a batch starting at quad 3
        // begins at 3 * 6 * 4 = 72.
        glDrawElements(GL_TRIANGLES, b.quads * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    }
    // Blending and depth writes are put back, while the depth test and culling stay off for
    // whatever draws next.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return static_cast<int>(batches_.size());
}

}  // namespace engine::render
