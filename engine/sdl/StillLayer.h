#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace engine {

// One thing a frame draws, as the still layer sees it.
struct LayerItem {
    uint64_t key = 0;         // who draws it, the same from frame to frame
    uint64_t look = 0;        // everything that decides its pixels
    SDL_Rect bounds{};        // the output pixels it may touch, inside the view
    bool cutsExactly = true;  // drawn cut to a part of itself, shows the same pixels there
};

// Draws again only what changed. Where the back buffer keeps its pixels
// between frames (SDL's software renderer), a frame redraws only the places
// where something changed since the last one (where it was and where it is),
// each as a whole frame would draw it, cut to the place. Elsewhere items that
// have looked the same for a few frames are drawn once into a cached layer;
// each frame copies that back and draws only the rest (with whatever is drawn
// over them). A small looping animation over a still screen (a bobbing arrow,
// a pulsing chest, a hint under a popup's shade) so costs a small part of a
// frame, on every screen alike. When much changes, frames are drawn whole.
class StillLayer {
  public:
    // Paints item i of the frame, touching no pixel outside `clip`; an empty
    // clip paints nothing (an item whose place was not drawn again this
    // frame), while its picture copies learn it still shows.
    using Paint = std::function<void(size_t item, const SDL_Rect& clip)>;
    enum class Path { Whole, Rebuilt, Cached };

    // Unchanged this many frames: still. A third of a second, so that an
    // animation that pauses now and then (a pulse, a shake) stays out of the
    // cache instead of making it over at every pause.
    static constexpr int kStillFrames = 20;
    static constexpr int kSettleFrames = 3;  // the still items the same this long: cache them

    // `format`: the pixel format of the renderer's target (the cache is kept
    // in it, so copying it back is a plain copy).
    StillLayer(SDL_Renderer* r, Uint32 format);
    ~StillLayer();
    StillLayer(const StillLayer&) = delete;
    StillLayer& operator=(const StillLayer&) = delete;

    // Draws a frame of `items` (in drawing order) into the renderer's target:
    // `view` inside an output of outW x outH, black around it.
    void draw(const std::vector<LayerItem>& items, const SDL_Rect& view, int outW, int outH,
              const Paint& paint);
    // The target no longer shows the last frame (a new window surface).
    void invalidate() { restoreAll_ = true; }
    // Off: every frame is drawn whole.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }

    Path lastPath() const { return lastPath_; }
    // Items drawn in the last frame (in each place drawn again, with a back
    // buffer that keeps its pixels; over the cached layer otherwise).
    size_t lastMoving() const { return lastMoving_; }
    // Output pixels the last frame drew again (the whole output when it was
    // drawn whole or restored whole from the cached layer).
    long lastRedrawnArea() const { return lastArea_; }

  private:
    struct Track {
        uint64_t look = 0;
        int still = 0;  // frames it has looked like this
        uint64_t seen = 0;
        SDL_Rect bounds{};  // where it was when last seen
    };
    // With kept pixels: only what changed is drawn again.
    void drawChanges(const std::vector<LayerItem>& items, const SDL_Rect& view, const Paint& paint);
    void drawWhole(const std::vector<LayerItem>& items, const SDL_Rect& view, const Paint& paint);
    // Marks what must be drawn each frame; the hash of the rest, or 0 when too much moves.
    uint64_t sortOut(const std::vector<LayerItem>& items, const SDL_Rect& view);
    bool rebuild(const std::vector<LayerItem>& items, const std::vector<char>& moving,
                 const SDL_Rect& view, int outW, int outH, const Paint& paint);
    void copyBack(const SDL_Rect* area);
    void dropCache();

    SDL_Renderer* renderer_;
    Uint32 format_;
    bool enabled_ = true;
    bool retained_ = false;  // the target keeps its pixels from frame to frame
    std::unordered_map<uint64_t, Track> tracks_;
    uint64_t frame_ = 0;
    SDL_Texture* cache_ = nullptr;
    int cacheW_ = 0, cacheH_ = 0;
    uint64_t cached_ = 0;     // the still items the cache holds
    uint64_t lastStill_ = 0;  // the still items of the last frame
    int settled_ = 0;         // frames the still items have stayed the same
    bool restoreAll_ = true;  // the target holds something other than the last frame
    std::vector<SDL_Rect> boxes_;
    std::vector<char> moving_;
    std::vector<SDL_Rect> changed_;  // kept pixels: where something changed
    std::vector<SDL_Rect> dirty_;    // the same, joined into places that do not overlap
    std::vector<char> painted_;
    std::vector<SDL_Rect> movingBounds_;
    Path lastPath_ = Path::Whole;
    size_t lastMoving_ = 0;
    long lastArea_ = 0;
};

}  // namespace engine
