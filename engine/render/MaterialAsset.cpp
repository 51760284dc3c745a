/*
 * Loads a material file by name into a MaterialAsset, from name check through JSON parsing to
 * MaterialReader. Two routes share loadWith() and differ in the texture lookup they pass: the
 * registered loader resolves textures through the load context, while MaterialAsset::load() goes
 * straight to TextureAsset. Failures return null and fill the error text.
 */
#include "engine/render/MaterialAsset.h"

#include <fstream>

#include "engine/core/Asset.h"
#include "engine/render/MaterialReader.h"
#include "engine/render/TextureAsset.h"
#include "engine/scenes/JsonReader.h"
#include "engine/scenes/SceneError.h"
#include "engine/scenes/SceneParser.h"

namespace engine {

namespace {

std::shared_ptr<MaterialAsset> loadWith(const std::filesystem::path& contentDir, const std::string& name,
                                        std::string& error,
                                        const render::MaterialReader::TextureLookup& lookup) {
    // The name is checked before it becomes part of a path; an empty answer means there is no
    // objection.
    if (std::string problem = contentNameProblem(name); !problem.empty()) {
        error = "refused material name: " + problem;
        return nullptr;
    }
    const std::filesystem::path file = contentDir / "materials" / (name + ".json");
    // This stream is not read. Opening it gives a missing material its own message before
    // readFile() opens the path itself.
    std::ifstream in(file);
    if (!in) {
        error = "no material '" + name + "' (" + file.string() + " does not exist)";
        return nullptr;
    }
    nlohmann::json j;
    try {
        j = JsonReader::parse(SceneParser::readFile(file), file.string());
    } catch (const SceneError& e) {
        error = e.what();
        return nullptr;
    }
    auto asset = std::make_shared<MaterialAsset>();
    std::string why;
    // The reader reports the key and reason alone, so the file path is put in front here.
    if (!render::MaterialReader::read(j, asset->material(), why, lookup)) {
        error = file.string() + ": " + why;
        return nullptr;
    }
    return asset;
}

void addLoader() {
    AssetLoaders::instance().add(
        MaterialAsset::kAssetType, [](AssetLoadContext& ctx, const std::string& name, std::string& error) {
            // Named textures go through the load's cache, so twenty materials share one texture.
            auto lookup = [&ctx](const std::string& texture, std::string& why) -> render::TexturePtr {
                auto t = ctx.load<TextureAsset>(texture, why);
                return t ? t->texture() : nullptr;
            };
            // The loader's result is a pointer to the base class; a null from loadWith() stays
            // null through the cast.
            return std::static_pointer_cast<Asset>(loadWith(ctx.contentDir(), name, error, lookup));
        });
}

}  // namespace

std::shared_ptr<MaterialAsset> MaterialAsset::load(const std::filesystem::path& contentDir,
                                                   const std::string& name, std::string& error) {
    // Has no load context to go through, so each named texture is requested from TextureAsset
    // directly.
    auto lookup = [&contentDir](const std::string& texture, std::string& why) -> render::TexturePtr {
        auto t = TextureAsset::load(contentDir, texture, why);
        return t ? t->texture() : nullptr;
    };
    return loadWith(contentDir, name, error, lookup);
}

// Called from engine::registerTypes.
void registerMaterialLoader() {
    addLoader();
}

}  // namespace engine
