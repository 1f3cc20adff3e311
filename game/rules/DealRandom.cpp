/*
 * Computes each draw from seed, stream and index alone; the only state that moves is the
 * per-stream counter that next() advances.
 */
#include "game/rules/DealRandom.h"

#include "engine/Random.h"

namespace rules {

int DealRandom::at(Stream s, uint64_t k, int a, int b) const {
    using engine::Random;
    const uint64_t key = Random::mix(seed_ ^ (static_cast<uint64_t>(s) * 0xd1b54a32d192ed03ULL));
    return Random::intIn(Random::mix(key + k), a, b);
}

int DealRandom::next(Stream s, int a, int b) {
    return at(s, drawn_[s]++, a, b);
}

void DealRandom::refill(std::vector<int>& deck) {
    deck.clear();
    for (int c = 0; c < 52; ++c) deck.push_back(c);
}

int DealRandom::takeFromDeck(std::vector<int>& deck) {
    if (deck.empty()) refill(deck);
    const int i = next(Deck, 0, static_cast<int>(deck.size()));
    const int code = deck[i];
    // Erasing keeps the other codes in order, which the next index relies on to repeat a deal.
    deck.erase(deck.begin() + i);
    return code;
}

}  // namespace rules
