#pragma once
// Assets (templates, clips, materials) and their loaders by asset type name. A scene file's
// {"asset": "name"} is loaded by the loader of the field's asset type.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Shared data loaded from content (templates, clips, materials); referred to by name in scene files.
class Asset {
  public:
    virtual ~Asset() = default;
    std::string assetName;
};

// What one load (a scene, or a template asked for by code) shares: the content folder and the
// assets loaded so far, so that a template used by forty objects is read once. Main thread only.
class AssetLoadContext {
  public:
    explicit AssetLoadContext(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // The asset, loaded through its type's loader on first use; null with `error` set if it fails.
    std::shared_ptr<Asset> load(const std::string& type, const std::string& name, std::string& error);
    template <class T>
    std::shared_ptr<T> load(const std::string& name, std::string& error) {
        auto a = std::dynamic_pointer_cast<T>(load(T::kAssetType, name, error));
        if (!a && error.empty()) error = std::string("'") + name + "' is not a " + T::kAssetType;
        return a;
    }
    void clear() { cache_.clear(); }

    // The assets being loaded right now, outermost first; a loader that nests loads (a template that
    // holds another) checks it to refuse cycles.
    const std::vector<std::pair<std::string, std::string>>& loading() const { return loading_; }

  private:
    std::filesystem::path contentDir_;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<Asset>> cache_;
    std::vector<std::pair<std::string, std::string>> loading_;
};

// Why a name cannot name a content file (empty when it can): too long for the file system, absolute,
// climbing out with "..", or holding control characters. Scene, template and asset names all pass here.
std::string contentNameProblem(const std::string& name);

// How deep assets may load one another (a template holding a template holding ...).
constexpr size_t kMaxAssetNesting = 32;

class AssetLoaders {
  public:
    // Returns the asset with its assetName set, or null and sets `error` to why not (a sentence
    // naming the file it tried).
    using Loader = std::function<std::shared_ptr<Asset>(AssetLoadContext& ctx, const std::string& name,
                                                        std::string& error)>;

    static AssetLoaders& instance();
    void add(const std::string& assetType, Loader loader);
    const Loader* find(const std::string& assetType) const;

  private:
    std::map<std::string, Loader> loaders_;
};

}  // namespace engine
