#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/sdl/QuadPainter.h"
#include "engine/sdl/TextCache.h"
#include "engine/sdl/TextureCache.h"

namespace engine {

class Image;
class Letterbox;
class Node;
class Particles;
class PictureDecoder;
class Text;

// Draws the scene, then the overlay, depth first in sibling order, at the
// logical screen size letterboxed into the output. Either on a window's
// renderer, or offscreen with SDL's software renderer into a surface the
// size of the logical screen (no display needed).
class SdlRenderer : public Renderer {
  public:
    // Draws with a window's renderer (not owned).
    explicit SdlRenderer(SDL_Renderer* windowRenderer);
    // Draws into memory; null with `error` set when that cannot be had.
    static std::unique_ptr<SdlRenderer> offscreen(int width, int height, std::string& error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void render(Engine& e) override;
    // The logical screen as it stands, drawn now: offscreen the frame itself,
    // in a window the pixels read back from it without the bars.
    bool screenshot(const std::string& file) override;

    SDL_Renderer* sdl() const { return renderer_; }
    // Pictures decoded ahead of need are taken from here (not owned; null: none).
    void setPictureDecoder(PictureDecoder* d);
    // The files of the pictures a frame of this tree would draw.
    static void picturesOf(const Node& root, std::vector<std::string>& files);
    size_t cachedTextures() const { return textures_->size(); }
    size_t cachedTexts() const { return texts_->size(); }

  private:
    SdlRenderer() = default;
    bool makeOffscreen(int width, int height, std::string& error);
    void release();
    void makeCaches();
    Uint32 targetFormat() const;
    void draw(Engine& e, const Letterbox& view);
    void drawNode(const Node& n, const Affine& parent, float parentAlpha);
    void drawImage(const Node& n, const Image& img, const Affine& m, float alpha);
    void drawText(const Node& n, const Text& t, const Affine& m, float alpha);
    void drawParticles(const Node& n, const Particles& p, const Affine& m, float alpha);
    bool saveWindowFrame(const std::string& file);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only: the frame itself
    bool owned_ = false;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<QuadPainter> painter_;
    PictureDecoder* decoder_ = nullptr;
    Affine view_;     // canvas to output pixels
    float unit_ = 1;  // output pixels per canvas unit
};

}  // namespace engine
