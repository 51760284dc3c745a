#pragma once
// Facts and requests about the running program that game code may use anywhere.
#include <string>

#include "engine/platform/ContentSettings.h"

namespace engine {

class Application {
  public:
    // The frame rate the window run aims at; -1 lets vsync decide.
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Ends the run after the current frame.
    static void quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void clearQuit() { quitRequested_ = false; }

    static bool isHeadless() { return headless_; }
    static void setHeadless(bool h) { headless_ = h; }
    // Scene loads take the same frames however fast the parse thread is: a headless run, and a window run
    // being recorded or replayed, whose frames must match one for one.
    static bool loadsFrameExact() { return headless_ || loadsFrameExact_; }
    static void setLoadsFrameExact(bool on) { loadsFrameExact_ = on; }

    // Settings from content/settings.json.
    static const std::string& productName() { return productName_; }
    static const std::string& identifier() { return identifier_; }
    static void setProduct(std::string name, std::string identifier) {
        productName_ = std::move(name);
        identifier_ = std::move(identifier);
    }
    // The whole of content/settings.json (links, advert settings).
    static const ContentSettings& settings() { return settings_; }
    static void setSettings(ContentSettings s) { settings_ = std::move(s); }
    // Started with --developer: the developer keys work.
    static bool isDeveloper() { return developer_; }
    static void setDeveloper(bool on) { developer_ = on; }

    static const std::string& contentDir() { return contentDir_; }
    static void setContentDir(std::string dir) { contentDir_ = std::move(dir); }
    static const std::string& saveDir() { return saveDir_; }
    static void setSaveDir(std::string dir) { saveDir_ = std::move(dir); }

  private:
    static inline int targetFrameRate_ = -1;
    static inline bool quitRequested_ = false;
    static inline bool headless_ = false;
    static inline bool loadsFrameExact_ = false;
    static inline std::string productName_ = "VelkMoto";
    static inline std::string identifier_ = "com.velkmoto.game";
    static inline std::string contentDir_;
    static inline ContentSettings settings_;
    static inline bool developer_ = false;
    static inline std::string saveDir_;
};

}  // namespace engine
