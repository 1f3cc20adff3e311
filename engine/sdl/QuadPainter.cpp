#include "engine/sdl/QuadPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

Uint8 byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_Vertex vertex(Vec2 p, SDL_Color c, float u, float v) {
    return SDL_Vertex{{p.x, p.y}, c, {u, v}};
}

}  // namespace

SDL_Color QuadPainter::toSdl(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void QuadPainter::quad(const Affine& m, LocalRect r, UvRect uv, SDL_Texture* tex, int texW,
                       int texH, Color c) {
    float w = r.x1 - r.x0, h = r.y1 - r.y0;
    if (w <= 0 || h <= 0 || c.a <= 0) return;
    // P(s, t): s rightwards and t downwards from the rectangle's top-left corner.
    const float a = m.a, b = m.b, cc = -m.c, d = -m.d;
    const Vec2 origin = m.apply({r.x0, r.y1});
    auto at = [&](float s, float t) {
        return Vec2{a * s + cc * t + origin.x, b * s + d * t + origin.y};
    };
    float sx = std::hypot(a, b);
    if (sx * w < 1e-4f || std::fabs(a * d - b * cc) < 1e-9f) return;
    float cs = a / sx, sn = b / sx;
    float shear = cs * cc + sn * d;  // what a rotation and a scale cannot show
    float sy = -sn * cc + cs * d;    // signed: negative is a vertical flip
    SDL_Color col = toSdl(c);

    if (std::fabs(shear) * h > 0.25f) {
        Vec2 p[4] = {at(0, 0), at(w, 0), at(w, h), at(0, h)};
        verts_.clear();
        indices_.clear();
        verts_.push_back(vertex(p[0], col, uv.u0, uv.v0));
        verts_.push_back(vertex(p[1], col, uv.u1, uv.v0));
        verts_.push_back(vertex(p[2], col, uv.u1, uv.v1));
        verts_.push_back(vertex(p[3], col, uv.u0, uv.v1));
        indices_ = {0, 1, 2, 0, 2, 3};
        triangles(tex);
        return;
    }

    bool flip = sy < 0;
    Vec2 corner = flip ? at(0, h) : at(0, 0);
    SDL_FRect dst{corner.x, corner.y, sx * w, std::fabs(sy) * h};
    double degrees = std::atan2(sn, cs) * 180.0 / kPi;
    if (!tex) {
        if (std::fabs(sn) < 1e-6f && cs > 0) {
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        Vec2 p[4] = {at(0, 0), at(w, 0), at(w, h), at(0, h)};
        addQuad(p, c);
        flush(nullptr);
        return;
    }
    auto px = [](float v, int n) {
        return static_cast<int>(std::lround(v * static_cast<float>(n)));
    };
    SDL_Rect src{px(uv.u0, texW), px(uv.v0, texH), 0, 0};
    src.w = px(uv.u1, texW) - src.x;
    src.h = px(uv.v1, texH) - src.y;
    if (src.w <= 0 || src.h <= 0) return;
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    SDL_FPoint pivot{0, 0};
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, degrees, &pivot,
                      flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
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
    if (tex) {
        // Vertex colours do the tinting; a mod left from a copy must not add to it.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, tex, verts_.data(), static_cast<int>(verts_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    verts_.clear();
    indices_.clear();
}

}  // namespace engine
