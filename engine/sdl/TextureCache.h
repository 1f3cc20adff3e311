#pragma once
#include <SDL.h>

#include <string>
#include <unordered_map>

#include "engine/sdl/QuadPainter.h"

namespace engine {

class PictureDecoder;

// Picture textures by file, loaded once with SDL_image and inspected: a
// picture with no transparent pixel is drawn without blending, one of a
// single colour as a filled rectangle. A file that cannot be decoded is
// logged once and then draws as nothing.
class TextureCache {
  public:
    using Entry = QuadTexture;

    explicit TextureCache(SDL_Renderer* r) : renderer_(r) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Files decoded ahead of need come from here first (not owned).
    void setDecoder(PictureDecoder* d) { decoder_ = d; }
    // The pixel format of the frames drawn into: opaque pictures are kept in it.
    void setTargetFormat(Uint32 f) { targetFormat_ = f; }

    // The texture for a resource path; null texture when missing or unreadable.
    const Entry& picture(const std::string& path);
    void clear();
    size_t size() const { return byFile_.size(); }

  private:
    SDL_Renderer* renderer_;
    PictureDecoder* decoder_ = nullptr;
    Uint32 targetFormat_ = 0;
    std::unordered_map<std::string, Entry> byFile_;
};

}  // namespace engine
