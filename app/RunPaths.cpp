#include "app/RunPaths.h"

#include "engine/platform/SaveDir.h"
#include "engine/render/ProgramBinaryCache.h"
#include "game/device/takeScreenShot.h"
#include "game/replays/ReplayStore.h"

namespace fs = std::filesystem;

namespace velk {

fs::path RunPaths::replays() const {
    return game::ReplayStore::folder(save);
}

fs::path RunPaths::screenshots() const {
    return game::takeScreenShot::folderIn(save);
}

fs::path RunPaths::findContent(const Options& options, const std::string& argv0) {
    if (options.contentDir) return *options.contentDir;
    std::error_code ec;
    // A bare name was found on PATH (a launcher's "velkmoto"): only the kernel knows where from.
    fs::path exe = argv0.find('/') != std::string::npos ? fs::weakly_canonical(fs::path(argv0), ec)
                                                        : fs::read_symlink("/proc/self/exe", ec);
    const fs::path bin = exe.parent_path();
    for (fs::path dir :
         {bin / "content", bin.parent_path() / "content",
          bin.parent_path() / "share" / "velkmoto" / "content", fs::path(VELKMOTO_SOURCE_DIR) / "content"})
        if (fs::exists(dir / "build.json", ec)) return dir;
    return fs::path(VELKMOTO_SOURCE_DIR) / "content";
}

RunPaths RunPaths::resolve(const Options& options, const std::string& argv0) {
    RunPaths p;
    p.content = findContent(options, argv0);
    p.save = engine::resolveSaveDir(options.saveDir);
    p.cache = engine::render::ProgramBinaryCache::defaultFolder();
    return p;
}

}  // namespace velk
