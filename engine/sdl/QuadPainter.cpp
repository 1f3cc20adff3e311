#include "engine/sdl/QuadPainter.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/sdl/PictureTurn.h"
#include "engine/sdl/PolygonClip.h"
#include "engine/sdl/TextureCache.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_Vertex vertex(Vec2 p, SDL_Color c, float u, float v) {
    return SDL_Vertex{{p.x, p.y}, c, {u, v}};
}

// The value a linear map from [p0, p1] onto [t0, t1] gives at p.
float along(float p, float p0, float p1, float t0, float t1) {
    return t0 + (p - p0) / (p1 - p0) * (t1 - t0);
}

// Texels [lo, hi) of `size` for the texture span [a, b] (0..1, either order):
// SDL copies whole texels, so a cut edge lands on the nearest texel edge.
void texelSpan(float a, float b, int size, int& lo, int& hi) {
    const float s = static_cast<float>(size);
    const float from = std::min(a, b) * s, to = std::max(a, b) * s;
    lo = std::clamp(static_cast<int>(std::lround(from)), 0, size);
    hi = std::clamp(static_cast<int>(std::lround(to)), 0, size);
    if (hi <= lo) {
        // Less than a texel shows: the texel under the middle of it.
        lo = std::clamp(static_cast<int>(std::floor((from + to) / 2)), 0, size - 1);
        hi = lo + 1;
    }
}

// A whole picture of the texture cache drawn upright and unflipped (y flips
// to down): what its shadow can be drawn from a copy for.
bool uprightWholePicture(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex) {
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    const bool whole = uv.u0 == 0 && uv.u1 == 1 && uv.v0 == 0 && uv.v1 == 1;
    return tex.texture && !tex.uniform && tex.resizable && whole && w > 0 && h > 0 && m.a > 0 &&
           m.d < 0 && std::fabs(m.b) * w < 1e-3f && std::fabs(m.c) * h < 1e-3f;
}

}  // namespace

