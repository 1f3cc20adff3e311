// Speed of the level solver: greedy playouts of the classic 28-card pyramid.
#include <benchmark/benchmark.h>

#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/Evaluator.h"
#include "tools/levelgen/GreedyPlayer.h"
#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/SearchPlayer.h"
#include "tools/levelgen/ShapeLibrary.h"
#include "tools/levelgen/Sim.h"

namespace {

// The fixed seed gives every run the same layout, so times from two runs can be compared; the
// caller's stock size goes into the map before it is compiled.
levelgen::CompiledLevel pyramid(int stock) {
    levelgen::Rng rng(7);
    const auto shape =
        levelgen::ShapeLibrary::variant(*levelgen::ShapeLibrary::find("pyramid-7"), rng);
    rules::MapData map;
    map.gameCardList = *levelgen::LayoutBuilder::build(*shape);
    map.drawCardSize = stock;
    return levelgen::CompiledLevel::compile(map, 100);
}

// Making the deal and the Sim is inside the timed loop, so the figure covers set-up as well as
// play. As k starts at 0 and grows by one, each iteration plays the next deal of the same
// sequence.
void BM_GreedyPlayout(benchmark::State& state) {
    const auto level = pyramid(22);
    uint64_t k = 0;
    int wins = 0;
    for (auto _ : state) {
        const auto deal =
            levelgen::Deal::make(level, levelgen::Evaluator::dealSeed(100, static_cast<int>(k++)));
        levelgen::Sim sim(level, deal);
        wins += levelgen::GreedyPlayer::playOut(sim).won;
    }
    // Using the sum keeps the compiler from dropping the playouts.
    benchmark::DoNotOptimize(wins);
    state.SetItemsProcessed(state.iterations());
    state.counters["cards"] = level.cardCount;
}
BENCHMARK(BM_GreedyPlayout);

void BM_SearchDeal(benchmark::State& state) {
    const auto level = pyramid(18);
    // Built once outside the loop, so its construction isn't timed and one player serves all the
    // deals.
    levelgen::SearchPlayer player(static_cast<int>(state.range(0)));
    uint64_t k = 0;
    for (auto _ : state) {
        const auto deal =
            levelgen::Deal::make(level, levelgen::Evaluator::dealSeed(100, static_cast<int>(k++)));
        levelgen::Sim sim(level, deal);
        // solve gets the Sim after opening() has run on it.
        sim.opening();
        benchmark::DoNotOptimize(player.solve(sim, false));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SearchDeal)->Arg(4000);

}  // namespace

BENCHMARK_MAIN();
