/*
 * Turns level plans into levels by trial: lay out a shape, place its special cards, apply presets,
 * then look for the stock size whose simulated win rate suits the target. generate does this for
 * one candidate shape and calls tune for the stock size. generateRange runs generate on several
 * threads, then picks one candidate per level in a single ordered pass, because that choice
 * depends on the design picked just before. Each generate call seeds its own random numbers from
 * candidate and level, so the order in which threads finish does not matter.
 */
#include "tools/levelgen/Generator.h"

#include <atomic>
#include <cmath>
#include <map>
#include <thread>

#include "game/rules/StockCode.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Difficulty.h"
#include "tools/levelgen/LayoutBuilder.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/SpecialPlacer.h"
#include "tools/levelgen/SpecialSchedule.h"
#include "tools/levelgen/TutorialLevels.h"

namespace levelgen {

namespace {

constexpr uint64_t kGenSeed = 0x5eed1e7e15ULL;
// No level is made harder to win than this on the tuning deals, for the greedy
// and for the plain player, so that the floor of 20% holds on any larger
// sample too.
constexpr double kSafeRate = 0.27;
constexpr double kSafePlainRate = 0.25;
// Nor are its helping draws left to fail this often.
constexpr double kSafeDeadHelp = Difficulty::kMaxDeadHelp - 0.05;

// What tune settled on. `reached` asks for more than a near win rate: both safe rates and a low
// share of dead helping draws must hold too, except on fixed-stock levels, where it is set without
// a test.
struct Tuning {
    int size = 0;
    LevelStats stats;
    bool reached = false;
};

bool safe(const LevelStats& s) {
    return s.winRate() >= kSafeRate && s.plainRate() >= kSafePlainRate;
}

Tuning tune(rules::MapData& map, int level, double target) {
    // Each size costs kTuneDeals deals per player, and the steps below ask for some sizes again,
    // so results are kept. A std::map leaves references valid when entries are added, which
    // `below` relies on while at(lo) is called.
    std::map<int, LevelStats> seen;
    auto at = [&](int size) -> const LevelStats& {
        auto it = seen.find(size);
        if (it != seen.end()) return it->second;
        Generator::resizeStock(map, size);
        return seen[size] =
                   Evaluator::playDeals(CompiledLevel::compile(map, level), Generator::kTuneDeals);
    };
    Tuning t;
    const int cards = static_cast<int>(map.gameCardList.size());
    if (TutorialLevels::fixedStock(level)) {
        t.size = map.drawCardSize;
        t.stats = at(t.size);
        t.reached = true;
        return t;
    }
    const int lo0 = Generator::minStock(cards), hi0 = Generator::maxStock(cards);
    if (at(hi0).winRate() < target) {
        t.size = hi0;
    } else {
        // The smallest size reaching the target (the rate grows with the stock),
        // or the one below it when that comes closer.
        int lo = lo0, hi = hi0;
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (at(mid).winRate() >= target)
                hi = mid;
            else
                lo = mid + 1;
        }
        t.size = lo;
        if (lo > lo0) {
            // With a target of 0.60 and rates of 0.58 at lo - 1 and 0.66 at lo, the misses are
            // 0.02 and 0.06, so the smaller stock is taken if it is safe.
            const LevelStats& below = at(lo - 1);
            if (target - below.winRate() < at(lo).winRate() - target && safe(below))
                t.size = lo - 1;
        }
    }
    // The plain player needs its floor too: a larger stock if it falls short.
    while (t.size < hi0 && !safe(at(t.size))) ++t.size;
    t.stats = at(t.size);
    t.reached = std::fabs(t.stats.winRate() - target) <= Generator::kTolerance && safe(t.stats) &&
                t.stats.deadHelpShare() < kSafeDeadHelp;
    return t;
}

}  // namespace

// The top card has the last index: growing from 16 to 20 cards moves a preset at 15 to 19, and
// entries at other indices stay as they are.
void Generator::resizeStock(rules::MapData& map, int size) {
    const int oldTop = map.drawCardSize - 1;
    for (auto& entry : map.drawCardList) {
        auto preset = rules::StockCode::parse(entry);
        if (preset && preset->index == oldTop) {
            preset->index = size - 1;
            entry = rules::StockCode::format(*preset);
        }
    }
    map.drawCardSize = size;
}

// 40 cards give 18; 10 cards would give 5 and are raised to 8.
int Generator::minStock(int cards) {
    return std::max(8, static_cast<int>(std::lround(0.45 * cards)));
}

// 20 cards give 36; from 28 cards on the cap of 48 holds.
int Generator::maxStock(int cards) {
    return std::min(48, static_cast<int>(std::lround(1.5 * cards)) + 6);
}

