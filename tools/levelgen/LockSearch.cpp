/*
 * Looks for a dead end by depth-first search over the ice cards, the hammers and whatever lies on
 * them. The run step marks those cards in a 64-bit mask, opens the level with ranks ignored, and
 * hands the position to a recursive search. That search plays one marked card at a time on a copy
 * of the position, remembers positions by key, and stops everywhere as soon as it returns false.
 */
#include "tools/levelgen/LockSearch.h"

#include <unordered_set>

#include "game/rules/CardKinds.h"
#include "tools/levelgen/BoardGraph.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/Sim.h"

namespace levelgen {

namespace {

constexpr int kStock = 60;

struct Searcher {
    uint64_t relevant = 0;
    int budget = 0;
    LockSearch::Result result;
    std::unordered_set<uint64_t> seen;
    std::vector<int> line;

    // What decides the rest of the search: the relevant cards still there and
    // the kinds of those that change (ice layers, chains).
    uint64_t key(const Sim& sim) const {
        // Removed cards go in as a bit set, so two orders of play that remove the same cards and
        // leave the same kinds share one key.
        uint64_t removed = 0, h = 0;
        for (uint64_t m = relevant; m; m &= m - 1) {
            const int i = __builtin_ctzll(m);
            if (sim.isRemoved(i))
                removed |= uint64_t{1} << i;
            else
                h = Rng::mix(h ^ (static_cast<uint64_t>(i) << 16 |
                                  static_cast<uint64_t>(sim.face(i).specialType)));
        }
        return Rng::mix(removed) ^ h;
    }

    std::string describe(const Sim& sim) const {
        std::string ice, hammers, rest;
        for (uint64_t m = relevant; m; m &= m - 1) {
            const int i = __builtin_ctzll(m);
            if (sim.isRemoved(i)) continue;
            const int k = sim.face(i).specialType;
            std::string& to = rules::isIce(k) ? ice : k == rules::Hammer ? hammers : rest;
            to += (to.empty() ? "" : ", ") + std::to_string(i);
        }
        std::string s;
        if (!ice.empty()) s += "ice " + ice + " unbroken";
        if (!hammers.empty())
            s += std::string(s.empty() ? "" : "; ") + "hammers " + hammers + " left";
        if (!rest.empty())
            s += std::string(s.empty() ? "" : "; ") + "cards " + rest + " held under them";
        return s;
    }

    // False once a locked position or the end of the budget is found.
    bool explore(const Sim& sim) {
        // Checked before the budget, so reaching a known position again costs nothing.
        if (!seen.insert(key(sim)).second) return true;
        // With a budget of 1000, the 1001st distinct position ends the search as exhausted.
        if (++result.positions > budget) {
            result.exhausted = true;
            return false;
        }
        bool clear = true, moved = false;
        for (uint64_t m = relevant; m; m &= m - 1) clear &= sim.isRemoved(__builtin_ctzll(m));
        if (clear) return true;
        for (uint64_t m = relevant; m; m &= m - 1) {
            const int i = __builtin_ctzll(m);
            if (!sim.canPlay(i)) continue;
            moved = true;
            Sim child = sim;
            child.play(i);
            // The line mirrors the path of the recursion: pushed before the child, popped once the
            // child turns out free of locks.
            line.push_back(i);
            if (!explore(child)) return false;
            line.pop_back();
        }
        if (moved) return true;
        // Marked cards remain and none can be played. The line is copied here, at the moment it
        // leads to this position.
        result.locked = true;
        result.line = line;
        result.stuck = describe(sim);
        return false;
    }
};

}  // namespace

LockSearch::Result LockSearch::run(const rules::MapData& map, int level, int budget) {
    Searcher s;
    s.budget = budget;
    const BoardGraph g(map.gameCardList);
    // Cards are bits of a uint64_t, so indices from 64 up take no part.
    for (int i = 0; i < g.size() && i < 64; ++i) {
        const int k = map.gameCardList[i].specialType;
        if (!rules::isIce(k) && k != rules::Hammer) continue;
        s.relevant |= uint64_t{1} << i;
        for (int j = 0; j < g.size() && j < 64; ++j)
            if (g.blockers(i)[j]) s.relevant |= uint64_t{1} << j;
    }
    // Without ice or hammers there is nothing to search, and the default result comes back: not
    // locked, zero positions.
    if (s.relevant == 0) return s.result;
    // Ranks aside, with a stock that never runs out of cards to break chains.
    rules::MapData open = map;
    open.drawCardSize = kStock;
    open.drawCardList.clear();
    CompiledLevel compiled = CompiledLevel::compile(open, std::max(level, 3));
    compiled.ranksIgnored = true;
    const Deal deal = Deal::make(compiled, 1);
    Sim sim(compiled, deal);
    sim.opening();
    s.explore(sim);
    return s.result;
}

}  // namespace levelgen
