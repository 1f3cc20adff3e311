#include "engine/sdl/PictureTurn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace engine {
namespace {

// x * a / 255, rounded, on the two 8-bit lanes of 0x00FF00FF.
inline uint32_t scaleLanes(uint32_t lanes, uint32_t a) {
    uint32_t v = lanes * a + 0x00800080u;
    return ((v + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

inline uint32_t premultiplied(uint32_t p, bool alpha) {
    if (!alpha) return p | 0xFF000000u;
    const uint32_t a = p >> 24;
    if (a == 255) return p;
    return (a << 24) | scaleLanes(p & 0x00FF00FFu, a) | (scaleLanes((p >> 8) & 0xFFu, a) << 8);
}

// a + (b - a) * f / 256 on all four channels, f in 0..256.
inline uint32_t mix(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const uint32_t ag = (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

// 255 * 65536 / a, rounded: straight channels back from premultiplied ones.
const std::array<uint32_t, 256>& reciprocals() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
        return t;
    }();
    return table;
}

inline uint32_t straight(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    const uint32_t k = reciprocals()[a];
    auto channel = [k](uint32_t c) {
        const uint32_t v = (c * k + 0x8000u) >> 16;
        return v > 255 ? 255u : v;
    };
    return (a << 24) | (channel((p >> 16) & 0xFFu) << 16) | (channel((p >> 8) & 0xFFu) << 8) |
           channel(p & 0xFFu);
}

}  // namespace

void turnPicture(const void* pixels, int pitch, bool alpha, const SDL_Rect& src, int w, int h,
                 double degrees, bool flip, void* out, int outPitch, const SDL_Rect& part, int cx,
                 int cy) {
    auto* base = static_cast<uint8_t*>(out);
    if (w <= 0 || h <= 0 || src.w <= 0 || src.h <= 0) {
        for (int y = part.y; y < part.y + part.h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + y * outPitch);
            for (int x = part.x; x < part.x + part.w; ++x) row[x] = 0;
        }
        return;
    }
    const auto* from = static_cast<const uint8_t*>(pixels);
    auto texel = [&](int x, int y) -> uint32_t {
        // Clear outside the part shown: its edges blend out over half a texel.
        if (x < 0 || y < 0 || x >= src.w || y >= src.h) return 0;
        const auto* row = reinterpret_cast<const uint32_t*>(from + (src.y + y) * pitch);
        return premultiplied(row[src.x + x], alpha);
    };
    constexpr double kPi = 3.14159265358979323846;
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    // Texels per destination pixel across and down the turned rectangle.
    const double kx = static_cast<double>(src.w) / w, ky = static_cast<double>(src.h) / h;
    const double fy = flip ? -1 : 1;
    // A pixel's centre p about the corner goes back through the turn to
    // (p.x c + p.y s, -p.x s + p.y c) in the rectangle, then to texels
    // (sampled about texel centres, hence the half).
    constexpr double kOne = 65536;
    const double dudx = c * kx * kOne, dvdx = -s * ky * fy * kOne;
    for (int y = part.y; y < part.y + part.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + y * outPitch);
        const double px = part.x + 0.5 - cx, py = y + 0.5 - cy;
        const double u0 = (px * c + py * s) * kx - 0.5;
        const double t0 = (-px * s + py * c) * ky;
        const double v0 = (flip ? src.h - t0 : t0) - 0.5;
        // 16.16 from here, the row stepped by whole pixels.
        int64_t u = std::llround(u0 * kOne), v = std::llround(v0 * kOne);
        const int64_t du = std::llround(dudx), dv = std::llround(dvdx);
        for (int x = part.x; x < part.x + part.w; ++x, u += du, v += dv) {
            // Floor, also below zero.
            const int ix = static_cast<int>(u >> 16), iy = static_cast<int>(v >> 16);
            if (ix < -1 || iy < -1 || ix >= src.w || iy >= src.h) {
                row[x] = 0;
                continue;
            }
            const uint32_t fx = static_cast<uint32_t>((u >> 8) & 0xFF);
            const uint32_t fv = static_cast<uint32_t>((v >> 8) & 0xFF);
            uint32_t p00, p10, p01, p11;
            if (ix >= 0 && iy >= 0 && ix + 1 < src.w && iy + 1 < src.h) {
                // Inside: the four texels straight from their rows.
                const auto* r0 =
                    reinterpret_cast<const uint32_t*>(from + (src.y + iy) * pitch) + src.x + ix;
                const auto* r1 =
                    reinterpret_cast<const uint32_t*>(from + (src.y + iy + 1) * pitch) + src.x + ix;
                p00 = premultiplied(r0[0], alpha), p10 = premultiplied(r0[1], alpha);
                p01 = premultiplied(r1[0], alpha), p11 = premultiplied(r1[1], alpha);
            } else {
                p00 = texel(ix, iy), p10 = texel(ix + 1, iy);
                p01 = texel(ix, iy + 1), p11 = texel(ix + 1, iy + 1);
            }
            row[x] = straight(mix(mix(p00, p10, fx), mix(p01, p11, fx), fv));
        }
    }
}

TurnBox turnBox(int w, int h, double degrees) {
    // Where the other corners go about the top-left one (y down: clockwise).
    constexpr double kPi = 3.14159265358979323846;
    const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (auto [px, py] : {std::pair{w, 0}, std::pair{w, h}, std::pair{0, h}}) {
        const double x = px * c - py * s, y = px * s + py * c;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    // A margin for the rounding of the turned box. The corner sits at
    // positive coordinates, where truncation to whole pixels moves with it.
    constexpr int kMargin = 3;
    TurnBox b;
    b.cx = static_cast<int>(std::ceil(-x0)) + kMargin;
    b.cy = static_cast<int>(std::ceil(-y0)) + kMargin;
    b.w = b.cx + static_cast<int>(std::ceil(x1)) + kMargin;
    b.h = b.cy + static_cast<int>(std::ceil(y1)) + kMargin;
    return b;
}

bool turnTexture(SDL_Texture* picture, const SDL_Rect& src, int w, int h, double degrees, bool flip,
                 void* out, int outPitch, const TurnBox& box, const SDL_Rect* part) {
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (!picture || SDL_QueryTexture(picture, &format, nullptr, &tw, &th) != 0) return false;
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(format);
    if (SDL_BYTESPERPIXEL(format) != 4 || (alpha && format != SDL_PIXELFORMAT_ARGB8888))
        return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > tw || src.y + src.h > th) return false;
    void* pixels = nullptr;
    int pitch = 0;
    // The software renderer's streaming textures lock onto their own pixels.
    if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) != 0) return false;
    const SDL_Rect whole{0, 0, box.w, box.h};
    turnPicture(pixels, pitch, alpha, src, w, h, degrees, flip, out, outPitch, part ? *part : whole,
                box.cx, box.cy);
    SDL_UnlockTexture(picture);
    return true;
}

}  // namespace engine
