#include "tools/levelgen/PlainPlayer.h"

#include "tools/levelgen/Rng.h"

namespace levelgen {

int PlainPlayer::uncovers(const Sim& sim, int i) {
    int n = 0;
    for (int j : sim.level().below[i]) n += !sim.isRemoved(j) && sim.aboveLeft(j) == 1;
    return n;
}

int PlainPlayer::choose(const Sim& sim, uint64_t tieSeed, int moveNumber) {
    std::array<int8_t, kMaxBoardCards> moves;
    const int n = sim.playable(moves);
    if (n == 0) return -1;
    std::array<int8_t, kMaxBoardCards> best;
    int count = 0, most = -1;
    for (int k = 0; k < n; ++k) {
        const int u = uncovers(sim, moves[k]);
        if (u > most) {
            most = u;
            count = 0;
        }
        if (u == most) best[count++] = moves[k];
    }
    const uint64_t draw = Rng::at(tieSeed, 0x91a17, static_cast<uint64_t>(moveNumber));
    return best[engine::Random::intIn(draw, 0, count)];
}

bool PlainPlayer::playOut(Sim& sim) {
    // Ties follow the deal, so a deal is always played the same way.
    const uint64_t tieSeed = Rng::mix(sim.dealSeed());
    sim.opening();
    // A level never needs more moves than this; it guards against a loop.
    for (int step = 0; step < 1000 && !sim.won(); ++step) {
        const int move = choose(sim, tieSeed, step);
        if (move >= 0)
            sim.play(move);
        else if (sim.canDraw())
            sim.drawByTap();
        else
            break;
    }
    return sim.won();
}

}  // namespace levelgen
