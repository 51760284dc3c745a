#pragma once
#include <string>

namespace game {

// How game code asks for a scene change. The app registers an implementation backed by the engine's
// scene manager as a world service (world.setService<game::SceneLoader>(...)); tests register a recorder.
class SceneLoader {
  public:
    virtual ~SceneLoader() = default;
    // Loads in the background; the scene replaces the current one when it is ready.
    virtual void loadSceneInBackground(const std::string& sceneName) = 0;
    // The same, by position in the build's scene list.
    virtual void loadSceneInBackground(int buildIndex) = 0;
};

}  // namespace game
