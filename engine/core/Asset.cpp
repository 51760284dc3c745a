/*
 * Loads assets by type and name through registered loaders and caches each success, so a repeated
 * request gets the same object. AssetLoadContext::load tries the cache, then checks the name, the
 * stack of running loads and the loader before calling it. A loader may call load again for nested
 * assets, which is why the stack exists.
 */
#include "engine/core/Asset.h"

#include <algorithm>

namespace engine {

std::string contentNameProblem(const std::string& name) {
    // Well below the file system's 255 bytes, with room for the extension.
    constexpr size_t kMaxName = 200;
    if (name.empty()) return "an empty name";
    if (name.size() > kMaxName) return "a name longer than " + std::to_string(kMaxName) + " bytes";
    if (name.front() == '/') return "an absolute path";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f || c == '\\') return "a name with a control character or a backslash";
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Compares whole path segments: "a/../b" is refused, while "a..b" passes.
        if (name.compare(start, end - start, "..") == 0)
            return "a name that climbs out of the content folder (..)";
        start = end + 1;
    }
    return {};
}

AssetLoaders& AssetLoaders::instance() {
    static AssetLoaders a;
    return a;
}

// A second loader for the same type replaces the first.
void AssetLoaders::add(const std::string& assetType, Loader loader) {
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
    // Failures aren't stored, so a failed asset is tried again on the next request.
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    if (std::string problem = contentNameProblem(name); !problem.empty()) {
        error = "refused " + type + " name: " + problem;
        return nullptr;
    }
    // If A loads B and B asks for A, the stack holds A and B and the request stops here instead of
    // recursing. The type is part of the key, so an equal name of another type is no cycle.
    if (std::find(loading_.begin(), loading_.end(), key) != loading_.end()) {
        error = type + " '" + name + "' contains itself";
        return nullptr;
    }
    if (loading_.size() >= kMaxAssetNesting) {
        error = "assets nest deeper than " + std::to_string(kMaxAssetNesting) + " levels";
        return nullptr;
    }
    const auto* loader = AssetLoaders::instance().find(type);
    if (!loader) {
        error = "no loader for assets of type " + type;
        return nullptr;
    }
    loading_.push_back(key);
    // Pops on every way out, exceptions included. Nested loads have popped their own keys by then,
    // so the last entry is this one.
    struct Pop {
        std::vector<std::pair<std::string, std::string>>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading_};
    std::shared_ptr<Asset> a;
    try {
        a = (*loader)(*this, name, error);
    } catch (const std::exception& e) {
        // A file system refusal (a name too long, a file that vanished) is a load error, not a crash.
        error = e.what();
        a = nullptr;
    }
    if (!a) {
        if (error.empty()) error = "cannot load " + type + " '" + name + "'";
        return nullptr;
    }
    a->assetName = name;
    cache_[key] = a;
    return a;
}

}  // namespace engine
