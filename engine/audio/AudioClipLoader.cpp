// Scene files name their clips ({"asset": "EngineSound"}); this is how a load finds them.
#include "engine/audio/AudioClip.h"
#include "engine/core/Asset.h"

namespace engine {

namespace {

void addLoader() {
    AssetLoaders::instance().add(
        AudioClip::kAssetType, [](AssetLoadContext& ctx, const std::string& name, std::string& error) {
            return std::static_pointer_cast<Asset>(AudioClip::find(name, ctx.contentDir(), &error));
        });
}

}  // namespace

// Called from engine::registerTypes.
void registerAudioClipLoader() {
    addLoader();
}

}  // namespace engine
