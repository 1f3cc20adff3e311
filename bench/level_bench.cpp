// A level in play: one headless frame, and one software-drawn frame at
// 720 x 1280 against a baseline that blits the same textures at the same
// places straight through SDL.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <string>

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
#include "engine/sdl/SdlBackend.h"
#include "game/GameBehaviours.h"
#include "platform/PlatformBehaviours.h"
#include "state/DataManager.h"

using namespace engine;

namespace {

// The app's set-up, on a scratch profile, dealt and past its opening.
void openLevel(int level) {
    Engine::reset();
    Log::setEcho(false);
    static std::string dir;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bench-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    DataFolder::set(dir);
    Resources::setSearchPath({TRIPEAKS_ASSET_DIR});
    Registry::addEngineTypes();
    registerPlatformBehaviours();
    registerGameBehaviours();
    Random::seed(11);
    GameData& gd = DataManager::GetGameData();
    gd.curlevel = level;
    gd.freeUndo = gd.freeAdd5 = gd.freeWild = true;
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
    for (auto _ : state) backend.renderer().render(e);
    Engine::reset();
}
BENCHMARK(BM_LevelFrameSoftware)->Arg(12)->Arg(600)->Unit(benchmark::kMillisecond);

// Every drawn picture of the tree as a plain SDL_RenderCopyEx at its place.
struct Blit {
    SDL_Texture* tex;
    SDL_FRect dst;
    double angle;
};

void collect(const Node& n, SDL_Renderer* r, std::map<std::string, SDL_Texture*>& cache,
             std::vector<Blit>& out) {
    if (!n.activeSelf()) return;
    if (auto* img = n.get<Image>();
        img && img->visible && !img->picture().empty() && n.size.x > 0) {
        auto pic = Resources::picture(img->picture());
        if (pic) {
            auto& tex = cache[pic->file];
            if (!tex) tex = IMG_LoadTexture(r, pic->file.c_str());
            Affine m = n.worldMatrix();
            Vec2 s = m.scale();
            float w = n.size.x * s.x, h = n.size.y * s.y;
            Vec2 c = m.apply({(0.5f - n.pivot.x) * n.size.x, (0.5f - n.pivot.y) * n.size.y});
            out.push_back(
                {tex, {360 + c.x - w / 2, 640 - c.y - h / 2, w, h}, -m.rotationDegrees()});
        }
    }
    for (auto& c : n.children()) collect(*c, r, cache, out);
}

void BM_BaselineRawSdlBlits(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    HeadlessAudio audio;
    Engine::instance().setAudio(&audio);
    openLevel(static_cast<int>(state.range(0)));
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
    std::map<std::string, SDL_Texture*> cache;
    std::vector<Blit> blits;
    collect(*Engine::instance().scene(), r, cache, blits);
    for (auto& [f, t] : cache)
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (auto& b : blits)
            SDL_RenderCopyExF(r, b.tex, nullptr, &b.dst, b.angle, nullptr, SDL_FLIP_NONE);
        SDL_RenderFlush(r);
    }
    state.counters["pictures"] = static_cast<double>(blits.size());
    for (auto& [f, t] : cache)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surf);
    Engine::reset();
    Engine::instance().setAudio(nullptr);
}
BENCHMARK(BM_BaselineRawSdlBlits)->Arg(12)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
