#pragma once
#include <SDL.h>

namespace engine {

// A picture turned smoothly by this thread itself: SDL's software renderer
// turns a picture bilinearly at several times the cost (through two
// temporary surfaces and per-channel arithmetic), the most of a frame with
// a card or a pack swinging.
//
// Part `src` of `pixels` (4 bytes a pixel, `pitch` bytes a row; ARGB8888
// with straight alpha when `alpha`, opaque otherwise) is shown w x h,
// flipped top to bottom first with `flip`, and turned by `degrees`
// clockwise (y down) about its top-left corner, which lands at (cx, cy) of
// `out` (ARGB8888, straight alpha, `outPitch` bytes a row). Only the pixels
// of `part` of out are written: the picture where it lies, clear elsewhere.
// Interpolated on premultiplied values, so the clear outside does not
// darken its edges.
void turnPicture(const void* pixels, int pitch, bool alpha, const SDL_Rect& src, int w, int h,
                 double degrees, bool flip, void* out, int outPitch, const SDL_Rect& part, int cx,
                 int cy);

// Where a picture shown w x h and turned by `degrees` about its top-left
// corner lies: a box of w x h pixels holding it, that corner at (cx, cy),
// with a margin for rounding.
struct TurnBox {
    int cx = 0, cy = 0, w = 0, h = 0;
};
TurnBox turnBox(int w, int h, double degrees);

// Turns a picture's texture into such a box (`part` of it alone, or all of
// it): true when its pixels could be read (a streaming texture of 4 bytes a
// pixel, as the software renderer's pictures are).
bool turnTexture(SDL_Texture* picture, const SDL_Rect& src, int w, int h, double degrees, bool flip,
                 void* out, int outPitch, const TurnBox& box, const SDL_Rect* part = nullptr);

}  // namespace engine
