/*
 * Loads a template by parsing its file, preparing a builder and building the tree into the
 * template's own store. The loader registered here offers this to the asset system and turns a
 * SceneError into an error text and a null asset.
 */
#include "engine/scenes/Template.h"

#include "engine/core/Asset.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneBuilder.h"
#include "engine/scenes/SceneError.h"
#include "engine/scenes/SceneParser.h"

namespace engine {

// The store owns the built objects, so root_ is valid only while the template lives.
Template::Template() : store_(std::make_unique<World>(false)) {}
// Defined here because destroying the unique_ptr needs the complete World type, which the header
// only declares.
Template::~Template() = default;

std::shared_ptr<Template> Template::load(AssetLoadContext& ctx, const std::string& name) {
    auto path = ctx.contentDir() / "templates" / (name + ".json");
    SceneDesc desc = SceneParser::parseTemplateFile(path);
    SceneBuilder builder(desc, ctx);
    builder.prepare();
    auto t = std::make_shared<Template>();
    t->root_ = builder.build(t->store()).front();
    t->file_ = path.string();
    t->assetName = name;
    return t;
}

namespace {

void addLoader() {
    AssetLoaders::instance().add(Template::kAssetType,
                                 [](AssetLoadContext& ctx, const std::string& name, std::string& error) {
                                     try {
                                         // The cast gives both returns the same type, as the
                                         // lambda's deduced return type requires.
                                         return std::static_pointer_cast<Asset>(Template::load(ctx, name));
                                     } catch (const SceneError& e) {
                                         error = e.what();
                                         return std::shared_ptr<Asset>();
                                     }
                                 });
}

}  // namespace

// Called from engine::registerTypes.
void registerTemplateLoader() {
    addLoader();
}

}  // namespace engine
