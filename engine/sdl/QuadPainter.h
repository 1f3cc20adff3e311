#pragma once
#include <SDL.h>

#include <vector>

#include "engine/Math.h"

namespace engine {

// A rectangle in a node's local space (y up).
struct LocalRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// A part of a texture, 0..1 with v down (v0 is the top row).
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// What a quad shows, with what is known of its pixels.
struct QuadTexture {
    SDL_Texture* texture = nullptr;  // null: plain colour
    int width = 0, height = 0;
    bool opaque = false;     // no pixel below full alpha: copied without blending
    bool uniform = false;    // every pixel alike: drawn as a filled rectangle of `texel`
    bool resizable = false;  // a picture of the texture cache, which keeps copies at other sizes
    Color texel;
};

class TextureCache;

// The drawing primitives: a tinted rectangle of a texture (or of plain
// colour) under any affine transform, a radial wipe of one, and batches of
// small quads. Everything is cut to the clip rectangle before SDL sees it:
// SDL's software renderer scales a copy that crosses the edge of its target
// through a temporary surface of the whole destination, which for a shade
// thousands of units wide costs tens of megabytes and milliseconds.
// Upright rectangles are copies (or filled rectangles); rotations inside the
// clip go through SDL_RenderCopyEx (or a copy turned once, for a picture
// lying still at an angle); the rest are clipped triangles.
class QuadPainter {
  public:
    explicit QuadPainter(SDL_Renderer* r) : renderer_(r) {}
    ~QuadPainter();
    QuadPainter(const QuadPainter&) = delete;
    QuadPainter& operator=(const QuadPainter&) = delete;
    // On (the software renderer): pictures are turned by this thread
    // (PictureTurn) rather than by SDL, several times faster.
    void setOwnTurns(bool on) { ownTurns_ = on; }

    // Output pixels outside this rectangle are never touched. An empty one
    // draws nothing, while the copies kept of pictures learn they still show.
    void setClip(const SDL_Rect& clip) { clip_ = clip; }
    // Where the quads drawn next may show in a whole frame (the clip is that
    // or a part of it): how each is drawn follows from this alone, so a part
    // of a frame drawn again shows the same pixels as the whole frame.
    void setFrameClip(const SDL_Rect& frame) { frame_ = frame; }
    // Whether the quad would be a scaled copy of its texture, which cut to a
    // part of itself does not show quite the same pixels there.
    bool scaledCopy(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex) const;
    // Where copies of pictures at the size they show are kept (not owned).
    void setTextures(TextureCache* t) { textures_ = t; }
    const SDL_Rect& clip() const { return clip_; }
    // The pixels of the frame drawn into, when this thread may write them
    // itself (the software renderer's window surface or offscreen frame;
    // null: none). Translucent plain colours are blended there directly, by
    // SDL's own arithmetic at a fraction of its cost: the full-screen shades
    // under popups.
    void setFrameSurface(SDL_Surface* s) { frameSurface_ = s; }

    // `m` maps local units to output pixels.
    void quad(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex, Color c);
    // A soft drop shadow of the quad: two dark copies of it, each moved by
    // `offset` output pixels and at `alpha` times its shade, the nearer first.
    struct ShadowPass {
        Vec2 offset;
        float shade;
    };
    void shadow(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex, float alpha,
                const ShadowPass (&passes)[2]);
    // The part of the rectangle swept clockwise from twelve o'clock by `fill` of a turn.
    void radial(const Affine& m, LocalRect r, UvRect uv, SDL_Texture* tex, Color c, float fill);

    // Quads given by their corners in output pixels, drawn in one call.
    void addQuad(const Vec2 (&corners)[4], Color c);
    void flush(SDL_Texture* tex);

    static SDL_Color toSdl(Color c);

  private:
    // A translucent fill blended into the frame surface; false when it cannot be.
    bool blendFill(const SDL_Rect& r, SDL_Color c);
    // An upright rectangle [x0, x1] x [y0, y1] in output pixels whose left
    // and top edges show texture coordinates (u at x0, v at y0) and right and
    // bottom edges (u at x1, v at y1); either pair may run backwards (a flip).
    void upright(float x0, float x1, float y0, float y1, UvRect uv, const QuadTexture& tex,
                 SDL_Color col);
    void triangles(SDL_Texture* tex);
    // The shadow drawn from the picture's silhouette (TextureCache::silhouetteOf).
    bool silhouette(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex, float alpha,
                    const ShadowPass (&passes)[2]);
    // An upright shadow at full alpha drawn from a copy of both passes made
    // once (TextureCache::shadowOf); false when there is none yet.
    bool shadowCopy(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex,
                    const ShadowPass (&passes)[2]);
    // A picture turned about the top-left corner of `dst` drawn from a copy
    // turned once (TextureCache::turned); false when there is none yet.
    bool turnedCopy(const QuadTexture& tex, const SDL_Rect& src, const SDL_FRect& dst,
                    double degrees, bool flip, SDL_Color col);
    // The same picture turned now into a scratch texture and copied from
    // there: the same pixels as its turned copy shows. False when it cannot
    // be (its pixels unreadable, or too large for the scratch).
    bool turnedNow(const QuadTexture& tex, const SDL_Rect& src, const SDL_FRect& dst,
                   double degrees, bool flip, SDL_Color col);

    SDL_Renderer* renderer_;
    TextureCache* textures_ = nullptr;
    bool ownTurns_ = false;
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    static constexpr int kScratchPixels = 1 << 19;  // 2 MB
    SDL_Rect clip_{0, 0, 1 << 20, 1 << 20};
    SDL_Surface* frameSurface_ = nullptr;
    SDL_Rect frame_{0, 0, 1 << 20, 1 << 20};
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    std::vector<SDL_Vertex> clippedVerts_;
    std::vector<int> clippedIndices_;
};

}  // namespace engine
