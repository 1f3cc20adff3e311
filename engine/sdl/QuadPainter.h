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

// The drawing primitives: a tinted rectangle of a texture (or of plain
// colour) under any affine transform, a radial wipe of one, and batches of
// small quads. Rotations and flips go through SDL_RenderCopyExF, which is exact
// and cheap; only sheared transforms and wipes need triangles.
class QuadPainter {
  public:
    explicit QuadPainter(SDL_Renderer* r) : renderer_(r) {}

    // `m` maps local units to output pixels; `tex` may be null (plain colour).
    void quad(const Affine& m, LocalRect r, UvRect uv, SDL_Texture* tex, int texW, int texH,
              Color c);
    // The part of the rectangle swept clockwise from twelve o'clock by `fill` of a turn.
    void radial(const Affine& m, LocalRect r, UvRect uv, SDL_Texture* tex, Color c, float fill);

    // Quads given by their corners in output pixels, drawn in one call.
    void addQuad(const Vec2 (&corners)[4], Color c);
    void flush(SDL_Texture* tex);

    static SDL_Color toSdl(Color c);

  private:
    void triangles(SDL_Texture* tex);
    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
};

}  // namespace engine
