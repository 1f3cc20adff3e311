/*
 * Plays a compiled level move by move, with board cards held in bit masks and parallel arrays and
 * the stock in an array whose last entry is the top. opening has to run first; after that a caller
 * asks canPlay or canDraw and then calls play or drawByTap, which do not test legality themselves.
 * Removing a card queues the cards it uncovers, and run turns those up and lands hammer blows
 * until both queues are empty. Draws and plays share the counters for misses, streak and combo,
 * which decide helping cards and rewards.
 */
#include "tools/levelgen/Sim.h"

#include <algorithm>

#include "engine/Random.h"
#include "game/rules/CardKinds.h"
#include "game/rules/LevelRules.h"
#include "game/rules/PickRule.h"
#include "game/rules/StockCode.h"

namespace levelgen {

namespace {

using rules::LevelRules;

// A stock card whose face is still undecided; drawTop swaps it for a dealt or helping card.
const rules::CardFace kBlank{0, 1, rules::Normal};
const rules::CardFace kWildCard{1, rules::Diamond, rules::Wild};

bool isBlank(const rules::CardFace& f) {
    return f.point == 0 && f.specialType == rules::Normal;
}
uint64_t bit(int i) {
    return uint64_t{1} << i;
}
uint64_t mix(uint64_t v) {
    return engine::Random::mix(v);
}

}  // namespace

// Keeps pointers to the level and the deal, so both must outlive this Sim and its copies.
Sim::Sim(const CompiledLevel& level, const Deal& deal)
    : level_(&level), deal_(&deal), random_(deal.random) {
    const int n = level.cardCount;
    remaining_ = n;
    for (int i = 0; i < n; ++i) {
        face_[i] = deal.board[i];
        above_[i] = static_cast<int8_t>(level.aboveCount[i]);
    }
    stockSize_ = std::min(level.drawCardSize, kMaxStockCards);
    for (int i = 0; i < stockSize_; ++i) stock_[i] = level.stockPreset[i].value_or(kBlank);
    hitType_ = deal.initialHitType;
}

void Sim::opening() {
    Queue q;
    for (int i = 0; i < level_->cardCount; ++i)
        if (above_[i] == 0) q.push(i);
    // The cards turn up one after another and the first stock card is drawn
    // as the last one does; hammer blows struck meanwhile land after that.
    turnUp(q);
    // +2 and coin cards can clear the board while turning up, and then nothing is drawn. Unlike
    // drawByTap, this draw does not step the arrow cards.
    if (!won_ && stockSize_ > 0) {
        drawTop();
        countHelp();
    }
    run(q);
}

bool Sim::canPlay(int i) const {
    if (!((live() >> i) & 1)) return false;
    const rules::CardFace& f = face_[i];
    if (f.specialType == rules::Give) return false;
    const bool fits = level_->ranksIgnored
                          ? !rules::isIce(f.specialType) && f.specialType != rules::Hammer
                          : rules::checkPickCard(current_, f);
    if (!fits) return false;
    // Breaking a chain needs a card to fall back on; with none the game has no
    // current card left, so the solver never does it.
    if (f.specialType == rules::Cane && histSize_ < 2 && stockSize_ == 0) return false;
    return true;
}

int Sim::playable(std::array<int8_t, kMaxBoardCards>& out) const {
    int count = 0;
    // m &= m - 1 clears the lowest set bit, so the indices come out rising.
    for (uint64_t m = live(); m; m &= m - 1) {
        const int i = __builtin_ctzll(m);
        if (canPlay(i)) out[count++] = static_cast<int8_t>(i);
    }
    return count;
}

bool Sim::canDraw() const {
    if (won_ || stockSize_ == 0 || current_.specialType == rules::Wild) return false;
    if (level_->mustPlayWhenAble()) {
        std::array<int8_t, kMaxBoardCards> tmp;
        if (playable(tmp) > 0) return false;
    }
    return true;
}

// Expects canPlay(i) to hold. A chain card stays on the board as a normal card and earns no hit;
// any other card leaves the board and becomes the current one.
void Sim::play(int i) {
    if (face_[i].specialType == rules::Cane) {
        // The current card is thrown at the chain and lost; the pile steps back.
        face_[i].specialType = rules::Normal;
        // With a history of 5, 9 the 9 is dropped and the 5 is current again.
        if (histSize_ >= 2) {
            --histSize_;
            current_ = history_[histSize_ - 1];
            checkUpOrDown();
        } else {
            // The lone entry is the card just thrown; the draw pushes its replacement. canPlay has
            // ruled out an empty stock here.
            if (histSize_ > 0) --histSize_;
            drawTop();
            checkUpOrDown();
            countHelp();
        }
        return;
    }
    Queue q;
    current_ = face_[i];
    removeFromBoard(i, q);
    // Pushed before run, because a +2, coin or hammer turning up cuts the history to its newest
    // entry, which has to be this card.
    pushHistory(current_);
    onHit();
    // Cards uncovered by this play turn up after the arrows have moved.
    checkUpOrDown();
    run(q);
}

void Sim::drawByTap() {
    // The streak ends here, so the next play scores 1 again.
    matchNums_ = 0;
    if (LevelRules::hasComboMeter(level_->level)) hitNums_ = 0;
    drawTop();
    checkUpOrDown();
    countHelp();
}

void Sim::useBooster() {
    boosterUsed_ = true;
    for (int i = 0; i < LevelRules::kFiveMoreCards && stockSize_ < kMaxStockCards; ++i)
        stock_[stockSize_++] = kBlank;
}

int Sim::stars() const {
    return LevelRules::starsForWin(level_->level, score_, stockSize_);
}

// Score, coins, the streak and the deck itself are left out, so hashes can be compared only
// between positions of one level and deal.
uint64_t Sim::hash() const {
    uint64_t h = mix(removed_ ^ mix(faceUp_));
    auto add = [&h](uint64_t v) { h = mix(h ^ v); };
    // missNum_ starts at -1, so 1 is added to keep its field from going negative, and misses past
    // the cap hash alike. The combo count also stands for the HitType draws, one for each payout
    // outside level 2.
    add(static_cast<uint64_t>(stockSize_) | static_cast<uint64_t>(deckPos_) << 8 |
        static_cast<uint64_t>(random_.drawn(rules::DealRandom::HelpSuit)) << 16 |
        static_cast<uint64_t>(comboCount_) << 24 |
        static_cast<uint64_t>(random_.drawn(rules::DealRandom::Insert)) << 32 |
        static_cast<uint64_t>(std::min(missNum_, LevelRules::kMissesBeforeHelp) + 1) << 40 |
        static_cast<uint64_t>(hitNums_) << 44 | static_cast<uint64_t>(hitType_) << 48 |
        static_cast<uint64_t>(boosterUsed_) << 52);
    add(static_cast<uint64_t>(current_.point) | static_cast<uint64_t>(current_.color) << 8 |
        static_cast<uint64_t>(current_.specialType) << 16);
    // Shifting by 64 is undefined, hence the separate mask for a full board.
    for (uint64_t m = ~removed_ & (level_->cardCount >= 64 ? ~0ULL : bit(level_->cardCount) - 1); m;
         m &= m - 1) {
        const int i = __builtin_ctzll(m);
        const int k = face_[i].specialType;
        // These are the faces that play can change: arrows step their rank, ice and chains lose
        // their kind, and a card already turned normal is caught by differing from the layout.
        if (k == rules::Rank_Up || k == rules::Rank_Down || k == rules::Ice ||
            k == rules::Ice_Double || k == rules::Cane || level_->layoutFace[i].specialType != k)
            add(static_cast<uint64_t>(i) << 32 | static_cast<uint64_t>(k) << 8 |
                static_cast<uint64_t>(face_[i].point));
    }
    // Breaking a chain brings back the second newest entry, so the history matters here only on
    // levels with chains.
    if (level_->hasCane) {
        add(static_cast<uint64_t>(histSize_));
        if (histSize_ >= 2)
            add(static_cast<uint64_t>(history_[histSize_ - 2].point) |
                static_cast<uint64_t>(history_[histSize_ - 2].specialType) << 8);
    }
    // Inserted cards change what the stock holds, not only how many.
    for (int i = 0; i < stockSize_; ++i)
        if (!isBlank(stock_[i]))
            add(static_cast<uint64_t>(i) << 32 | static_cast<uint64_t>(stock_[i].point) |
                static_cast<uint64_t>(stock_[i].specialType) << 8);
    return h;
}

void Sim::removeFromBoard(int i, Queue& q) {
    removed_ |= bit(i);
    --remaining_;
    for (int j : level_->below[i]) {
        // Queued when the last cover goes: from 2, the first removal leaves 1 and the second
        // queues the card.
        if (above_[j] > 0 && --above_[j] == 0 && !((removed_ >> j) & 1)) q.push(j);
    }
    if (remaining_ == 0) won_ = true;
}

// flip can append to the queue while it is being read, so tail is compared afresh on each pass.
void Sim::turnUp(Queue& q) {
    while (q.head < q.tail && !won_) flip(q.items[q.head++], q);
}

// Everything uncovered turns up before the next blow lands. A blow can set off a waiting hammer,
// whose removal uncovers more cards, so the two steps alternate.
void Sim::run(Queue& q) {
    for (;;) {
        turnUp(q);
        if (won_ || q.blowHead == q.blowTail) return;
        landBlow(q);
    }
}

int Sim::firstLive(int kindA, int kindB) const {
    for (uint64_t m = live(); m; m &= m - 1) {
        const int i = __builtin_ctzll(m);
        const int k = face_[i].specialType;
        if (k == kindA || k == kindB) return i;
    }
    return -1;
}

int Sim::firstFreeIce() const {
    // Double ice under a blow is skipped as well; its second layer waits until the first blow has
    // landed.
    for (uint64_t m = live() & ~struck_; m; m &= m - 1) {
        const int i = __builtin_ctzll(m);
        if (rules::isIce(face_[i].specialType)) return i;
    }
    return -1;
}

void Sim::flip(int i, Queue& q) {
    if ((removed_ >> i) & 1 || (faceUp_ >> i) & 1) return;
    // Set before the switch, so that live() already includes this card when ice and hammer look
    // for each other.
    faceUp_ |= bit(i);
    switch (face_[i].specialType) {
        case rules::Give:
            removeFromBoard(i, q);
            // Index 0 is the bottom, so both extra cards go under the whole stock.
            insertStock(0, kBlank);
            insertStock(0, kBlank);
            cutHistory();
            break;
        case rules::Coin:
            coins_ += LevelRules::kCoinCardCoins;
            removeFromBoard(i, q);
            cutHistory();
            break;
        case rules::Ice:
        case rules::Ice_Double: {
            // New ice can wake a hammer that has been lying face up with nothing to hit.
            const int hammer = firstLive(rules::Hammer, rules::Hammer);
            if (hammer >= 0) hammerWork(hammer, q);
            break;
        }
        case rules::Hammer:
            if (firstFreeIce() >= 0) hammerWork(i, q);
            break;
        default:
            break;
    }
}

void Sim::hammerWork(int hammer, Queue& q) {
    // The hammer leaves before its blow lands, and the cards it uncovers turn up first.
    removeFromBoard(hammer, q);
    cutHistory();
    const int target = firstFreeIce();
    if (target < 0) return;
    struck_ |= bit(target);
    q.blows[q.blowTail++] = static_cast<int8_t>(target);
}

void Sim::landBlow(Queue& q) {
    const int target = q.blows[q.blowHead++];
    // Cleared before the search below, so that double ice, now single, can be the target of a
    // waiting hammer.
    struck_ &= ~bit(target);
    int& kind = face_[target].specialType;
    kind = kind == rules::Ice_Double ? rules::Ice : rules::Normal;
    // A hammer that turned up while every ice card was under a blow waited for
    // one to be free again.
    const int hammer = firstLive(rules::Hammer, rules::Hammer);
    if (hammer >= 0 && firstFreeIce() >= 0) hammerWork(hammer, q);
}

rules::CardFace Sim::dealCard() {
    const auto& deck = deal_->deck;
    const int code = deck[static_cast<size_t>(deckPos_) % deck.size()];
    ++deckPos_;
    return rules::StockCode::deckFace(code);
}

rules::CardFace Sim::helpingCard() {
    // The lowest live card that is not Ice sets the rank. With none the deck deals instead, though
    // drawTop still counts the draw as helped.
    for (uint64_t m = live(); m; m &= m - 1) {
        const int i = __builtin_ctzll(m);
        if (face_[i].specialType == rules::Ice) continue;
        const int suit = random_.next(rules::DealRandom::HelpSuit, 0, 4);
        return rules::StockCode::deckFace(LevelRules::helpingCode(face_[i].point, suit));
    }
    return dealCard();
}

void Sim::drawTop() {
    // The stock must not be empty here. A preset or inserted face is used as it is; only a blank
    // takes a helping or deck card.
    rules::CardFace t = stock_[--stockSize_];
    lastDrawHelped_ = false;
    if (isBlank(t)) {
        if (LevelRules::drawHelps(missNum_)) {
            t = helpingCard();
            missNum_ = 0;
            lastDrawHelped_ = true;
        } else {
            t = dealCard();
        }
    }
    // A helped draw therefore leaves the count at 1, not 0.
    ++missNum_;
    ++draws_;
    current_ = t;
    pushHistory(t);
}

void Sim::countHelp() {
    if (!lastDrawHelped_) return;
    lastDrawHelped_ = false;
    ++helpingDraws_;
    std::array<int8_t, kMaxBoardCards> moves;
    if (playable(moves) == 0) ++deadHelpingDraws_;
}

void Sim::onHit() {
    missNum_ = 0;
    ++hitNums_;
    ++matchNums_;
    // Three plays in a row add 1 + 2 + 3 = 6 to the score, and the same to the coins.
    score_ += matchNums_;
    coins_ += matchNums_;
    if (!LevelRules::hasComboMeter(level_->level) || hitNums_ < LevelRules::kComboNeed[hitType_])
        return;
    // Kept because hitType_ is replaced by the next reward before this one is paid.
    const int paid = hitType_;
    hitNums_ = 0;
    if (level_->level == 2)
        hitType_ = comboCount_ == 0 ? LevelRules::ComboCard : LevelRules::ComboCoins;
    else
        hitType_ = random_.next(rules::DealRandom::HitType, 0, LevelRules::kComboKinds);
    ++comboCount_;
    if (paid == LevelRules::ComboCoins) {
        coins_ += LevelRules::kComboCoins;
        return;
    }
    const int n = stockSize_;
    const int index = n == 0 ? 0 : random_.next(rules::DealRandom::Insert, 0, n);
    insertStock(index, paid == LevelRules::ComboWild ? kWildCard : kBlank);
}

// Ranks go round: 13 rises to 1 and 1 falls to 13. Arrows still face down keep their rank, as
// live() leaves them out.
void Sim::checkUpOrDown() {
    for (uint64_t m = live(); m; m &= m - 1) {
        const int i = __builtin_ctzll(m);
        rules::CardFace& f = face_[i];
        if (f.specialType == rules::Rank_Up)
            f.point = f.point % 13 + 1;
        else if (f.specialType == rules::Rank_Down)
            f.point = f.point == 1 ? 13 : f.point - 1;
    }
}

void Sim::pushHistory(const rules::CardFace& f) {
    if (!LevelRules::keepsUndoHistory(level_->level)) return;
    if (histSize_ == kMaxHistory) {
        std::copy(history_.begin() + 1, history_.end(), history_.begin());
        --histSize_;
    }
    history_[histSize_++] = f;
}

// Keeps the newest entry alone (5, 9, 10 becomes 10), so a chain broken right after this draws
// from the stock instead of stepping back.
void Sim::cutHistory() {
    if (histSize_ >= 2) {
        history_[0] = history_[histSize_ - 1];
        histSize_ = 1;
    }
}

void Sim::moveStockCard(int from, int to) {
    if (from < 0 || from >= stockSize_ || to < 0 || to >= stockSize_ || from == to) return;
    const rules::CardFace f = stock_[from];
    // Moving 0 to 2 turns a, b, c, d into b, c, a, d. The ranges overlap, so each direction needs
    // its own copy order.
    if (from < to)
        std::copy(stock_.begin() + from + 1, stock_.begin() + to + 1, stock_.begin() + from);
    else
        std::copy_backward(stock_.begin() + to, stock_.begin() + from, stock_.begin() + from + 1);
    stock_[to] = f;
}

// A face that is not blank makes the next draw bypass both the deck and the helping card, so
// deckPos_ stays put.
void Sim::setTopStock(const rules::CardFace& face) {
    if (stockSize_ > 0) stock_[stockSize_ - 1] = face;
}

// Entries from index up shift one place towards the top; with a full stock the new card is
// dropped.
void Sim::insertStock(int index, const rules::CardFace& f) {
    if (stockSize_ >= kMaxStockCards) return;
    for (int k = stockSize_; k > index; --k) stock_[k] = stock_[k - 1];
    stock_[index] = f;
    ++stockSize_;
}

}  // namespace levelgen
