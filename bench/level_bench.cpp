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

#include "RawBlitBaseline.h"
#include "ScratchDir.h"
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
    if (dir.empty() || newPlayer) {
        dir = scratchDir("level-bench");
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

void BM_BaselineRawSdlBlits(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    HeadlessAudio audio;
    Engine::instance().setAudio(&audio);
    openLevel(static_cast<int>(state.range(0)));
    rawblit::run(state);
    Engine::reset();
    Engine::instance().setAudio(nullptr);
}

BENCHMARK(BM_BaselineRawSdlBlits)->Arg(12)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