GeneratedLevel Generator::generate(const LevelPlan& plan, int candidate) {
    GeneratedLevel out;
    out.level = plan.level;
    const Shape& shape = plan.candidates.at(candidate);
    out.design = shape.name;
    out.variant = shape.variant;
    std::string why;
    const auto cards = LayoutBuilder::build(shape, &why);
    if (!cards) {
        out.error = "layout: " + why;
        return out;
    }
    // Seeded once, outside the loop, so each attempt carries on the random sequence and can place
    // cards differently, while a second run of the same candidate repeats the first.
    Rng rng(
        Rng::at(kGenSeed, 1 + static_cast<uint64_t>(candidate), static_cast<uint64_t>(plan.level)));
    auto specials = plan.specials;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Past a few tries, drop special groups until the target can be met; a
        // lesson level keeps its own group.
        SpecialGroup solo;
        const bool lesson = SpecialSchedule::soloGroup(plan.level, solo) &&
                            SpecialSchedule::info(solo).firstLevel == plan.level;
        // Attempts 0 to 2 use the full list. From attempt 3 on, one group goes from the end each
        // time, so four groups are gone by attempt 6 unless an anchor or a lesson keeps the first.
        if (attempt >= 3 && specials.size() > (plan.anchor || lesson ? 1u : 0u))
            specials.pop_back();
        rules::MapData map;
        map.level = plan.level;
        map.gameCardList = *cards;
        map.drawCardSize = 16;
        if (!SpecialPlacer::place(map.gameCardList, specials, plan.anchor, rng)) continue;
        LayoutBuilder::orderForHelpingDraws(map.gameCardList);
        if (!TutorialLevels::applyPresets(plan.level, map, rng)) continue;
        const Tuning t = tune(map, plan.level, plan.target);
        // tune leaves the map at the last size it played, which need not be the one it chose.
        resizeStock(map, t.size);
        const double miss = std::fabs(t.stats.winRate() - plan.target);
        // Keep the attempt closest to the target.
        if (out.map.gameCardList.empty() || miss < out.miss) {
            out.map = map;
            out.stats = t.stats;
            out.miss = miss;
            out.onTarget = t.reached;
            // The limits come to 0.25 for the greedy and 0.23 for the plain player, below the safe
            // rates in tune, so a level that is off target can still be free of errors and serve
            // as a fallback.
            out.error = t.stats.winRate() < Difficulty::kFloor + 0.05 ||
                                t.stats.plainRate() < Difficulty::kFloor + 0.03
                            ? "win rate too low"
                        : t.stats.deadHelpShare() >= Difficulty::kMaxDeadHelp
                            ? "helping draws leave no play"
                            : "";
        }
        if (t.reached) break;
    }
    // Still empty only when every attempt failed at placing the special cards or at the presets.
    if (out.map.gameCardList.empty()) {
        out.error = "no placement of the special cards fits";
        return out;
    }
    return out;
}

std::vector<GeneratedLevel> Generator::generateAll(const std::vector<LevelPlan>& plans,
                                                   int threads) {
    // On an empty list size() - 1 would wrap round to a huge index.
    return plans.empty() ? std::vector<GeneratedLevel>{}
                         : generateRange(plans, 0, plans.size() - 1, threads);
}

std::vector<GeneratedLevel> Generator::generateRange(const std::vector<LevelPlan>& plans,
                                                     size_t first, size_t last, int threads) {
    // Candidates of each level in order until one is on target, in parallel.
    std::vector<std::vector<std::optional<GeneratedLevel>>> tried(plans.size());
    // Threads take level indices from this counter, so no two work on the same level and each
    // writes only to its own tried[i].
    std::atomic<size_t> next{first};
    auto work = [&]() {
        for (size_t i = next++; i <= last; i = next++) {
            tried[i].resize(plans[i].candidates.size());
            for (size_t c = 0; c < plans[i].candidates.size(); ++c) {
                tried[i][c] = generate(plans[i], static_cast<int>(c));
                // Later candidates stay unset here; the ordered pass makes them if it gets that
                // far.
                if (tried[i][c]->onTarget && tried[i][c]->error.empty()) break;
            }
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works as well, so one fewer is started.
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& th : pool) th.join();
    // Then in level order: never the design of the level before.
    std::vector<GeneratedLevel> out;
    std::string previous;
    for (size_t i = first; i <= last; ++i) {
        const GeneratedLevel* pick = nullptr;
        const GeneratedLevel* best = nullptr;
        for (size_t c = 0; c < plans[i].candidates.size() && !pick; ++c) {
            if (plans[i].candidates[c].name == previous) continue;
            if (!tried[i][c]) tried[i][c] = generate(plans[i], static_cast<int>(c));
            const GeneratedLevel& g = *tried[i][c];
            if (!g.error.empty()) continue;
            if (g.onTarget)
                pick = &g;
            else if (!best || g.miss < best->miss)
                best = &g;
        }
        if (!pick) pick = best;
        if (!pick) {
            // Every candidate repeats the previous design or has an error. Candidate 0 is taken
            // all the same, perhaps with its error set, so that the result keeps one entry per
            // plan.
            if (!tried[i][0]) tried[i][0] = generate(plans[i], 0);
            pick = &*tried[i][0];
        }
        previous = pick->design;
        out.push_back(*pick);
    }
    return out;
}

}  // namespace levelgen
