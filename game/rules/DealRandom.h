#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace rules {

// The random draws that decide a level's cards, apart from every other random
// number (coin showers, shakes), so that one seed deals the same level in the
// game scene and in the solver, on every platform: draw k of stream s is
// Random::mix(Random::mix(seed ^ s * 0xd1b54a32d192ed03) + k), mapped onto a
// range as engine::Random maps its outputs. Each stream counts its own draws.
class DealRandom {
  public:
    enum Stream : int {
        Deck = 1,         // which deck entry a deal takes
        SpecialRank = 2,  // the rank of a special board card left blank, by card index
        HitType = 3,      // the combo meter's kinds, the first at the opening
        HelpSuit = 4,     // the suit of a helping draw
        Insert = 5,       // where a card brought into the stock goes
    };

    explicit DealRandom(uint64_t seed = 0) : seed_(seed) {}
    uint64_t seed() const { return seed_; }

    // The stream's next draw, in [a, b).
    int next(Stream s, int a, int b);
    // Draw k of the stream, in [a, b), whatever was drawn before.
    int at(Stream s, uint64_t k, int a, int b) const;
    uint32_t drawn(Stream s) const { return drawn_[s]; }

    // Deals one code from the deck: the next Deck draw picks an entry, which
    // leaves the deck; an empty deck is first refilled with the 52 codes in order.
    int takeFromDeck(std::vector<int>& deck);
    static void refill(std::vector<int>& deck);

  private:
    uint64_t seed_;
    std::array<uint32_t, 6> drawn_{};
};

}  // namespace rules
