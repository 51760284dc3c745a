// Material and texture descriptions: the JSON reader, then both description readers on the document.
#include "engine/core/Log.h"
#include "engine/render/MaterialReader.h"
#include "engine/scenes/JsonReader.h"
#include "engine/scenes/SceneError.h"

// Parses the input bytes as JSON and hands the resulting document, whatever its shape, to both the
// material and the texture reader. Only a SceneError from the parsing step is caught, so an
// exception that leaves either reader ends the run as a finding. The texture lookup always reports
// a missing texture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setStderr(false), true);
    (void)quiet;
    nlohmann::json j;
    try {
        j = engine::JsonReader::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                      "fuzz.json");
    } catch (const engine::SceneError&) {
        return 0;
    }
    std::string error;
    engine::render::Material material;
    engine::render::MaterialReader::read(j, material, error, [](const std::string& name, std::string& why) {
        why = "no texture '" + name + "'";
        return engine::render::TexturePtr();
    });
    engine::render::TextureRecipe recipe;
    engine::render::MaterialReader::readTexture(j, recipe, error);
    return 0;
}
