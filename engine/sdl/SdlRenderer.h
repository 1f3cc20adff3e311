#pragma once
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/sdl/QuadPainter.h"
#include "engine/sdl/StillLayer.h"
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
// size of the logical screen (no display needed). A frame is first listed
// (what each image, label and particle burst draws, and where), then drawn
// through the still layer, which redraws only what moves.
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
    FrameStats takeFrameStats() override;
    // The logical screen as it stands, drawn now: offscreen the frame itself,
    // in a window the pixels read back from it without the bars.
    bool screenshot(const std::string& file) override;

    SDL_Renderer* sdl() const { return renderer_; }
    // Offscreen: the frame drawn into memory (null with a window).
    const SDL_Surface* frame() const { return surface_; }
    // Pictures decoded ahead of need are taken from here (not owned; null: none).
    void setPictureDecoder(PictureDecoder* d);
    // Output pixels a canvas unit at the output's present size: what pictures
    // are resampled for.
    float pictureScale() const;
    // The files of the pictures a frame of this tree would draw.
    // `hiddenToo`: also those of nodes switched off, which may show again.
    static void picturesOf(const Node& root, std::vector<std::string>& files,
                           bool hiddenToo = false);
    size_t cachedTextures() const { return textures_->size(); }
    size_t cachedTexts() const { return texts_->size(); }
    size_t turnedCopies() const { return textures_->turnedMade(); }
    size_t shadowCopies() const { return textures_->shadowsMade(); }
    size_t silhouettes() const { return textures_->silhouettesMade(); }
    size_t sizedCopies() const { return textures_->sizedMade(); }
    // The still layer: on by default; off, every frame is drawn whole (also
    // one that looks like the last).
    void setStillLayer(bool on);
    const StillLayer& stillLayer() const { return *layer_; }
    // Translucent plain colours blended into the frame's pixels directly
    // (QuadPainter::setFrameSurface), on by default with the software
    // renderer; off, through SDL.
    void setDirectFills(bool on) { directFills_ = on; }
    // Pictures lying still at an angle drawn from copies turned once (on by
    // default with the software renderer); off, turned at every draw.
    void setTurnedCopies(bool on);
    // Frames wait for what they show: a frame whose new labels or pictures
    // are still being made on the workers is not drawn (the target keeps the
    // last one) until they are, so a screen opens a frame or two later but
    // whole, and the drawing thread never makes a whole screen's worth in one
    // frame. Off (the default, and offscreen), a frame waits for them.
    void setHoldFrames(bool on) { holding_ = on; }
    // The last render held its frame back: another is due even when nothing moves.
    bool frameHeld() const { return held_ > 0; }
    static constexpr int kMaxHeld = 8;  // frames in a row; then one waits for all
    // The back buffer no longer shows the last frame (the window's surface was remade).
    void invalidate() {
        if (layer_) layer_->invalidate();
        stale_ = true;
    }
    // The last render listed a frame unlike the one the target holds and drew
    // it; false when every item looked as before (a countdown tick that moved
    // nothing on screen), so nothing was drawn and there is nothing to show.
    bool lastFrameChanged() const { return lastChanged_; }

  private:
    SdlRenderer() = default;
    bool makeOffscreen(int width, int height, std::string& error);
    void release();
    void makeCaches();
    Uint32 targetFormat() const;
    // What one image, label or particle burst draws.
    struct DrawItem {
        enum class Kind { Quad, Radial, Particles, Shadow } kind = Kind::Quad;
        Affine m;  // local units to output pixels
        LocalRect rect;
        UvRect uv;
        QuadTexture tex;
        Color color;
        float fill = 1;                   // radial wipes
        size_t firstQuad = 0, quads = 0;  // particles, in particleQuads_
        uint64_t more = 0;                // what else decides its pixels (a label's words)
        SDL_Rect mask{};                  // output pixels it may draw on (a masking scroll view)
    };
    struct ParticleQuad {
        Vec2 corners[4];
        Color color;
    };
    // `reuse`: leave the target as it is when it already holds this frame.
    void draw(Engine& e, const Letterbox& view, bool reuse);
    // Lists the frame: what each image, label and particle burst draws.
    void list(Engine& e);
    // With frames held: takes what the workers made, within this frame's
    // share of time since `cpuStart`; false when the frame is to be held.
    bool takeReady(double cpuStart, std::chrono::steady_clock::time_point wallStart);
    // Everything that decides the pixels of the frame just listed.
    uint64_t frameLook(int outW, int outH) const;
    void listNode(const Node& n, const Affine& parent, float parentAlpha);
    void listImage(const Node& n, const Image& img, const Affine& m, float alpha);
    void listText(const Node& n, const Text& t, const Affine& m, float alpha);
    void listParticles(const Node& n, const Particles& p, const Affine& m, float alpha);
    // Adds an item drawn by `who` (the same each frame) unless it falls outside the view.
    void add(const DrawItem& item, const void* who, int pass);
    void paint(const DrawItem& item, const SDL_Rect& clip);
    bool saveWindowFrame(const std::string& file);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // offscreen only: the frame itself
    bool owned_ = false;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextCache> texts_;
    std::unique_ptr<QuadPainter> painter_;
    std::unique_ptr<StillLayer> layer_;
    bool layered_ = true;
    bool holding_ = false;
    bool directFills_ = true;
    bool software_ = false;  // SDL's software renderer draws the frames
    int held_ = 0;           // frames held back in a row
    bool turnedCopies_ = true;
    PictureDecoder* decoder_ = nullptr;
    Affine view_;                        // canvas to output pixels
    float unit_ = 1;                     // output pixels per canvas unit
    QuadPainter::ShadowPass shadow_[2];  // the drop shadow in output pixels
    int shadowReach_ = 0;                // how far it reaches past its picture, in pixels
    SDL_Rect viewRect_{};
    SDL_Rect mask_{};  // while listing: where the current subtree may draw
    std::vector<DrawItem> items_;
    std::vector<LayerItem> layerItems_;
    std::vector<ParticleQuad> particleQuads_;
    std::vector<float> frameMs_;     // since the last takeFrameStats
    std::vector<float> frameCpuMs_;  // the same frames, this thread's processor time
    int cachedFrames_ = 0;
    uint64_t drawnLook_ = 0;  // frameLook of what the target holds
    bool stale_ = true;       // the target holds no frame we know
    bool lastChanged_ = true;
    uint64_t sceneShown_ = 0;  // SceneManager::generation() of the last frame's scene
    int framesToLetGo_ = 0;    // until large pictures no node holds are let go
};

}  // namespace engine
