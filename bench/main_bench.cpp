// The main scene: entering it (the scene built, its map of a section made and
// the first frame drawn with the software renderer), a whole frame of the
// map at rest against a baseline that draws the same pictures straight
// through SDL, and the headless frame at rest. Sections of 31 and of 201
// levels (current levels 21 and 700).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "RawBlitBaseline.h"
#include "ScratchDir.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/headless/HeadlessAudio.h"
#include "engine/sdl/SdlBackend.h"
#include "features/FeatureBehaviours.h"
#include "game/GameBehaviours.h"
#include "main/LevelScroll.h"
#include "main/MainBehaviours.h"
#include "main/MainScene.h"
#include "platform/PlatformBehaviours.h"
#include "state/ConstValue.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using namespace engine;

namespace {

// The app's set-up on a scratch profile whose current level is `level`.
void setUp(int level) {
    Engine::reset();
    Log::setEcho(false);
    static std::string dir;
    if (dir.empty()) dir = scratchDir("main-bench");
    DataFolder::set(dir);
    Resources::setSearchPath({TRIPEAKS_ASSET_DIR});
    Registry::addEngineTypes();
    registerPlatformBehaviours();
    registerFeatureBehaviours();
    registerGameBehaviours();
    registerMainBehaviours();
    Random::seed(11);
    DataManager::reset();
    TimeManger::reset();
    ConstValue::reset();
    GameData& gd = DataManager::GetGameData();
    gd.curlevel = level;
    gd.coin = 5000;
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.mapIndex = 0;
    ti.winCount = 3;  // a streak runs: nothing opens on entering
}

void enterAndRest(int level) {
    setUp(level);
    Engine::instance().scenes().activateNow("MainScene");
    Engine::instance().advance(2);
}

// Entering: the scene and its map built, and its first frame drawn.
void BM_MainSceneEnter(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    SdlOptions opt;
    opt.offscreen = true;
    SdlBackend backend(opt);
    if (!backend.init()) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    const int level = static_cast<int>(state.range(0));
    setUp(level);
    Engine& e = Engine::instance();
    // Pictures are decoded once per process: the second entry is what a
    // player returning from a level meets.
    e.scenes().activateNow("MainScene");
    e.step(Engine::kStep);
    for (auto _ : state) {
        e.scenes().activateNow("MainScene");
        e.step(Engine::kStep);
    }
    state.counters["buttons"] = static_cast<double>(ConstValue::main->levelScroll->btnLists.size());
    state.counters["drawn"] = static_cast<double>(ConstValue::main->levelScroll->shownButtons());
    e.scenes().clear();
    Engine::reset();
}
BENCHMARK(BM_MainSceneEnter)->Arg(21)->Arg(700)->Unit(benchmark::kMillisecond);

void BM_MainFrameHeadless(benchmark::State& state) {
    HeadlessAudio audio;
    Engine::instance().setAudio(&audio);
    enterAndRest(static_cast<int>(state.range(0)));
    for (auto _ : state) Engine::instance().step(Engine::kStep, false);
    Engine::reset();
    Engine::instance().setAudio(nullptr);
}
BENCHMARK(BM_MainFrameHeadless)->Arg(21)->Arg(700)->Unit(benchmark::kMicrosecond);

void BM_MainFrameSoftware(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    SdlOptions opt;
    opt.offscreen = true;
    SdlBackend backend(opt);
    if (!backend.init()) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    enterAndRest(static_cast<int>(state.range(0)));
    Engine& e = Engine::instance();
    // The whole frame each time, as the baseline draws it.
    backend.renderer().setStillLayer(false);
    for (auto _ : state) backend.renderer().render(e);
    Engine::reset();
}
BENCHMARK(BM_MainFrameSoftware)->Arg(21)->Arg(700)->Unit(benchmark::kMillisecond);

void BM_MainBaselineRawSdlBlits(benchmark::State& state) {
    Engine::instance().setScreen(720, 1280);
    HeadlessAudio audio;
    Engine::instance().setAudio(&audio);
    enterAndRest(static_cast<int>(state.range(0)));
    rawblit::run(state);
    Engine::reset();
    Engine::instance().setAudio(nullptr);
}
BENCHMARK(BM_MainBaselineRawSdlBlits)->Arg(21)->Arg(700)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
