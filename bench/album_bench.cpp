// The sticker album: opening its overview with all 60 stickers owned and one
// of its page screens, each built and its first frame drawn (headless, and by
// SDL's software renderer at 720 x 1280), and the album file loaded and saved.
// The data folder is a fresh one under the system's temporary folder (set
// TMPDIR to measure another disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "engine/sdl/SdlBackend.h"
#include "features/FeatureBehaviours.h"
#include "features/PasterLayer.h"
#include "features/PasterManager.h"
#include "platform/PlatformBehaviours.h"
#include "state/DataManager.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

using namespace engine;

namespace {

// Measures how long two sticker album screens take to open and how long the album file takes to
// load and save. Each benchmark holds a Folder first, which points the process-wide DataFolder at
// a new directory and removes it when the benchmark ends. The opening benchmarks then build a
// scene with albumScene and call the opener given as their template argument. Engine, DataFolder
// and PasterManager::pasters are shared by the whole process, so the benchmarks set them up again
// on each run and reset the engine at the end.
struct Folder {
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "album-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in the string's own buffer, so tmpl holds the real folder
        // name afterwards; dir takes it only when the folder was made.
        if (mkdtemp(tmpl.data())) dir = tmpl;
        Log::setEcho(false);
        DataFolder::set(dir);
    }
    ~Folder() {
        // DataFolder stops pointing at the directory before the directory is deleted.
        DataFolder::reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

PasterGrid fullAlbum() {
    PasterGrid g = PasterGrid::fresh();
    // The counts run 1, 2, 3, 4 and start again: number 0 gets 1, number 3 gets 4 and number 4
    // gets 1. None is zero, so every sticker is owned and many are held more than once.
    for (int n = 0; n < PasterGrid::kStickers; ++n) g.byNumber(n).num = 1 + n % 4;
    return g;
}

// A player deep into a season with every sticker owned, the prize paid, and a
// scene holding the main scene's bottom bar.
Node* albumScene() {
    Engine::reset();
    Resources::setSearchPath({TRIPEAKS_ASSET_DIR});
    Registry::addEngineTypes();
    registerPlatformBehaviours();
    registerFeatureBehaviours();
    GameData& gd = DataManager::GetGameData();
    gd.curlevel = 200;
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.pasterStartDate = Clock::now();
    // The season starts at today's midnight, so it has already begun whatever time the benchmark
    // runs.
    ti.pasterStartDate.hour = ti.pasterStartDate.minute = ti.pasterStartDate.second = 0;
    ti.gradePaster = ti.bigReward = true;
    PasterManager::LoadPasterList();
    // Assigned after LoadPasterList, so the screens find the full album whatever the load left
    // here.
    PasterManager::pasters = fullAlbum();
    auto r = std::make_unique<Node>("MainScene");
    r->size = {720, 1280};
    Node* root = Engine::instance().scenes().adopt(std::move(r), "MainScene");
    Templates::instantiate(nlohmann::json::parse(R"({"name": "bottomBg", "pos": [0, -570],
        "children": [{"name": "normalBtn2", "components": [{"type": "Button"}]},
                     {"name": "dotBg", "children": [{"name": "Text",
                      "components": [{"type": "Text"}]}]}]})"),
                           root);
    return root;
}

Node* openOverview(Node* root) {
    return Templates::instantiate(std::string("Prefabs/pasterPage"), root, 0);
}

Node* openPageScreen(Node* root) {
    Node* n = Templates::instantiate(std::string(PasterLayer::kTemplate), root);
    // Page 5 is shown only if the template was built and carries a PasterLayer; otherwise n goes
    // back as it is.
    if (auto* layer = n ? n->get<PasterLayer>() : nullptr) layer->show(5);
    return n;
}

template <Node* (*Open)(Node*)>
void BM_OpenHeadless(benchmark::State& state) {
    Folder f;
    Node* root = albumScene();
    Engine& e = Engine::instance();
    for (auto _ : state) {
        Node* n = Open(root);
        e.step(Engine::kStep, false);
        // Closing the screen and the step after it are not timed, so a pass counts only the
        // opening and its first step.
        state.PauseTiming();
        n->destroy();
        e.step(Engine::kStep, false);
        state.ResumeTiming();
    }
    Engine::reset();
}

template <Node* (*Open)(Node*)>
void BM_OpenSoftware(benchmark::State& state) {
    // Declared before the backend, so it is destroyed after it and the folder outlives everything
    // that draws.
    Folder f;
    Engine::instance().setScreen(720, 1280);
    SdlOptions opt;
    opt.offscreen = true;
    SdlBackend backend(opt);
    if (!backend.init()) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    Node* root = albumScene();
    Engine& e = Engine::instance();
    // The pictures decoded once, as the running game has them.
    Node* warm = Open(root);
    e.step(Engine::kStep, false);
    backend.renderer().render(e);
    warm->destroy();
    e.step(Engine::kStep, false);
    for (auto _ : state) {
        Node* n = Open(root);
        e.step(Engine::kStep, false);
        backend.renderer().render(e);
        state.PauseTiming();
        n->destroy();
        e.step(Engine::kStep, false);
        state.ResumeTiming();
    }
    Engine::reset();
}

BENCHMARK(BM_OpenHeadless<openOverview>)
    ->Name("AlbumOverviewOpen/headless")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSoftware<openOverview>)
    ->Name("AlbumOverviewOpen/software")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHeadless<openPageScreen>)
    ->Name("AlbumPageScreenOpen/headless")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenSoftware<openPageScreen>)
    ->Name("AlbumPageScreenOpen/software")
    ->Unit(benchmark::kMillisecond);

void BM_AlbumLoad(benchmark::State& state) {
    Folder f;
    // Written once before the loop, so each pass reads a file that exists and holds the full
    // album.
    PasterManager::SaveData(fullAlbum());
    for (auto _ : state)
        benchmark::DoNotOptimize(StorageUtil::Load<PasterGrid>(PasterManager::kFileName));
}
BENCHMARK(BM_AlbumLoad)->Unit(benchmark::kMicrosecond);

void BM_AlbumSave(benchmark::State& state) {
    Folder f;
    PasterGrid g = fullAlbum();
    for (auto _ : state) {
        // Sticker 7 starts at 1 + 7 % 4 = 4 and grows by one a pass (5, 6, 7), so no save writes
        // the same contents as the one before.
        ++g.byNumber(7).num;
        PasterManager::SaveData(g);
    }
}
BENCHMARK(BM_AlbumSave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
