/*
 * Turns the cards' preCardList entries into direct and transitive covering tables, filled once in
 * the constructor. Entries at or below the card's own index, or past the end, are dropped.
 */
#include "tools/levelgen/BoardGraph.h"

#include <algorithm>

namespace levelgen {

BoardGraph::BoardGraph(const std::vector<rules::CardData>& cards) {
    const int n = static_cast<int>(cards.size());
    above_.assign(n, {});
    below_.assign(n, {});
    blockers_.assign(n, std::vector<bool>(n, false));
    depth_.assign(n, 0);
    for (int i = 0; i < n; ++i)
        for (int j : cards[i].preCardList)
            if (j > i && j < n) {
                above_[i].push_back(j);
                below_[j].push_back(i);
            }
    // Cards above always have higher indices, so walk from the top down.
    for (int i = n - 1; i >= 0; --i) {
        for (int j : above_[i]) {
            blockers_[i][j] = true;
            // Row j is already complete because j > i, so one merge gives card i its whole
            // closure.
            for (int k = 0; k < n; ++k)
                if (blockers_[j][k]) blockers_[i][k] = true;
            depth_[i] = std::max(depth_[i], depth_[j] + 1);
        }
    }
}

}  // namespace levelgen
