// A level in play: one headless frame, and one software-drawn frame at
// 720 x 1280 against a baseline that draws the same pictures at the same
// places straight through SDL, each the fastest way SDL can.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/Driver.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/sdl/PictureDecoder.h"
#include "engine/sdl/SdlBackend.h"
#include "game/GameBehaviours.h"
#include "platform/PlatformBehaviours.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using namespace engine;

namespace {

// The app's set-up, on a scratch profile, dealt and past its opening. A new
// player gets a profile of their own, with their first lessons to come.
void openLevel(int level, bool newPlayer = false) {
    Engine::reset();
    Log::setEcho(false);
    static std::string dir;
    auto scratch = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
        return std::string(mkdtemp(tmpl.data()));
    };
    if (dir.empty() || newPlayer) {
        dir = scratch();
        DataManager::reset();
        TimeManger::reset();
        ConstValue::reset();
    }
    DataFolder::set(dir);
    Resources::setSearchPath({TRIPEAKS_ASSET_DIR});
    Registry::addEngineTypes();
    registerPlatformBehaviours();
    registerGameBehaviours();
    Random::seed(11);
    GameData& gd = DataManager::GetGameData();
    gd.curlevel = level;
    if (!newPlayer) gd.freeUndo = gd.freeAdd5 = gd.freeWild = true;
    Engine::instance().scenes().activateNow("GameScene");
    Engine::instance().advance(8);
}

// Keeps cards moving: a draw from the stock every 40 frames.
void playOn(int frame) {
    if (frame % 40 == 0) Driver::instance().handleLine(R"({"cmd":"tapStock"})");
}

void BM_LevelFrameHeadless(benchmark::State& state) {
    HeadlessAudio audio;
    Engine::instance().setAudio(&audio);
    openLevel(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        playOn(frame++);
        Engine::instance().step(Engine::kStep, false);
    }
    Engine::reset();
    Engine::instance().setAudio(nullptr);
}
BENCHMARK(BM_LevelFrameHeadless)->Arg(12)->Arg(600)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameSoftware(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    SdlOptions opt;
    opt.offscreen = true;
    SdlBackend backend(opt);
    if (!backend.init()) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    openLevel(static_cast<int>(state.range(0)));
    Engine& e = Engine::instance();
    // The whole frame each time, as the baseline draws it.
    backend.renderer().setStillLayer(false);
    for (auto _ : state) backend.renderer().render(e);
    Engine::reset();
}
BENCHMARK(BM_LevelFrameSoftware)->Arg(12)->Arg(600)->Unit(benchmark::kMillisecond);

// A new player's first lesson waiting for a tap: only its arrow bobs. One
// frame (the step and its drawing) with the still layer (arg 1) or without.
void BM_TutorialArrowFrame(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    SdlOptions opt;
    opt.offscreen = true;
    SdlBackend backend(opt);
    if (!backend.init()) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    openLevel(1, true);
    Engine& e = Engine::instance();
    backend.renderer().setStillLayer(state.range(0) != 0);
    for (int i = 0; i < 60; ++i) e.step(Engine::kStep);  // settled
    backend.renderer().takeFrameStats();
    for (auto _ : state) e.step(Engine::kStep);
    engine::FrameStats f = backend.renderer().takeFrameStats();
    state.counters["cached"] = f.frames ? static_cast<double>(f.cached) / f.frames : 0;
    Engine::reset();
}
BENCHMARK(BM_TutorialArrowFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// Every drawn picture of the tree at its place through SDL's fastest path
// for it: a filled rectangle for a picture of one colour, a copy without
// blending for an opaque one at full alpha, an upright copy unless turned,
// each cut to the frame by hand, shadows as the game draws them. Labels
// are left out.
struct Blit {
    SDL_Texture* tex;  // null: a filled rectangle
    SDL_Rect src, dst;
    double angle;
    SDL_Color color;
    SDL_BlendMode blend;
};

struct BaselinePicture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool opaque = false, uniform = false;
    Color texel;
};

Uint8 byteOf(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

void collect(const Node& n, SDL_Renderer* r, std::map<std::string, BaselinePicture>& cache,
             std::vector<Blit>& out) {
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
                   SDL_BLENDMODE_BLEND};
            if (b.color.a == 255 && (bp.uniform || bp.opaque)) b.blend = SDL_BLENDMODE_NONE;
            auto emit = [&](Blit b) {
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
    for (auto& c : n.children()) collect(*c, r, cache, out);
}

void BM_BaselineRawSdlBlits(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    HeadlessAudio audio;
    Engine::instance().setAudio(&audio);
    openLevel(static_cast<int>(state.range(0)));
    // The game's offscreen frame format.
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, DecodedPicture::kOpaqueFormat);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    std::map<std::string, BaselinePicture> cache;
    std::vector<Blit> blits;
    collect(*Engine::instance().scene(), r, cache, blits);
    for (auto _ : state) {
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
            if (std::fabs(b.angle) < 1e-3)
                SDL_RenderCopy(r, b.tex, &b.src, &b.dst);
            else
                SDL_RenderCopyEx(r, b.tex, &b.src, &b.dst, b.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(r);
    }
    state.counters["pictures"] = static_cast<double>(blits.size());
    for (auto& [f, p] : cache)
        if (p.tex) SDL_DestroyTexture(p.tex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
    Engine::reset();
    Engine::instance().setAudio(nullptr);
}
BENCHMARK(BM_BaselineRawSdlBlits)->Arg(12)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
