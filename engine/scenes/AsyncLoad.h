#pragma once
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Routine.h"

namespace engine {

// A scene loading in the background: its file is parsed off the main thread, then it replaces the
// active scene at the start of a frame. Read from the main thread; only progress moves under you.
class AsyncLoad {
  public:
    AsyncLoad(std::string sceneName, int buildIndex)
        : sceneName_(std::move(sceneName)), buildIndex_(buildIndex) {}

    const std::string& sceneName() const { return sceneName_; }
    int buildIndex() const { return buildIndex_; }

    // 0 … 0.9 while the file is parsed; 0.9 once parsed (it becomes active at the start of the next
    // frame if allowed); 1 once it is the active scene.
    float progress() const { return progress_.load(std::memory_order_acquire); }
    // The scene became active, or the load failed (and the old scene kept running).
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    // While false, a parsed scene waits at 0.9 instead of replacing the active one.
    bool allowSceneActivation() const { return allowActivation_; }
    void setAllowSceneActivation(bool allow) { allowActivation_ = allow; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    int buildIndex_;
    std::atomic<float> progress_{0};
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    bool allowActivation_ = true;
};

// For a routine: co_await waitFor(load) resumes once the load is done.
inline WaitUntil waitFor(std::shared_ptr<AsyncLoad> load) {
    return WaitUntil{[load] { return !load || load->isDone(); }};
}

}  // namespace engine
