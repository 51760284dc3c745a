/*
 * Loads assets by type and name through loader functions registered per type, with a cache in each
 * load context so that repeated requests share one object.
 */
#include "engine/scenes/AssetLoaders.h"

#include <algorithm>

namespace engine {

AssetLoaders& AssetLoaders::instance() {
    static AssetLoaders a;
    return a;
}

void AssetLoaders::add(const std::string& assetType, Loader loader) {
    // Registering a type again replaces its earlier loader.
    loaders_[assetType] = std::move(loader);
}

const AssetLoaders::Loader* AssetLoaders::find(const std::string& assetType) const {
    auto it = loaders_.find(assetType);
    return it == loaders_.end() ? nullptr : &it->second;
}

std::shared_ptr<Asset> AssetLoadContext::load(const std::string& type, const std::string& name,
                                              std::string& error) {
    error.clear();
    auto key = std::make_pair(type, name);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    // A loader receives this context and may load further assets, so a key still in loading_ means
    // the asset needs itself, directly or through others. Without this test the recursion would
    // not end.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        error = type + " '" + name + "' contains itself";
        return nullptr;
    }
    const auto* loader = AssetLoaders::instance().find(type);
    if (!loader) {
        error = "no loader for assets of type " + type;
        return nullptr;
    }
    loading_.push_back(key);
    // The destructor takes the key off again on every way out, also when the loader throws.
    struct Pop {
        std::vector<std::pair<std::string, std::string>>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    std::shared_ptr<Asset> a = (*loader)(*this, name, error);
    if (!a) {
        if (error.empty()) error = "cannot load " + type + " '" + name + "'";
        return nullptr;
    }
    a->assetName = name;
    // Only successes are cached, so a failed load is tried again on the next request.
    cache_[key] = a;
    return a;
}

}  // namespace engine