SDL_Color QuadPainter::toSdl(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void QuadPainter::quad(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex, Color c) {
    float w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    QuadTexture src = tex;
    if (tex.texture && tex.uniform) {
        // A picture of one colour (the shades' white) is that colour filled.
        c = {c.r * tex.texel.r, c.g * tex.texel.g, c.b * tex.texel.b, c.a * tex.texel.a};
        src = {};
    }
    const SDL_Color col = toSdl(c);
    if (col.a == 0) return;
    // P(s, t): s rightwards and t downwards from the rectangle's top-left corner.
    const float a = m.a, b = m.b, cc = -m.c, d = -m.d;
    const Vec2 origin = m.apply({r.x0, r.y1});
    auto at = [&](float s, float t) {
        return Vec2{a * s + cc * t + origin.x, b * s + d * t + origin.y};
    };
    if (std::fabs(a * d - b * cc) < 1e-9f) return;
    if (std::fabs(b) * w < 1e-3f && std::fabs(cc) * h < 1e-3f) {
        // Upright, possibly flipped: x follows s alone and y follows t alone.
        upright(origin.x, origin.x + a * w, origin.y, origin.y + d * h, uv, src, col);
        return;
    }

    const Vec2 p[4] = {at(0, 0), at(w, 0), at(w, h), at(0, h)};
    verts_.clear();
    indices_.clear();
    verts_.push_back(vertex(p[0], col, uv.u0, uv.v0));
    verts_.push_back(vertex(p[1], col, uv.u1, uv.v0));
    verts_.push_back(vertex(p[2], col, uv.u1, uv.v1));
    verts_.push_back(vertex(p[3], col, uv.u0, uv.v1));
    indices_ = {0, 1, 2, 0, 2, 3};

    const float sx = std::hypot(a, b);
    const float cs = a / sx, sn = b / sx;
    const float shear = cs * cc + sn * d;  // what a rotation and a scale cannot show
    const float sy = -sn * cc + cs * d;    // signed: negative is a vertical flip
    if (!src.texture || std::fabs(shear) * h > 0.25f || !insideRect(verts_.data(), 4, frame_)) {
        triangles(src.texture);
        return;
    }
    // A rotated picture inside the clip: SDL rotates it smoothly.
    verts_.clear();
    indices_.clear();
    const bool flip = sy < 0;
    const Vec2 corner = flip ? p[3] : p[0];
    SDL_FRect dst{corner.x, corner.y, sx * w, std::fabs(sy) * h};
    const double degrees = std::atan2(sn, cs) * 180.0 / kPi;
    auto px = [](float v, int n) {
        return static_cast<int>(std::lround(v * static_cast<float>(n)));
    };
    SDL_Rect srcRect{px(uv.u0, src.width), px(uv.v0, src.height), 0, 0};
    srcRect.w = px(uv.u1, src.width) - srcRect.x;
    srcRect.h = px(uv.v1, src.height) - srcRect.y;
    if (srcRect.w <= 0 || srcRect.h <= 0) return;
    if (src.resizable && textures_ && turnedCopy(src, srcRect, dst, degrees, flip, col)) return;
    if (clip_.w <= 0 || clip_.h <= 0) return;  // nothing of it shows
    if (turnedNow(src, srcRect, dst, degrees, flip, col)) return;
    SDL_RenderSetClipRect(renderer_, &clip_);  // SDL cuts the turned picture to the clip
    SDL_SetTextureBlendMode(src.texture, SDL_BLENDMODE_BLEND);  // the turned corners are clear
    SDL_SetTextureColorMod(src.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(src.texture, col.a);
    SDL_FPoint pivot{0, 0};
    SDL_RenderCopyExF(renderer_, src.texture, &srcRect, &dst, degrees, &pivot,
                      flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

void QuadPainter::shadow(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex,
                         float alpha, const ShadowPass (&passes)[2]) {
    if (silhouette(m, r, uv, tex, alpha, passes)) return;
    if (alpha >= 1 && shadowCopy(m, r, uv, tex, passes)) return;
    for (const ShadowPass& p : passes)
        quad(Affine{1, 0, 0, 1, p.offset.x, p.offset.y} * m, r, uv, tex,
             {0, 0, 0, alpha * p.shade});
}

bool QuadPainter::silhouette(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex,
                             float alpha, const ShadowPass (&passes)[2]) {
    if (!textures_ || !uprightWholePicture(m, r, uv, tex)) return false;
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    // The second copy's offset in texels, as at the picture's own size (the
    // cache keeps pictures at the size they show): a shadow scaling with its
    // picture scales that offset with it, by under two pixels within 40 %
    // of that size (a panel laid out shorter, a popup popping in).
    const float sx = m.a * w / static_cast<float>(tex.width);
    const float sy = -m.d * h / static_cast<float>(tex.height);
    const Vec2 d{passes[1].offset.x - passes[0].offset.x, passes[1].offset.y - passes[0].offset.y};
    int dx = static_cast<int>(std::lround(d.x)), dy = static_cast<int>(std::lround(d.y));
    if (std::fabs(sx - 1) > 0.4f || std::fabs(sy - 1) > 0.4f) {
        // Further under it (a panel squashed into a strip): the offset at the
        // size it shows, for a picture that keeps that size; the two passes
        // while it changes, and for a picture shown much larger than its
        // pixels (the silhouette's would show).
        if (sx > 1.4f || sy > 1.4f) return false;
        const Vec2 origin = m.apply({r.x0, r.y1});
        const int l = static_cast<int>(std::lround(origin.x));
        const int t = static_cast<int>(std::lround(origin.y));
        const int pw = static_cast<int>(std::lround(origin.x + m.a * w)) - l;
        const int ph = static_cast<int>(std::lround(origin.y - m.d * h)) - t;
        if (pw <= 0 || ph <= 0) return false;
        textures_->atSize(tex, pw, ph);  // notes the size it shows at, as the picture's draw does
        if (textures_->resizing(tex, pw, ph)) return false;
        dx = static_cast<int>(std::lround(d.x / sx));
        dy = static_cast<int>(std::lround(d.y / sy));
    }
    const TextureCache::Silhouette* s = textures_->silhouetteOf(
        tex, dx, dy, toSdl({0, 0, 0, passes[0].shade}).a, toSdl({0, 0, 0, passes[1].shade}).a);
    if (!s) return false;
    // The silhouette's rectangle in the picture's units: texels right and down
    // of the picture's top-left corner, which is at (x0, y1) with y up.
    const float ux = w / static_cast<float>(tex.width), uy = h / static_cast<float>(tex.height);
    const LocalRect at{r.x0 - static_cast<float>(s->x) * ux,
                       r.y1 - static_cast<float>(s->entry.height - s->y) * uy,
                       r.x0 + static_cast<float>(s->entry.width - s->x) * ux,
                       r.y1 + static_cast<float>(s->y) * uy};
    const Affine shifted = Affine{1, 0, 0, 1, passes[0].offset.x, passes[0].offset.y} * m;
    // The picture, drawn next at full alpha, hides its shadow where it is
    // opaque: only the shadow around that core is drawn (a popup's panel
    // covers nine tenths of its own shadow).
    SDL_Rect hole{};
    if (alpha >= 1 && clip_.w > 0 && clip_.h > 0) {
        // A texel more inside: filtering at the core's edge blends in the clear ones.
        const float ix = static_cast<float>(s->opaqueInset + 1) * ux;
        const float iy = static_cast<float>(s->opaqueInset + 1) * uy;
        const Vec2 a = m.apply({r.x0 + ix, r.y1 - iy}), b = m.apply({r.x1 - ix, r.y0 + iy});
        // A pixel more inside: the picture's edges are rounded to whole pixels.
        const int l = static_cast<int>(std::ceil(a.x)) + 1,
                  t = static_cast<int>(std::ceil(a.y)) + 1;
        const int rr = static_cast<int>(std::floor(b.x)) - 1;
        const int bb = static_cast<int>(std::floor(b.y)) - 1;
        const SDL_Rect core{l, t, rr - l, bb - t};
        if (core.w <= 0 || core.h <= 0 || !SDL_IntersectRect(&core, &clip_, &hole)) hole = {};
    }
    if (hole.w <= 0 || hole.h <= 0) {
        quad(shifted, at, {}, s->entry, {1, 1, 1, alpha});
        return true;
    }
    const SDL_Rect keep = clip_;
    // Nothing drawn, the copy kept of it at this size learns it still shows.
    clip_ = {0, 0, 0, 0};
    quad(shifted, at, {}, s->entry, {1, 1, 1, alpha});
    const SDL_Rect around[4] = {
        {keep.x, keep.y, keep.w, hole.y - keep.y},                              // above
        {keep.x, hole.y + hole.h, keep.w, keep.y + keep.h - hole.y - hole.h},   // below
        {keep.x, hole.y, hole.x - keep.x, hole.h},                              // left
        {hole.x + hole.w, hole.y, keep.x + keep.w - hole.x - hole.w, hole.h}};  // right
    for (const SDL_Rect& part : around) {
        if (part.w <= 0 || part.h <= 0) continue;
        clip_ = part;
        quad(shifted, at, {}, s->entry, {1, 1, 1, alpha});
    }
    clip_ = keep;
    return true;
}

bool QuadPainter::shadowCopy(const Affine& m, LocalRect r, UvRect uv, const QuadTexture& tex,
                             const ShadowPass (&passes)[2]) {
    if (!textures_ || !uprightWholePicture(m, r, uv, tex)) return false;
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    const Vec2 origin = m.apply({r.x0, r.y1});
    const float right = origin.x + m.a * w, bottom = origin.y - m.d * h;
    // Each pass's edges on whole pixels, as a copy of its own would have them.
    int l[2], t[2], rr[2], bb[2];
    for (int p = 0; p < 2; ++p) {
        const Vec2 o = passes[p].offset;
        l[p] = static_cast<int>(std::lround(origin.x + o.x));
        t[p] = static_cast<int>(std::lround(origin.y + o.y));
        rr[p] = static_cast<int>(std::lround(right + o.x));
        bb[p] = static_cast<int>(std::lround(bottom + o.y));
    }
    const int pw = rr[0] - l[0], ph = bb[0] - t[0];
    if (pw <= 0 || ph <= 0 || rr[1] - l[1] != pw || bb[1] - t[1] != ph) return false;
    const TextureCache::Entry* s = textures_->shadowOf(tex, pw, ph, l[1] - l[0], t[1] - t[0],
                                                       toSdl({0, 0, 0, passes[0].shade}).a,
                                                       toSdl({0, 0, 0, passes[1].shade}).a);
    if (!s) return false;
    const SDL_Rect at{std::min(l[0], l[1]), std::min(t[0], t[1]), s->width, s->height};
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&at, &clip_, &cut)) return true;
    const SDL_Rect from{cut.x - at.x, cut.y - at.y, cut.w, cut.h};
    SDL_RenderSetClipRect(renderer_, &clip_);  // made on another target
    SDL_SetTextureColorMod(s->texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(s->texture, 255);
    SDL_RenderCopy(renderer_, s->texture, &from, &cut);
    return true;
}

bool QuadPainter::turnedCopy(const QuadTexture& tex, const SDL_Rect& src, const SDL_FRect& dst,
                             double degrees, bool flip, SDL_Color col) {
    // Whole pixels as SDL's software renderer takes them.
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const TextureCache::Turned* t = textures_->turned(tex, src, static_cast<int>(dst.w),
                                                      static_cast<int>(dst.h), degrees, flip);
    if (!t) return false;
    // A plain copy, cut to the clip by hand like every other.
    const SDL_Rect whole{x - t->x, y - t->y, t->entry.width, t->entry.height};
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&whole, &clip_, &cut)) return true;
    const SDL_Rect from{cut.x - whole.x, cut.y - whole.y, cut.w, cut.h};
    SDL_RenderSetClipRect(renderer_, &clip_);  // made on another target
    SDL_SetTextureColorMod(t->entry.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(t->entry.texture, col.a);
    SDL_RenderCopy(renderer_, t->entry.texture, &from, &cut);
    return true;
}

bool QuadPainter::turnedNow(const QuadTexture& tex, const SDL_Rect& src, const SDL_FRect& dst,
                            double degrees, bool flip, SDL_Color col) {
    if (!ownTurns_) return false;
    // Whole pixels, as for a turned copy (TextureCache::turned).
    const int x = static_cast<int>(dst.x), y = static_cast<int>(dst.y);
    const int w = static_cast<int>(dst.w), h = static_cast<int>(dst.h);
    if (w <= 0 || h <= 0) return false;
    const TurnBox box = turnBox(w, h, degrees);
    const SDL_Rect whole{x - box.cx, y - box.cy, box.w, box.h};
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&whole, &clip_, &cut)) return true;  // nothing of it shows
    if (box.w * box.h > kScratchPixels) return false;
    if (box.w > scratchW_ || box.h > scratchH_) {
        if (scratch_) SDL_DestroyTexture(scratch_);
        scratchW_ = std::max(box.w, scratchW_);
        scratchH_ = std::max(box.h, scratchH_);
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, scratchW_, scratchH_);
        if (!scratch_) {
            scratchW_ = scratchH_ = 0;
            return false;
        }
        SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Rect area{0, 0, box.w, box.h};
    void* to = nullptr;
    int pitch = 0;
    // Locking it waits for any copy from it still queued.
    if (SDL_LockTexture(scratch_, &area, &to, &pitch) != 0) return false;
    // Only what shows inside the clip (a part of the frame drawn again).
    const SDL_Rect from{cut.x - whole.x, cut.y - whole.y, cut.w, cut.h};
    const bool turned = turnTexture(tex.texture, src, w, h, degrees, flip, to, pitch, box, &from);
    SDL_UnlockTexture(scratch_);
    if (!turned) return false;
    SDL_RenderSetClipRect(renderer_, &clip_);
    SDL_SetTextureColorMod(scratch_, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(scratch_, col.a);
    SDL_RenderCopy(renderer_, scratch_, &from, &cut);
    return true;
}

QuadPainter::~QuadPainter() {
    if (scratch_) SDL_DestroyTexture(scratch_);
}

bool QuadPainter::scaledCopy(const Affine& m, LocalRect r, UvRect uv,
                             const QuadTexture& tex) const {
    const float w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (!tex.texture || tex.uniform || w <= 0 || h <= 0) return false;
    const float a = m.a, b = m.b, cc = -m.c, d = -m.d;
    // Turned ones are copied turned or turned by SDL, cut alike either way.
    if (std::fabs(b) * w >= 1e-3f || std::fabs(cc) * h >= 1e-3f) return false;
    // The edges upright() gives it.
    const Vec2 origin = m.apply({r.x0, r.y1});
    const float x1 = origin.x + a * w, y1 = origin.y + d * h;
    const int l = static_cast<int>(std::lround(std::min(origin.x, x1)));
    const int t = static_cast<int>(std::lround(std::min(origin.y, y1)));
    const int rr = static_cast<int>(std::lround(std::max(origin.x, x1)));
    const int bb = static_cast<int>(std::lround(std::max(origin.y, y1)));
    const bool whole = uv.u0 == 0 && uv.u1 == 1 && uv.v0 == 0 && uv.v1 == 1;
    if (tex.resizable && whole && textures_ && textures_->hasAtSize(tex, rr - l, bb - t))
        return false;
    auto shown = [](int px, int size, float t0, float t1) {
        const float texels = std::fabs(t1 - t0) * static_cast<float>(size);
        return std::fabs(static_cast<float>(px) - texels) <= 1.f;
    };
    return !(shown(rr - l, tex.width, uv.u0, uv.u1) && shown(bb - t, tex.height, uv.v0, uv.v1));
}

void QuadPainter::upright(float x0, float x1, float y0, float y1, UvRect uv,
                          const QuadTexture& shown, SDL_Color col) {
    const bool flipX = x1 < x0, flipY = y1 < y0;
    const float left = std::min(x0, x1), right = std::max(x0, x1);
    const float top = std::min(y0, y1), bottom = std::max(y0, y1);
    // Edges on whole pixels, rounded alike for every quad: two rectangles
    // sharing an edge meet with neither a gap nor an overlap.
    const int l = static_cast<int>(std::lround(left)), t = static_cast<int>(std::lround(top));
    int r = static_cast<int>(std::lround(right)), b = static_cast<int>(std::lround(bottom));
    // A picture held at another size than it shows (a panel laid out smaller
    // than drawn, a card scaled on the board) is copied from a copy of it at
    // that size, once it keeps that size from one frame to the next.
    const bool whole = uv.u0 == 0 && uv.u1 == 1 && uv.v0 == 0 && uv.v1 == 1;
    const QuadTexture* sized = shown.resizable && whole && textures_ && r > l && b > t
                                   ? textures_->atSize(shown, r - l, b - t)
                                   : nullptr;
    if (sized) SDL_RenderSetClipRect(renderer_, &clip_);  // made on another target
    const QuadTexture& tex = sized ? *sized : shown;
    if (tex.texture) {
        // A picture shown at its texture's size is a plain copy for SDL;
        // rounding its edges apart may have made it a pixel off that.
        auto snap = [](int from, int& to, int size, float t0, float t1) {
            if (t0 == 0 && t1 == 1 && std::abs(to - from - size) == 1) to = from + size;
        };
        snap(l, r, tex.width, std::min(uv.u0, uv.u1), std::max(uv.u0, uv.u1));
        snap(t, b, tex.height, std::min(uv.v0, uv.v1), std::max(uv.v0, uv.v1));
    }
    const int cl = std::max(l, clip_.x), cr = std::min(r, clip_.x + clip_.w);
    const int ct = std::max(t, clip_.y), cb = std::min(b, clip_.y + clip_.h);
    if (cr <= cl || cb <= ct) return;
    const SDL_Rect dst{cl, ct, cr - cl, cb - ct};
    const SDL_BlendMode blend =
        col.a == 255 && (!tex.texture || tex.opaque) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (!tex.texture) {
        if (blend == SDL_BLENDMODE_BLEND && blendFill(dst, col)) return;
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
        SDL_RenderFillRect(renderer_, &dst);
        return;
    }
    // Texture coordinates at the left, right, top and bottom edges; where the
    // clip cut an edge, the texture is cut at the same place.
    const float uLeft = flipX ? uv.u1 : uv.u0, uRight = flipX ? uv.u0 : uv.u1;
    const float vTop = flipY ? uv.v1 : uv.v0, vBottom = flipY ? uv.v0 : uv.v1;
    const float fl = static_cast<float>(cl), fr = static_cast<float>(cr);
    const float ft = static_cast<float>(ct), fb = static_cast<float>(cb);
    const float ul = cl > l ? along(fl, left, right, uLeft, uRight) : uLeft;
    const float ur = cr < r ? along(fr, left, right, uLeft, uRight) : uRight;
    const float vt = ct > t ? along(ft, top, bottom, vTop, vBottom) : vTop;
    const float vb = cb < b ? along(fb, top, bottom, vTop, vBottom) : vBottom;
    SDL_Rect src;
    int hi = 0;
    texelSpan(ul, ur, tex.width, src.x, hi);
    src.w = hi - src.x;
    texelSpan(vt, vb, tex.height, src.y, hi);
    src.h = hi - src.y;
    SDL_SetTextureBlendMode(tex.texture, blend);
    SDL_SetTextureColorMod(tex.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex.texture, col.a);
    // A picture growing or shrinking (a popup scaling in) is sampled at the
    // nearest texel while its size changes: SDL's software renderer scales
    // with filtering through a temporary surface at several times the cost,
    // for a difference nobody sees in motion. At rest it is filtered again.
    const bool moving =
        !sized && shown.resizable && textures_ && textures_->resizing(shown, r - l, b - t);
    SDL_ScaleMode mode = SDL_ScaleModeLinear;
    if (moving) {
        SDL_GetTextureScaleMode(tex.texture, &mode);
        SDL_SetTextureScaleMode(tex.texture, SDL_ScaleModeNearest);
    }
    if (!flipX && !flipY) {
        SDL_RenderCopy(renderer_, tex.texture, &src, &dst);
    } else {
        const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        SDL_RenderCopyEx(renderer_, tex.texture, &src, &dst, 0, nullptr,
                         static_cast<SDL_RendererFlip>(flip));
    }
    if (moving) {
        SDL_RenderFlush(renderer_);  // drawn before the mode goes back
        SDL_SetTextureScaleMode(tex.texture, mode);
    }
}

namespace {
// (a * b) / 255 for a, b in 0..255, exactly, without a division.
inline unsigned mul255(unsigned a, unsigned b) {
    const unsigned t = a * b;
    return (t + 1 + (t >> 8)) >> 8;
}
}  // namespace

bool QuadPainter::blendFill(const SDL_Rect& r, SDL_Color c) {
    SDL_Surface* s = frameSurface_;
    if (!s || s->format->format != SDL_PIXELFORMAT_RGB888 || SDL_MUSTLOCK(s) ||
        SDL_GetRenderTarget(renderer_))
        return false;
    const SDL_Rect all{0, 0, s->w, s->h};
    SDL_Rect cut{};
    if (!SDL_IntersectRect(&r, &all, &cut)) return true;
    SDL_RenderFlush(renderer_);  // what is queued lands first
    // SDL's blended fill of an RGB888 surface: the colour premultiplied,
    // each channel dst * (255 - a) / 255 + that, the spare byte cleared.
    const unsigned a = c.a, keep = 255 - a;
    const unsigned pr = mul255(c.r, a), pg = mul255(c.g, a), pb = mul255(c.b, a);
    for (int y = cut.y; y < cut.y + cut.h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch) + cut.x;
        int x = 0;
#if defined(__SSE2__)
        // Four pixels at a time, each channel in 16 bits: the same sums.
        const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1);
        const __m128i k = _mm_set1_epi16(static_cast<short>(keep));
        const __m128i add = _mm_set_epi16(0, static_cast<short>(pr), static_cast<short>(pg),
                                          static_cast<short>(pb), 0, static_cast<short>(pr),
                                          static_cast<short>(pg), static_cast<short>(pb));
        const __m128i rgb = _mm_set1_epi32(0x00FFFFFF);
        auto blend = [&](__m128i v) {
            const __m128i t = _mm_mullo_epi16(v, k);
            const __m128i q =
                _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
            return _mm_add_epi16(q, add);
        };
        for (; x + 4 <= cut.w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
            const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(p, zero)),
                                                 blend(_mm_unpackhi_epi8(p, zero)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(out, rgb));
        }
