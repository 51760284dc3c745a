#pragma once
// Turns the UI objects of a world, in canvas draw order, into the renderer's UI list: images with their
// colour, alpha, fill and mesh-effect vertex colours, and texts. Sprites are loaded by name from the
// content folder once and kept.
#include <filesystem>
#include <map>
#include <string>

#include "engine/render/Texture.h"
#include "engine/render/UiDrawList.h"

namespace engine {

class World;

class UiCollector {
  public:
    explicit UiCollector(std::filesystem::path contentDir = {}) : contentDir_(std::move(contentDir)) {}
    void setContentDir(std::filesystem::path dir) { contentDir_ = std::move(dir); }

    void collect(const World& world, render::UiDrawList& out);

  private:
    render::TexturePtr sprite(const std::string& name);

    std::filesystem::path contentDir_;
    std::map<std::string, render::TexturePtr> sprites_;  // a failed name maps to null, logged once
};

}  // namespace engine
