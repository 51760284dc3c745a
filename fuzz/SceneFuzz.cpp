// Scene and template text: parse, check and build into a world that runs no hooks. Any exception other
// than a SceneError, and any sanitizer report, is a finding.
#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneBuilder.h"
#include "engine/scenes/SceneError.h"
#include "engine/scenes/SceneParser.h"
#include "game/Game.h"

namespace {

// Templates named by the input resolve against the shipped content.
const std::filesystem::path kContent = std::filesystem::path(VELKMOTO_SOURCE_DIR) / "content";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready =
        (engine::log::setStderr(false), engine::registerTypes(), game::registerTypes(), true);
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A scene has "objects"; take its own name so that shipped scenes pass the name check.
    bool scene = false;
    std::string name = "Fuzz";
    const auto peek = nlohmann::json::parse(text, nullptr, false);
    if (peek.is_object() && peek.contains("objects")) {
        scene = true;
        if (auto n = peek.find("name"); n != peek.end() && n->is_string()) name = n->get<std::string>();
    }
    try {
        engine::SceneDesc desc = scene ? engine::SceneParser::parseScene(text, "fuzz.json", name)
                                       : engine::SceneParser::parseTemplate(text, "fuzz.json");
        engine::AssetLoadContext assets(kContent);
        engine::SceneBuilder builder(desc, assets);
        builder.prepare();
        engine::World world(false);
        builder.build(world);
    } catch (const engine::SceneError&) {
    }
    return 0;
}
