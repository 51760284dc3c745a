// Programs linked from the binary cache, and the files it must pass over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/render/GlProgram.h"
#include "engine/render/GlTarget.h"
#include "engine/render/ProgramBinaryCache.h"
#include "tests/engine/render/GlTestHarness.h"

namespace engine::render {
namespace {

namespace fs = std::filesystem;

// Needs no vertex buffer: ids 0, 1 and 2 become (-1, -1), (3, -1) and (-1, 3), one triangle large
// enough to cover the whole target.
const char* const kVertex = R"glsl(#version 330 core
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(p, 0.0, 1.0);
}
)glsl";

const char* const kFragment = R"glsl(#version 330 core
uniform vec4 u_Color;
layout(location = 0) out vec4 o_Color;
void main() { o_Color = u_Color; }
)glsl";

// Gives each test an empty cache folder and fresh counts. The folder and the counts are static in
// ProgramBinaryCache, so they have to be set and put back around each test.
class ProgramBinaryCacheTest : public testing::GlFixture {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("velk_programs_" + std::to_string(::getpid()));
        // Files left by an earlier test would turn a first build into a load and upset the counts.
        fs::remove_all(folder_);
        ProgramBinaryCache::setFolder(folder_);
        ProgramBinaryCache::resetCounts();
        if (!ProgramBinaryCache::supported()) GTEST_SKIP() << "this driver gives no program binaries";
    }
    void TearDown() override {
        // An empty path switches the cache off, so programs built after this test do not use the
        // folder removed below.
        ProgramBinaryCache::setFolder({});
        fs::remove_all(folder_);
    }
    // Builds the program and draws with it: the colour it was asked for must come out.
    void buildAndDraw() {
        std::string error;
        auto program = GlProgram::build("flat", kVertex, kFragment, &error);
        ASSERT_NE(program, nullptr) << error;
        GlTarget target;
        ASSERT_TRUE(target.ensure(4, 4, ColorFormat::Rgba8, DepthFormat::None, &error)) << error;
        target.bind();
        // The context is shared with the suite's renderer, so depth testing or blending left on by
        // other drawing could change the pixel read below.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        program->use();
        glUniform4f(program->uniform("u_Color"), 0.2f, 0.6f, 1.0f, 1.0f);
        // A core profile context refuses to draw without a vertex array bound, even when the
        // shader reads no attributes.
        GLuint vao = 0;
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        std::uint8_t pixel[4] = {};
        glReadPixels(1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glDeleteVertexArrays(1, &vao);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // 0.2 * 255 = 51 and 0.6 * 255 = 153. The colour proves that a program linked from a
        // binary really works, uniforms included.
        EXPECT_NEAR(pixel[0], 51, 1);
        EXPECT_NEAR(pixel[1], 153, 1);
        EXPECT_EQ(pixel[2], 255);
    }
    // The path depends on both shader sources, so the tests can find the file that buildAndDraw
    // causes to be written.
    fs::path file() const { return ProgramBinaryCache::fileFor(kVertex, kFragment); }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void write(const std::string& bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the next build reads it.
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path folder_;
};

TEST_F(ProgramBinaryCacheTest, TheSecondBuildLinksFromTheFileTheFirstWrote) {
    buildAndDraw();
    EXPECT_EQ(ProgramBinaryCache::counts().stored, 1);
    EXPECT_EQ(ProgramBinaryCache::counts().loaded, 0);
    ASSERT_TRUE(fs::is_regular_file(file()));
    EXPECT_EQ(file().parent_path(), folder_);
    buildAndDraw();
    // Counts add up over both builds: one load has joined the single store, and nothing was
    // written a second time.
    EXPECT_EQ(ProgramBinaryCache::counts().loaded, 1);
    EXPECT_EQ(ProgramBinaryCache::counts().stored, 1);
    EXPECT_EQ(ProgramBinaryCache::counts().passedOver, 0);
}

// Whatever is wrong with the file, the program is compiled as if there were none, and the file is
// written anew where it can be.
TEST_F(ProgramBinaryCacheTest, AStaleOrUnreadableFileIsPassedOver) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> spoil;  // on a good file's bytes; null: a folder in its place
        bool rewritten;
    } cases[] = {
        {"other sources", [](std::string& b) { b[12] ^= 0x5a; }, true},
        {"another driver", [](std::string& b) { b[24] ^= 0x20; }, true},
        {"a binary the driver refuses",
         [](std::string& b) {
             // Only the second half is overwritten; the start of the file and its length stay as
             // they were, so the damage lies in the later bytes.
             for (std::size_t i = b.size() / 2; i < b.size(); ++i) b[i] = 'x';
         },
         true},
        {"cut short", [](std::string& b) { b.resize(b.size() - 7); }, true},
        {"not ours", [](std::string& b) { b = "hello"; }, true},
        {"unreadable: a folder of that name", nullptr, false},
    };
    buildAndDraw();
    const std::string good = read();
    // The cases below change bytes 12 and 24 directly, so the good file must be long enough for
    // that.
    ASSERT_GT(good.size(), 32u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramBinaryCache::resetCounts();
        // Clears what the previous case left, so that each one starts from its own spoiled copy of
        // the good bytes.
        fs::remove_all(file());
        if (c.spoil) {
            std::string bad = good;
            c.spoil(bad);
            write(bad);
        } else {
            // A folder can be neither read nor overwritten as a file, so this case expects nothing
            // to be stored.
            fs::create_directories(file());
        }
        buildAndDraw();
        EXPECT_EQ(ProgramBinaryCache::counts().passedOver, 1);
        EXPECT_EQ(ProgramBinaryCache::counts().loaded, 0);
        EXPECT_EQ(ProgramBinaryCache::counts().stored, c.rewritten ? 1 : 0);
        if (c.rewritten) {
            ProgramBinaryCache::resetCounts();
            // A store count alone does not show that the new file is usable; loading it in a
            // second build does.
            buildAndDraw();
            EXPECT_EQ(ProgramBinaryCache::counts().loaded, 1) << "the file written anew is good";
        }
    }
    // The last case left a folder under this name, which would make the existence check below
    // fail.
    fs::remove_all(file());
    ProgramBinaryCache::setFolder({});  // off: nothing read or written
    ProgramBinaryCache::resetCounts();
    buildAndDraw();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(ProgramBinaryCache::counts().stored + ProgramBinaryCache::counts().passedOver, 0);
}

}  // namespace
// A huge file (a sparse 3 GB one here) is passed over by its size, without being read.
TEST_F(ProgramBinaryCacheTest, AFileFarTooLargeIsPassedOverUnread) {
    fs::create_directories(folder_);
    { std::ofstream make(file(), std::ios::binary); }
    fs::resize_file(file(), 3ull << 30);
    buildAndDraw();
    EXPECT_EQ(ProgramBinaryCache::counts().passedOver, 1);
    EXPECT_EQ(ProgramBinaryCache::counts().loaded, 0);
}

}  // namespace engine::render
