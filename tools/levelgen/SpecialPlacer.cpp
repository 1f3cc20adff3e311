/*
 * Assigns special kinds to the cards of a laid-out board, in two passes over one BoardGraph. First
 * each requested group takes random free cards that meet its own rule, except that the anchor's
 * card goes to the first member of its group. Then one hammer is placed for each layer of ice,
 * last because its place depends on where the ice ended up. Cards are edited in place, so after a
 * false return the kinds already set remain.
 */
#include "tools/levelgen/SpecialPlacer.h"

#include <cmath>

#include "game/rules/CardKinds.h"
#include "tools/levelgen/BoardGraph.h"

namespace levelgen {

namespace {

// The upper bound of range is exclusive, so k is a valid index. An empty pool gives -1, which
// place treats as no room.
int pickFrom(std::vector<int>& pool, Rng& rng) {
    if (pool.empty()) return -1;
    const int k = rng.range(0, static_cast<int>(pool.size()));
    const int v = pool[k];
    pool.erase(pool.begin() + k);
    return v;
}

int anchorCard(const std::vector<rules::CardData>& cards, const Anchor& a) {
    for (size_t i = 0; i < cards.size(); ++i)
        if (std::fabs(cards[i].position.x - a.x) < 0.5 &&
            std::fabs(cards[i].position.y - a.y) < 0.5)
            return static_cast<int>(i);
    return -1;
}

int kindFor(SpecialGroup g, Rng& rng) {
    switch (g) {
        case SpecialGroup::Plus:
            // The offset runs from 1 to 6.
            return rules::Plus + rng.range(1, 7);
        case SpecialGroup::Give:
            return rules::Give;
        case SpecialGroup::Ice:
            return rules::Ice;
        case SpecialGroup::Wild:
            return rules::Wild;
        case SpecialGroup::Colour:
            return rng.chance(0.5) ? rules::Red : rules::Black;
        case SpecialGroup::ColourWild:
            return rng.chance(0.5) ? rules::Red_Wild : rules::Black_Wild;
        case SpecialGroup::Coin:
            return rules::Coin;
        case SpecialGroup::Cane:
            return rules::Cane;
        case SpecialGroup::Arrows:
            return rng.chance(0.5) ? rules::Rank_Up : rules::Rank_Down;
        case SpecialGroup::IceDouble:
            return rules::Ice_Double;
    }
    return rules::Normal;
}

}  // namespace

bool SpecialPlacer::place(std::vector<rules::CardData>& cards,
                          const std::vector<std::pair<SpecialGroup, int>>& specials,
                          const std::optional<Anchor>& anchor, Rng& rng) {
    const BoardGraph g(cards);
    const int n = g.size();
    // A card that already has a kind or a preset rank is taken.
    auto isFree = [&](int i) {
        return cards[i].specialType == rules::Normal && cards[i].point == 0;
    };
    int layers = 0;
    std::vector<int> ice;
    // The lesson's card first.
    int anchored = anchor ? anchorCard(cards, *anchor) : -1;
    for (const auto& [group, count] : specials) {
        for (int made = 0; made < count; ++made) {
            int at = -1;
            // The anchor is used once and bypasses the pool's rules; further cards of the group
            // are drawn at random.
            if (anchored >= 0 && anchor->group == group) {
                at = anchored;
                anchored = -1;
            } else {
                std::vector<int> pool;
                for (int i = 0; i < n; ++i) {
                    if (!isFree(i)) continue;
                    const bool iceLike =
                        group == SpecialGroup::Ice || group == SpecialGroup::IceDouble;
                    // Ice has to be uncovered and to have at least one card under it, so that it
                    // holds something back.
                    if (iceLike && !(g.uncovered(i) && !g.below(i).empty())) continue;
                    if ((group == SpecialGroup::Give || group == SpecialGroup::Coin) &&
                        (g.uncovered(i) || g.depth(i) > 3))
                        continue;
                    pool.push_back(i);
                }
                at = pickFrom(pool, rng);
            }
            if (at < 0) return false;
            cards[at].specialType = kindFor(group, rng);
            if (group == SpecialGroup::Ice) {
                ice.push_back(at);
                layers += 1;
            } else if (group == SpecialGroup::IceDouble) {
                ice.push_back(at);
                layers += 2;
            }
        }
    }
    std::vector<int> hammers;
    // One single and one double ice card make 3 layers and so 3 hammers. The pool is rebuilt each
    // time, because every hammer placed rules out spots for the next.
    for (int h = 0; h < layers; ++h) {
        std::vector<int> pool;
        for (int i = 0; i < n; ++i) {
            if (!isFree(i) || g.uncovered(i)) continue;
            bool ok = true;
            // A hammer under ice could not turn up until that ice was gone, while the ice waits
            // for a hammer.
            for (int c : ice) ok &= !g.blockers(i)[c];
            for (int other : hammers) {
                ok &= !g.blockers(i)[other] && !g.blockers(other)[i];
                // With a direct cover in common, one play could uncover both hammers at once.
                for (int a : g.above(i))
                    for (int b : g.above(other)) ok &= a != b;
            }
            if (ok) pool.push_back(i);
        }
        const int at = pickFrom(pool, rng);
        if (at < 0) return false;
        cards[at].specialType = rules::Hammer;
        hammers.push_back(at);
    }
    return true;
}

}  // namespace levelgen
