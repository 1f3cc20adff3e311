// The daily missions: the missions screen opened with the day's three
// missions, built and its first frame drawn (headless, and by SDL's software
// renderer at 720 x 1280), and the mission file loaded and saved. The data
// folder is a fresh one under the system's temporary folder (set TMPDIR to
// measure another disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Templates.h"
#include "engine/sdl/SdlBackend.h"
#include "features/FeatureBehaviours.h"
#include "features/TaskManager.h"
#include "features/TaskPage.h"
#include "platform/PlatformBehaviours.h"
#include "state/DataManager.h"
#include "state/TimeManger.h"

using namespace engine;

namespace {

struct Folder {
    Folder() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "missions-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        Log::setEcho(false);
        DataFolder::set(dir);
    }
    ~Folder() {
        DataFolder::reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

// Today's three missions under way, saved, as the screen finds them.
void todaysMissions() {
    TaskManager::reset();
    TaskManager::AddTaskList(1, false, 0, 25, 12);
    TaskManager::AddTaskList(10, false, 0, 3000, 1700);
    TaskManager::AddTaskList(12, false, 0, 3, 1);
    TaskManager::SaveTaskList();
    TimeInfo& ti = TimeManger::GetTimeInfo();
    ti.taskDay = Clock::dayOfYear();
    ti.completeMissionNum = 5;
    ti.packetLv = 1;
}

Node* missionsScene() {
    Engine::reset();
    Resources::setSearchPath({TRIPEAKS_ASSET_DIR});
    Registry::addEngineTypes();
    registerPlatformBehaviours();
    registerFeatureBehaviours();
    DataManager::GetGameData().curlevel = 40;
    todaysMissions();
    auto r = std::make_unique<Node>("MainScene");
    r->size = {720, 1280};
    return Engine::instance().scenes().adopt(std::move(r), "MainScene");
}

// The screen made and started: its day check, slots and claim check run in
// the first frame.
Node* openMissions(Node* root) {
    return Templates::instantiate(std::string(TaskPage::kTemplate), root);
}

void BM_MissionsOpenHeadless(benchmark::State& state) {
    Folder f;
    Node* root = missionsScene();
    Engine& e = Engine::instance();
    for (auto _ : state) {
        Node* n = openMissions(root);
        e.step(Engine::kStep, false);
        state.PauseTiming();
        n->destroy();
        e.step(Engine::kStep, false);
        state.ResumeTiming();
    }
    Engine::reset();
}
BENCHMARK(BM_MissionsOpenHeadless)->Name("MissionsOpen/headless")->Unit(benchmark::kMicrosecond);

void BM_MissionsOpenSoftware(benchmark::State& state) {
    Folder f;
    Engine::instance().setScreen(720, 1280);
    SdlOptions opt;
    opt.offscreen = true;
    SdlBackend backend(opt);
    if (!backend.init()) {
        state.SkipWithError(backend.error().c_str());
        return;
    }
    Node* root = missionsScene();
    Engine& e = Engine::instance();
    // The pictures decoded once, as the running game has them.
    Node* warm = openMissions(root);
    e.step(Engine::kStep, false);
    backend.renderer().render(e);
    warm->destroy();
    e.step(Engine::kStep, false);
    for (auto _ : state) {
        Node* n = openMissions(root);
        e.step(Engine::kStep, false);
        backend.renderer().render(e);
        state.PauseTiming();
        n->destroy();
        e.step(Engine::kStep, false);
        state.ResumeTiming();
    }
    Engine::reset();
}
BENCHMARK(BM_MissionsOpenSoftware)->Name("MissionsOpen/software")->Unit(benchmark::kMillisecond);

void BM_MissionFileLoad(benchmark::State& state) {
    Folder f;
    todaysMissions();
    for (auto _ : state) benchmark::DoNotOptimize(TaskManager::LoadData());
}
BENCHMARK(BM_MissionFileLoad)->Unit(benchmark::kMicrosecond);

void BM_MissionFileSave(benchmark::State& state) {
    Folder f;
    todaysMissions();
    for (auto _ : state) {
        ++TaskManager::curTaskLists[0].completeNum;
        TaskManager::SaveTaskList();
    }
}
BENCHMARK(BM_MissionFileSave)->Unit(benchmark::kMicrosecond);

// A claim: the list, the timer record and the player record in one commit.
void BM_MissionClaimCommit(benchmark::State& state) {
    Folder f;
    todaysMissions();
    for (auto _ : state) {
        ++TimeManger::GetTimeInfo().completeMissionNum;
        TaskManager::SaveDay(true);
    }
}
BENCHMARK(BM_MissionClaimCommit)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
