#include "tools/levelgen/GreedyPlayer.h"

#include <algorithm>

#include "game/rules/CardKinds.h"
#include "game/rules/PickRule.h"

namespace levelgen {

namespace {

constexpr int kLookDepth = 3;

// The longest run of plays through the face-up cards in `open`, starting on
// `current`, as far as a player can plan it by eye (a few cards ahead).
int visibleChain(const Sim& sim, const rules::CardFace& current, uint64_t open, int depth) {
    if (depth == 0) return 0;
    int best = 0;
    for (uint64_t m = open; m; m &= m - 1) {
        const int j = __builtin_ctzll(m);
        if (!rules::checkPickCard(current, sim.face(j))) continue;
        best = std::max(best,
                        1 + visibleChain(sim, sim.face(j), open & ~(uint64_t{1} << j), depth - 1));
        if (best == depth) break;
    }
    return best;
}

}  // namespace

int GreedyPlayer::moveScore(const Sim& sim, int i) {
    const rules::CardFace& f = sim.face(i);
    switch (f.specialType) {
        case rules::Wild:
            return -3000;
        case rules::Red_Wild:
        case rules::Black_Wild:
            return -2000;
        case rules::Cane:
            return -1000 + i;
        default:
            break;
    }
    int score = i;  // cards higher in the pile first
    for (int j : sim.level().below[i])
        if (!sim.isRemoved(j) && sim.aboveLeft(j) == 1) score += 30;
    // Face-up cards a player would chain after this one; wild cards are kept.
    uint64_t open = 0;
    for (int j = 0; j < sim.level().cardCount; ++j) {
        if (j == i || !sim.isLive(j)) continue;
        const int k = sim.face(j).specialType;
        if (k == rules::Wild || k == rules::Red_Wild || k == rules::Black_Wild || k == rules::Cane)
            continue;
        open |= uint64_t{1} << j;
    }
    return score + 100 * visibleChain(sim, f, open, kLookDepth);
}

int GreedyPlayer::choose(const Sim& sim) {
    std::array<int8_t, kMaxBoardCards> moves;
    const int n = sim.playable(moves);
    int best = -1;
    int bestScore = 0;
    for (int k = 0; k < n; ++k) {
        const int s = moveScore(sim, moves[k]);
        if (best < 0 || s > bestScore) {
            best = moves[k];
            bestScore = s;
        }
    }
    return best;
}

GreedyPlayer::Result GreedyPlayer::playOut(Sim& sim, bool booster) {
    Result r;
    sim.opening();
    // A level never needs more moves than this; it guards against a loop.
    for (int steps = 0; steps < 1000 && !sim.won(); ++steps) {
        const int move = choose(sim);
        if (move >= 0) {
            sim.play(move);
        } else if (sim.canDraw()) {
            sim.drawByTap();
        } else if (booster && sim.canUseBooster() && sim.current().specialType != rules::Wild) {
            sim.useBooster();
        } else {
            break;
        }
    }
    r.draws = sim.draws();
    if (sim.won()) {
        r.wonBooster = true;
        r.won = !sim.boosterUsed();
        if (r.won) r.stars = sim.stars();
    }
    return r;
}

}  // namespace levelgen
