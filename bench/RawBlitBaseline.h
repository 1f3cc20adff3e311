#pragma once
// The raw-SDL baseline the frame benchmarks compare the game's drawing with:
// every drawn picture of a tree at its place through SDL's fastest path for
// it, into a surface of the game's offscreen frame format.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/ScrollView.h"
#include "engine/sdl/PictureDecoder.h"

namespace rawblit {

using namespace engine;

// Every drawn picture of the tree at its place through SDL's fastest path
// for it: a filled rectangle for a picture of one colour, a copy without
// blending for an opaque one at full alpha, an upright copy unless turned,
// each cut by hand to the frame or the masking scroll view it lies in,
// shadows as the game draws them. Labels are left out.
struct Blit {
    SDL_Texture* tex;  // null: a filled rectangle
    SDL_Rect src, dst;
    double angle;
    SDL_Color color;
    SDL_BlendMode blend;
    SDL_Rect clip;  // a turned picture: where it may draw
};

struct BaselinePicture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool opaque = false, uniform = false;
    Color texel;
};

inline Uint8 byteOf(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

inline SDL_Rect screenBox(const Node& n) {
    const Affine m = n.worldMatrix();
    const float w = n.size.x, h = n.size.y, x0 = -n.pivot.x * w, y0 = -n.pivot.y * h;
    const Vec2 a = m.apply({x0, y0}), b = m.apply({x0 + w, y0 + h});
    const int left = static_cast<int>(std::lround(360 + std::min(a.x, b.x)));
    const int top = static_cast<int>(std::lround(640 - std::max(a.y, b.y)));
    return {left, top, static_cast<int>(std::lround(std::fabs(b.x - a.x))),
            static_cast<int>(std::lround(std::fabs(b.y - a.y)))};
}

inline void collect(const Node& n, SDL_Renderer* r, std::map<std::string, BaselinePicture>& cache,
                    std::vector<Blit>& out, SDL_Rect frame = {0, 0, 720, 1280}) {
    if (!n.activeSelf()) return;
    if (auto* img = n.get<Image>();
        img && img->visible && !img->picture().empty() && n.size.x > 0 && n.worldAlpha() > 0) {
        auto pic = Resources::picture(img->picture());
        if (pic) {
            auto& bp = cache[pic->file];
            if (!bp.tex) {
                DecodedPicture d = DecodedPicture::load(pic->file);
                bp.tex = SDL_CreateTextureFromSurface(r, d.surface.get());
                bp.w = d.surface->w;
                bp.h = d.surface->h;
                bp.opaque = d.opaque;
                bp.uniform = d.uniform;
                bp.texel = d.texel;
            }
            Affine m = n.worldMatrix();
            Vec2 s = m.scale();
            float w = n.size.x * s.x, h = n.size.y * s.y;
            Vec2 c = m.apply({(0.5f - n.pivot.x) * n.size.x, (0.5f - n.pivot.y) * n.size.y});
            Color k{n.color.r, n.color.g, n.color.b, n.worldAlpha()};
            if (bp.uniform)
                k = {k.r * bp.texel.r, k.g * bp.texel.g, k.b * bp.texel.b, k.a * bp.texel.a};
            Blit b{bp.uniform ? nullptr : bp.tex,
                   {0, 0, bp.w, bp.h},
                   {static_cast<int>(std::lround(360 + c.x - w / 2)),
                    static_cast<int>(std::lround(640 - c.y - h / 2)),
                    static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))},
                   -m.rotationDegrees(),
                   {byteOf(k.r), byteOf(k.g), byteOf(k.b), byteOf(k.a)},
                   SDL_BLENDMODE_BLEND,
                   frame};
            if (b.color.a == 255 && (bp.uniform || bp.opaque)) b.blend = SDL_BLENDMODE_NONE;
            auto emit = [&](Blit b) {
                const bool upright = std::fabs(b.angle) < 1e-3;
                SDL_Rect cut;
                // Off the frame: nothing to draw, though its children may show.
                if (!SDL_IntersectRect(&b.dst, &frame, &cut)) return;
                if (upright && b.tex) {
                    // The same part of the texture as of the destination.
                    auto part = [](int from, int len, int at, int size) {
                        return static_cast<int>(
                            std::lround(static_cast<double>(at - from) * size / std::max(len, 1)));
                    };
                    int x0 = part(b.dst.x, b.dst.w, cut.x, bp.w);
                    int x1 = part(b.dst.x, b.dst.w, cut.x + cut.w, bp.w);
                    int y0 = part(b.dst.y, b.dst.h, cut.y, bp.h);
                    int y1 = part(b.dst.y, b.dst.h, cut.y + cut.h, bp.h);
                    b.src = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
                }
                if (upright) b.dst = cut;
                out.push_back(b);
            };
            // The game's soft shadow: two dark copies, further and fainter.
            if (img->shadow)
                for (auto [dx, dy, alpha] : {std::tuple{3, 5, 0.22f}, std::tuple{6, 9, 0.14f}}) {
                    Blit sh = b;
                    sh.dst.x += dx;
                    sh.dst.y += dy;
                    sh.color = {0, 0, 0, byteOf(k.a * alpha)};
                    sh.blend = SDL_BLENDMODE_BLEND;
                    emit(sh);
                }
            emit(b);
        }
    }
    if (auto* sv = n.get<ScrollView>(); sv && sv->mask && sv->enabled()) {
        const SDL_Rect box = screenBox(n);
        if (!SDL_IntersectRect(&box, &frame, &frame)) return;
    }
    for (auto& c : n.children()) collect(*c, r, cache, out, frame);
}

// One frame of the baseline: the collected blits drawn in order.
inline void draw(SDL_Renderer* r, const std::vector<Blit>& blits) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (auto& b : blits) {
        if (!b.tex) {
            SDL_SetRenderDrawBlendMode(r, b.blend);
            SDL_SetRenderDrawColor(r, b.color.r, b.color.g, b.color.b, b.color.a);
            SDL_RenderFillRect(r, &b.dst);
            continue;
        }
        SDL_SetTextureBlendMode(b.tex, b.blend);
        SDL_SetTextureColorMod(b.tex, b.color.r, b.color.g, b.color.b);
        SDL_SetTextureAlphaMod(b.tex, b.color.a);
        if (std::fabs(b.angle) < 1e-3) {
            SDL_RenderCopy(r, b.tex, &b.src, &b.dst);
        } else {
            SDL_RenderSetClipRect(r, &b.clip);
            SDL_RenderCopyEx(r, b.tex, &b.src, &b.dst, b.angle, nullptr, SDL_FLIP_NONE);
            SDL_RenderSetClipRect(r, nullptr);
        }
    }
    SDL_RenderFlush(r);
}

inline void release(std::map<std::string, BaselinePicture>& cache) {
    for (auto& [f, p] : cache)
        if (p.tex) SDL_DestroyTexture(p.tex);
    cache.clear();
}

// Times the baseline drawing of the scene as it stands.
inline void run(benchmark::State& state) {
    // The game's offscreen frame format.
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, DecodedPicture::kOpaqueFormat);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    std::map<std::string, BaselinePicture> cache;
    std::vector<Blit> blits;
    collect(*Engine::instance().scene(), r, cache, blits);
    for (auto _ : state) draw(r, blits);
    state.counters["pictures"] = static_cast<double>(blits.size());
    release(cache);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
}

}  // namespace rawblit
