#pragma once
// The baseline of the drawing benchmarks: every drawn picture of a tree at its
// place through SDL's fastest path for it: a filled rectangle for a picture of
// one colour, a copy without blending for an opaque one at full alpha, an
// upright copy unless turned, each cut to the frame by hand, shadows as the
// game draws them. Labels are left out; so are the cuts of masking scroll views (rows that reach
// past a list's edge are drawn whole).
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Resources.h"
#include "engine/sdl/PictureDecoder.h"

class RawBlits {
  public:
    struct Blit {
        SDL_Texture* tex;  // null: a filled rectangle
        SDL_Rect src, dst;
        double angle;
        SDL_Color color;
        SDL_BlendMode blend;
    };

    explicit RawBlits(SDL_Renderer* r) : r_(r) {}
    ~RawBlits() {
        for (auto& [f, p] : cache_)
            if (p.tex) SDL_DestroyTexture(p.tex);
    }
    RawBlits(const RawBlits&) = delete;
    RawBlits& operator=(const RawBlits&) = delete;

    std::vector<Blit> blits;

    void collect(const engine::Node& n) {
        using namespace engine;
        if (!n.activeSelf()) return;
        if (auto* img = n.get<Image>();
            img && img->visible && !img->picture().empty() && n.size.x > 0 && n.worldAlpha() > 0)
            add(n, *img);
        for (auto& c : n.children()) collect(*c);
    }

    void draw() {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        for (auto& b : blits) {
            if (!b.tex) {
                SDL_SetRenderDrawBlendMode(r_, b.blend);
                SDL_SetRenderDrawColor(r_, b.color.r, b.color.g, b.color.b, b.color.a);
                SDL_RenderFillRect(r_, &b.dst);
                continue;
            }
            SDL_SetTextureBlendMode(b.tex, b.blend);
            SDL_SetTextureColorMod(b.tex, b.color.r, b.color.g, b.color.b);
            SDL_SetTextureAlphaMod(b.tex, b.color.a);
            if (std::fabs(b.angle) < 1e-3)
                SDL_RenderCopy(r_, b.tex, &b.src, &b.dst);
            else
                SDL_RenderCopyEx(r_, b.tex, &b.src, &b.dst, b.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(r_);
    }

  private:
    struct Picture {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool opaque = false, uniform = false;
        engine::Color texel;
    };

    static Uint8 byteOf(float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    }

    void add(const engine::Node& n, const engine::Image& img) {
        using namespace engine;
        auto pic = Resources::picture(img.picture());
        if (!pic) return;
        auto& bp = cache_[pic->file];
        if (!bp.tex) {
            DecodedPicture d = DecodedPicture::load(pic->file);
            bp.tex = SDL_CreateTextureFromSurface(r_, d.surface.get());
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
                static_cast<int>(std::lround(640 - c.y - h / 2)), static_cast<int>(std::lround(w)),
                static_cast<int>(std::lround(h))},
               -m.rotationDegrees(),
               {byteOf(k.r), byteOf(k.g), byteOf(k.b), byteOf(k.a)},
               SDL_BLENDMODE_BLEND};
        if (b.color.a == 255 && (bp.uniform || bp.opaque)) b.blend = SDL_BLENDMODE_NONE;
        // The game's soft shadow: two dark copies, further and fainter.
        if (img.shadow)
            for (auto [dx, dy, alpha] : {std::tuple{3, 5, 0.22f}, std::tuple{6, 9, 0.14f}}) {
                Blit sh = b;
                sh.dst.x += dx;
                sh.dst.y += dy;
                sh.color = {0, 0, 0, byteOf(k.a * alpha)};
                sh.blend = SDL_BLENDMODE_BLEND;
                emit(sh, bp);
            }
        emit(b, bp);
    }

    void emit(Blit b, const Picture& bp) {
        const bool upright = std::fabs(b.angle) < 1e-3;
        SDL_Rect frame{0, 0, 720, 1280}, cut;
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
        blits.push_back(b);
    }

    SDL_Renderer* r_;
    std::map<std::string, Picture> cache_;
};
