#pragma once
#include <string>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Picture textures by file, loaded once with SDL_image. A file that cannot be
// decoded is logged once and then draws as nothing.
class TextureCache {
  public:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    explicit TextureCache(SDL_Renderer* r) : renderer_(r) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture for a resource path; null entry when missing or unreadable.
    const Entry& picture(const std::string& path);
    void clear();
    size_t size() const { return byFile_.size(); }

  private:
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> byFile_;
};

}  // namespace engine
