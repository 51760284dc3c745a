/*
 * Finds the texture a content name stands for and wraps it as an asset. The name is vetted first,
 * then a PNG is decoded, or else a JSON recipe is parsed and built into pixels. Expected failures
 * come back as null with the reason in `error`. The loader registered at the end gives the asset
 * system the same path, using the content folder of its load context.
 */
#include "engine/render/TextureAsset.h"

#include <stb/stb_image.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/render/MaterialReader.h"
#include "engine/scenes/JsonReader.h"
#include "engine/scenes/SceneError.h"
#include "engine/scenes/SceneParser.h"

namespace engine {

render::TexturePtr TextureAsset::loadPng(const std::filesystem::path& file, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Textures keep row 0 at v = 0, the bottom; PNG files start at the top.
    stbi_set_flip_vertically_on_load(1);
    // The last argument asks for four channels whatever the file holds, which gives the w * h * 4
    // bytes that fromRgba insists on.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    // The flip is a global setting of stb_image, so it is put back for other code that loads
    // images.
    stbi_set_flip_vertically_on_load(0);
    if (!data) {
        error =
            file.string() + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot read the image");
        return nullptr;
    }
    std::vector<std::uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return render::Texture::fromRgba(w, h, std::move(px));
}

std::shared_ptr<TextureAsset> TextureAsset::load(const std::filesystem::path& contentDir,
                                                 const std::string& name, std::string& error) {
    // The name becomes part of a path below, so it must pass this check before any file is
    // touched.
    if (std::string problem = contentNameProblem(name); !problem.empty()) {
        error = "refused texture name: " + problem;
        return nullptr;
    }
    const std::filesystem::path dir = contentDir / "textures";
    std::error_code ec;
    // Once the PNG exists the choice is made: if it fails to decode, the result is null and the
    // JSON is not tried. Passing `ec` keeps exists() from throwing.
    if (std::filesystem::exists(dir / (name + ".png"), ec)) {
        auto t = loadPng(dir / (name + ".png"), error);
        return t ? std::make_shared<TextureAsset>(std::move(t)) : nullptr;
    }
    const std::filesystem::path file = dir / (name + ".json");
    std::ifstream in(file);
    if (!in) {
        error = "no texture '" + name + "' (neither " + (dir / (name + ".png")).string() + " nor " +
                file.string() + " exists)";
        return nullptr;
    }
    nlohmann::json j;
    try {
        j = JsonReader::parse(SceneParser::readFile(file), file.string());
    } catch (const SceneError& e) {
        // Reading and parsing report trouble by throwing SceneError; it becomes a message here, as
        // callers look at `error`.
        error = e.what();
        return nullptr;
    }
    render::TextureRecipe recipe;
    std::string why;
    if (!render::MaterialReader::readTexture(j, recipe, why)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    return std::make_shared<TextureAsset>(render::buildTexture(recipe));
}

namespace {

void addLoader() {
    AssetLoaders::instance().add(
        TextureAsset::kAssetType, [](AssetLoadContext& ctx, const std::string& name, std::string& error) {
            // A null result stays null through the cast, so the failure reaches the asset system
            // with `error` filled in.
            return std::static_pointer_cast<Asset>(TextureAsset::load(ctx.contentDir(), name, error));
        });
}

}  // namespace

// Called from engine::registerTypes.
void registerTextureLoader() {
    addLoader();
}

}  // namespace engine
