#include "engine/sdl/TextureCache.h"

#include <SDL.h>

#include <memory>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/sdl/PictureDecoder.h"

namespace engine {

TextureCache::~TextureCache() {
    clear();
}

void TextureCache::clear() {
    for (auto& [file, e] : byFile_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    byFile_.clear();
}

const TextureCache::Entry& TextureCache::picture(const std::string& path) {
    static const Entry none;
    // Resources keeps its own cache and logs a missing picture once.
    auto pic = Resources::picture(path);
    if (!pic) return none;
    auto it = byFile_.find(pic->file);
    if (it != byFile_.end()) return it->second;
    std::unique_ptr<DecodedPicture> d;
    if (decoder_) d = decoder_->take(pic->file);
    if (!d) d = std::make_unique<DecodedPicture>(DecodedPicture::load(pic->file));
    if (d->surface && d->opaque && targetFormat_ && SDL_BYTESPERPIXEL(targetFormat_) == 4 &&
        !SDL_ISPIXELFORMAT_FOURCC(targetFormat_) && d->surface->format->format != targetFormat_)
        if (SDL_Surface* x = SDL_ConvertSurfaceFormat(d->surface.get(), targetFormat_, 0))
            d->surface.reset(x);
    Entry e;
    if (d->surface) e.texture = SDL_CreateTextureFromSurface(renderer_, d->surface.get());
    if (e.texture) {
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        SDL_QueryTexture(e.texture, nullptr, nullptr, &e.width, &e.height);
        e.opaque = d->opaque;
        e.uniform = d->uniform;
        e.texel = d->texel;
    } else {
        Log::write("unreadable picture: " + pic->file + " (" +
                   (d->error.empty() ? SDL_GetError() : d->error) + ")");
    }
    return byFile_.emplace(pic->file, e).first->second;
}

}  // namespace engine