#endif
        for (; x < cut.w; ++x) {
            const Uint32 p = row[x];
            row[x] = (mul255(keep, (p >> 16) & 255) + pr) << 16 |
                     (mul255(keep, (p >> 8) & 255) + pg) << 8 | (mul255(keep, p & 255) + pb);
        }
    }
    return true;
}

void QuadPainter::radial(const Affine& m, LocalRect r, UvRect uv, SDL_Texture* tex, Color c,
                         float fill) {
    if (fill <= 0 || c.a <= 0) return;
    fill = std::min(fill, 1.f);
    SDL_Color col = toSdl(c);
    // Angles are taken in the rectangle's own square space, so a full turn
    // always reaches all four corners whatever its shape.
    auto point = [&](float nx, float ny) {
        float fx = (nx + 1) * 0.5f, fy = (ny + 1) * 0.5f;
        Vec2 p = m.apply({r.x0 + fx * (r.x1 - r.x0), r.y0 + fy * (r.y1 - r.y0)});
        return vertex(p, col, uv.u0 + fx * (uv.u1 - uv.u0), uv.v0 + (1 - fy) * (uv.v1 - uv.v0));
    };
    auto edge = [&](float angle) {
        float dx = std::sin(angle), dy = std::cos(angle);
        float k = 1.f / std::max(std::fabs(dx), std::fabs(dy));
        return point(dx * k, dy * k);
    };
    float sweep = fill * 2 * kPi;
    verts_.clear();
    indices_.clear();
    verts_.push_back(point(0, 0));
    verts_.push_back(edge(0));
    for (int i = 0; i < 4; ++i) {
        float corner = (0.25f + 0.5f * static_cast<float>(i)) * kPi;
        if (corner >= sweep) break;
        verts_.push_back(edge(corner));
    }
    verts_.push_back(edge(sweep));
    for (int i = 1; i + 1 < static_cast<int>(verts_.size()); ++i)
        indices_.insert(indices_.end(), {0, i, i + 1});
    triangles(tex);
}

