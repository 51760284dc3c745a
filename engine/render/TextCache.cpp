/*
 * Turns strings into GL textures through SDL_ttf and keeps them while they are still asked for. A
 * request goes to the cached entry when text, size, weight, wrap and alignment match; otherwise
 * the font is opened or reused, the text rasterised and the pixels uploaded. Entries carry the
 * frame of their last request, and endFrame, due once after a frame's requests, advances that
 * clock and evicts old ones. A current GL context is needed for rendering, eviction and
 * destruction.
 */
#include "engine/render/TextCache.h"

#include <SDL2/SDL.h>

#include <filesystem>

namespace engine::render {

namespace {

constexpr long kKeepFrames = 180;  // three seconds at 60 fps: a score counter leaves no trail of textures

// The text goes last, after the '|', so nothing inside it can be mistaken for another field: size
// 24, regular, wrap 0, left and "Go" give "24r0/0|Go".
std::string key(const std::string& text, int size, bool bold, int wrap, TextHAlign align) {
    return std::to_string(size) + (bold ? "b" : "r") + std::to_string(wrap) + "/" +
           std::to_string(static_cast<int>(align)) + "|" + text;
}

}  // namespace

TextCache::TextCache(std::string regularFont, std::string boldFont)
    : regularPath_(std::move(regularFont)), boldPath_(std::move(boldFont)) {
    // An early return leaves ttfStarted_ false, which makes get() answer null and keeps the
    // destructor from calling TTF_Quit.
    for (const std::string* p : {&regularPath_, &boldPath_}) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*p, ec)) {
            error_ = "font file not found: " + *p + " (the fonts-dejavu-core package provides it)";
            return;
        }
    }
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_) glDeleteTextures(1, &e.texture);
    // Fonts must be closed before TTF_Quit, which tears down the library they belong to.
    for (auto& [k, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

bool TextCache::ready(std::string* error) const {
    if (error_.empty()) return true;
    if (error) *error = error_;
    return false;
}

TTF_Font* TextCache::font(int pixelSize, bool bold) {
    auto k = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(k);
    if (it != fonts_.end()) return it->second;
    const std::string& path = bold ? boldPath_ : regularPath_;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f) error_ = "could not open font " + path + ": " + TTF_GetError();
    // A failed open is stored as null too, so the file is not tried again for each string, and
    // error_ makes ready() report false from then on.
    fonts_[k] = f;
    return f;
}

const TextTexture* TextCache::get(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                  TextHAlign align) {
    if (!ttfStarted_ || text.empty() || pixelSize <= 0) return nullptr;
    std::string k = key(text, pixelSize, bold, wrapWidth, align);
    auto it = entries_.find(k);
    if (it != entries_.end()) {
        it->second.lastUsedFrame = frame_;
        return &it->second;
    }
    TTF_Font* f = font(pixelSize, bold);
    if (!f) return nullptr;
    // The alignment is state of the font, which strings of other alignments share, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(f, align == TextHAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == TextHAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                             : TTF_WRAPPED_ALIGN_RIGHT);
    SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                           static_cast<Uint32>(wrapWidth));
    if (!rendered) return nullptr;
    // On a little-endian machine ABGR8888 lies in memory as R, G, B, A, the byte order
    // glTexImage2D is told to read below.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(rendered);
    if (!rgba) return nullptr;
    TextTexture t;
    t.width = rgba->w;
    t.height = rgba->h;
    t.lastUsedFrame = frame_;
    glGenTextures(1, &t.texture);
    glActiveTexture(GL_TEXTURE0 + kUploadTextureUnit);
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, so GL gets the real row length in pixels; it goes back to 0
    // afterwards, or later uploads would read with this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only level 0 is uploaded, and GL's default minifying filter expects mipmaps, so without this
    // the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    SDL_FreeSurface(rgba);
    ++renders_;
    // Growth of an unordered_map does not move its elements, so the pointer holds until endFrame()
    // evicts the entry.
    return &entries_.emplace(std::move(k), t).first->second;
}

void TextCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A string last used in frame 10 goes at the end of frame 191, when the difference is
        // first 181.
        if (frame_ - it->second.lastUsedFrame > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
    renders_ = 0;
}

}  // namespace engine::render
