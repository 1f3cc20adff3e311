#include "engine/sdl/TextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/Log.h"
#include "engine/Resources.h"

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
    Entry e;
    e.texture = IMG_LoadTexture(renderer_, pic->file.c_str());
    if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
        SDL_QueryTexture(e.texture, nullptr, nullptr, &e.width, &e.height);
    } else {
        Log::write("unreadable picture: " + pic->file + " (" + IMG_GetError() + ")");
    }
    return byFile_.emplace(pic->file, e).first->second;
}

}  // namespace engine
