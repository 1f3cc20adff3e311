// What a save costs: one record, and a commit of two records through the
// journal, each written whole and synced. The data folder is a fresh one under
// the system's temporary folder (set TMPDIR to measure another disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/Files.h"
#include "engine/Log.h"
#include "state/StorageUtil.h"
#include "state/TimeManger.h"

namespace {

struct Folder {
    Folder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "save-bench-XXXXXX").string();
        if (mkdtemp(tmpl.data())) dir = tmpl;
        engine::Log::setEcho(false);
        engine::DataFolder::set(dir);
    }
    ~Folder() {
        engine::DataFolder::reset();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

void BM_SaveOneRecord(benchmark::State& state) {
    Folder f;
    GameData g;
    for (auto _ : state) {
        ++g.coin;
        StorageUtil::SaveData(g);
    }
}
BENCHMARK(BM_SaveOneRecord)->Unit(benchmark::kMicrosecond);

void BM_CommitTwoRecords(benchmark::State& state) {
    Folder f;
    GameData g;
    TimeInfo t;
    for (auto _ : state) {
        ++g.coin;
        ++t.winCount;
        StorageUtil::Batch().add(StorageUtil::kFileName, g).add(TimeManger::kFileName, t).commit();
    }
}
BENCHMARK(BM_CommitTwoRecords)->Unit(benchmark::kMicrosecond);

// The same two records saved one after the other, as before the journal.
void BM_SaveTwoRecordsApart(benchmark::State& state) {
    Folder f;
    GameData g;
    TimeInfo t;
    for (auto _ : state) {
        ++g.coin;
        ++t.winCount;
        StorageUtil::Save(StorageUtil::kFileName, g);
        StorageUtil::Save(TimeManger::kFileName, t);
    }
}
BENCHMARK(BM_SaveTwoRecordsApart)->Unit(benchmark::kMicrosecond);

void BM_LoadOneRecord(benchmark::State& state) {
    Folder f;
    StorageUtil::SaveData(GameData{});
    StorageUtil::SaveData(GameData{});
    for (auto _ : state) benchmark::DoNotOptimize(StorageUtil::Load<GameData>("game_data.fun"));
}
BENCHMARK(BM_LoadOneRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
