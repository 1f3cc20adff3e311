#pragma once

#include <array>
#include <cstdint>

#include "game/rules/CardFace.h"
#include "game/rules/DealRandom.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/Limits.h"

namespace levelgen {

// The game's level rules on a compact board, for the solver: dealing, the
// opening, taps on board cards and on the stock, the draw rule that deals a card
// next in rank to a face-up board card, the combo meter and its rewards, +2 and
// coin cards, chains, ice and hammers, arrow cards and the five-more-cards
// booster. Playability is the game's own rules::checkPickCard, the numbers are
// rules::LevelRules and the random draws the deal's rules::DealRandom, so a
// seed and a line of taps give the game's counters. The state is a plain value
// so that a search can copy it.
class Sim {
  public:
    Sim(const CompiledLevel& level, const Deal& deal);

    // The opening: uncovered cards turn up (specials act), then the top stock
    // card is drawn.
    void opening();

    bool won() const { return won_; }
    bool canPlay(int i) const;
    // Playable board cards in index order; returns their count.
    int playable(std::array<int8_t, kMaxBoardCards>& out) const;
    bool canDraw() const;
    // The five more cards are offered once the stock has run out.
    bool canUseBooster() const { return stockSize_ == 0 && !boosterUsed_; }

    void play(int i);
    void drawByTap();
    void useBooster();

    // Stars the win earns: the score with the win bonuses (levels up to 9 give 3).
    int stars() const;
    int score() const { return score_; }
    // Coins earned in play so far, before the win's bonuses.
    int coins() const { return coins_; }
    int stockLeft() const { return stockSize_; }
    int draws() const { return draws_; }
    // Draws that dealt a helping card, and those of them after which no board
    // card could be played.
    int helpingDraws() const { return helpingDraws_; }
    int deadHelpingDraws() const { return deadHelpingDraws_; }
    bool boosterUsed() const { return boosterUsed_; }
    const rules::CardFace& current() const { return current_; }
    const rules::CardFace& face(int i) const { return face_[i]; }
    bool isLive(int i) const { return (live() >> i) & 1; }
    bool isRemoved(int i) const { return (removed_ >> i) & 1; }
    bool isFaceUp(int i) const { return (faceUp_ >> i) & 1; }
    int aboveLeft(int i) const { return above_[i]; }
    int remaining() const { return remaining_; }
    const CompiledLevel& level() const { return *level_; }
    uint64_t dealSeed() const { return random_.seed(); }
    // A hash of everything that decides the rest of the play.
    uint64_t hash() const;

    // Stock entry i counted from the bottom; a blank card has rank 0.
    const rules::CardFace& stockCard(int i) const { return stock_[i]; }
    // For a search over the game's random outcomes: a stock card put at
    // another place (where a card brought in went), and the top card's face
    // fixed before it is drawn (what a blank card turns out to be).
    void moveStockCard(int from, int to);
    void setTopStock(const rules::CardFace& face);
    int historySize() const { return histSize_; }
    int hitNums() const { return hitNums_; }
    int hitType() const { return hitType_; }
    int missNum() const { return missNum_; }
    int matchNums() const { return matchNums_; }

  private:
    // Cards waiting to turn up, and hammer blows on their way; both run out
    // before the player can act again.
    struct Queue {
        std::array<int8_t, kMaxBoardCards * 2> items{};
        int head = 0;
        int tail = 0;
        std::array<int8_t, kMaxBoardCards> blows{};
        int blowHead = 0;
        int blowTail = 0;
        void push(int i) {
            if (tail < static_cast<int>(items.size())) items[tail++] = static_cast<int8_t>(i);
        }
    };

    uint64_t live() const { return faceUp_ & ~removed_; }
    void removeFromBoard(int i, Queue& q);
    void flip(int i, Queue& q);
    void turnUp(Queue& q);
    void run(Queue& q);
    void landBlow(Queue& q);
    void hammerWork(int hammer, Queue& q);
    int firstLive(int kindA, int kindB) const;
    int firstFreeIce() const;
    void drawTop();
    // Counts the draw just made if it dealt a helping card.
    void countHelp();
    rules::CardFace helpingCard();
    rules::CardFace dealCard();
    void onHit();
    void checkUpOrDown();
    void pushHistory(const rules::CardFace& f);
    void cutHistory();
    void insertStock(int index, const rules::CardFace& f);

    const CompiledLevel* level_;
    const Deal* deal_;
    rules::DealRandom random_;
    uint64_t removed_ = 0;
    uint64_t faceUp_ = 0;
    // Ice cards under a hammer blow: no other hammer aims at them meanwhile.
    uint64_t struck_ = 0;
    std::array<int8_t, kMaxBoardCards> above_{};
    std::array<rules::CardFace, kMaxBoardCards> face_{};
    std::array<rules::CardFace, kMaxStockCards> stock_{};
    int stockSize_ = 0;
    rules::CardFace current_{};
    std::array<rules::CardFace, kMaxHistory> history_{};
    int histSize_ = 0;
    int deckPos_ = 0;
    int missNum_ = -1;
    int hitNums_ = 0;
    int hitType_ = 0;
    int comboCount_ = 0;
    int matchNums_ = 0;
    int score_ = 0;
    int coins_ = 0;
    int remaining_ = 0;
    int draws_ = 0;
    int helpingDraws_ = 0;
    int deadHelpingDraws_ = 0;
    bool lastDrawHelped_ = false;
    bool boosterUsed_ = false;
    bool won_ = false;
};

}  // namespace levelgen