void QuadPainter::addQuad(const Vec2 (&p)[4], Color c) {
    SDL_Color col = toSdl(c);
    int base = static_cast<int>(verts_.size());
    verts_.push_back(vertex(p[0], col, 0, 0));
    verts_.push_back(vertex(p[1], col, 1, 0));
    verts_.push_back(vertex(p[2], col, 1, 1));
    verts_.push_back(vertex(p[3], col, 0, 1));
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void QuadPainter::flush(SDL_Texture* tex) {
    triangles(tex);
}

void QuadPainter::triangles(SDL_Texture* tex) {
    if (clip_.w <= 0 || clip_.h <= 0) {  // nothing of them shows
        verts_.clear();
        indices_.clear();
        return;
    }
    if (tex) {
        // Vertex colours do the tinting; a mod left from a copy must not add to it.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    const SDL_Vertex* verts = verts_.data();
    int nVerts = static_cast<int>(verts_.size());
    const int* indices = indices_.data();
    int nIndices = static_cast<int>(indices_.size());
    if (!insideRect(verts, nVerts, frame_)) {
        // Triangles that cross the clip are cut to it, each into a fan.
        clippedVerts_.clear();
        clippedIndices_.clear();
        std::vector<SDL_Vertex> tri(3);
        for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
            for (int k = 0; k < 3; ++k) tri[k] = verts_[static_cast<size_t>(indices_[i + k])];
            std::vector<SDL_Vertex> poly = clipPolygon(tri, frame_);
            const int base = static_cast<int>(clippedVerts_.size());
            for (int k = 1; k + 1 < static_cast<int>(poly.size()); ++k)
                clippedIndices_.insert(clippedIndices_.end(), {base, base + k, base + k + 1});
            clippedVerts_.insert(clippedVerts_.end(), poly.begin(), poly.end());
        }
        verts = clippedVerts_.data();
        nVerts = static_cast<int>(clippedVerts_.size());
        indices = clippedIndices_.data();
        nIndices = static_cast<int>(clippedIndices_.size());
    }
    // Cut to the frame above; SDL cuts to the clip, pixel for pixel as the
    // whole frame draws them.
    SDL_RenderSetClipRect(renderer_, &clip_);
    if (nIndices > 0) SDL_RenderGeometry(renderer_, tex, verts, nVerts, indices, nIndices);
    verts_.clear();
    indices_.clear();
}

}  // namespace engine
