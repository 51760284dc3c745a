#pragma once
// A content folder for render tests: the fixture scenes of tests/fixtures/render in its build, with the
// game's own materials, templates and textures beside them, and helpers to read back the pictures.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/render/Image.h"

namespace engine::render::testing {

class RenderContent {
  public:
    explicit RenderContent(const std::vector<std::string>& scenes = {"RenderLevel"}) {
        namespace fs = std::filesystem;
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "render";
        dir_ = fs::temp_directory_path() / ("velk-render-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        const fs::path source = VELKMOTO_SOURCE_DIR;
        fs::create_directory_symlink(source / "content" / "materials", dir_ / "materials");
        fs::create_directory_symlink(source / "content" / "templates", dir_ / "templates");
        fs::create_directory_symlink(source / "content" / "textures", dir_ / "textures");
        std::string build = "{\"scenes\": [";
        for (size_t i = 0; i < scenes.size(); ++i) {
            fs::path fixture = source / "tests" / "fixtures" / "render" / (scenes[i] + ".json");
            fs::path level = source / "content" / "scenes" / (scenes[i] + ".json");
            fs::copy_file(fs::exists(fixture) ? fixture : level, dir_ / "scenes" / (scenes[i] + ".json"));
            build += (i ? ", \"" : "\"") + scenes[i] + "\"";
        }
        std::ofstream(dir_ / "build.json") << build << "]}";
    }
    ~RenderContent() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

// A PNG as the renderer's Image (rows bottom first); empty when it cannot be read.
inline Image readPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(1);
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    stbi_set_flip_vertically_on_load(0);
    Image im;
    if (!data) return im;
    im.resize(w, h);
    std::copy(data, data + static_cast<size_t>(w) * h * 4, im.data());
    stbi_image_free(data);
    return im;
}

// How many distinct colours a picture has, counting up to `limit`.
inline int distinctColours(const Image& im, int limit = 64) {
    std::vector<Rgba8> seen;
    for (int y = 0; y < im.height(); y += 3)
        for (int x = 0; x < im.width(); x += 3) {
            Rgba8 p = im.pixel(x, y);
            if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
            if (static_cast<int>(seen.size()) >= limit) return limit;
        }
    return static_cast<int>(seen.size());
}

}  // namespace engine::render::testing
