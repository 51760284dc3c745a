#pragma once
// Strings rendered with SDL2_ttf into textures, kept while they are being drawn.
#include <SDL2/SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "engine/platform/Gl.h"

namespace engine::render {

struct TextTexture {
    GLuint texture = 0;
    int width = 0, height = 0;  // pixels; rows go top first
    long lastUsedFrame = 0;
};

enum class TextHAlign { Left, Center, Right };

class TextCache {
  public:
    TextCache(std::string regularFont, std::string boldFont);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // False, naming the missing file, when a font cannot be found or SDL_ttf cannot start.
    bool ready(std::string* error) const;
    // White text with coverage in alpha, to be tinted when drawn. Null for empty text or on failure.
    // wrapWidth 0 breaks lines only at '\n'.
    const TextTexture* get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                           TextHAlign align);
    // Drops strings that were not drawn for a while.
    void endFrame();
    size_t size() const { return entries_.size(); }
    int rendersThisFrame() const { return renders_; }

  private:
    TTF_Font* font(int pixelSize, bool bold);

    std::string regularPath_, boldPath_;
    std::string error_;
    bool ttfStarted_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::unordered_map<std::string, TextTexture> entries_;
    long frame_ = 0;
    int renders_ = 0;
};

}  // namespace engine::render
