/*
 * Fits the lesson levels to what the tutorial expects to find on them. applyPresets fills a copy
 * of the map with random ranks and stock entries shaped for the lesson, runs check on the copy and
 * keeps the first one that passes. check plays levels 1, 2, 5, 10 and 15 in Sim, and for 30, 50,
 * 70 and 90 looks only at where cards lie; an empty string means no fault. anchor names the spots
 * where a lesson's card belongs, and the checks look for cards at those same spots, so the two
 * must change together.
 */
#include "tools/levelgen/TutorialLevels.h"

#include <cmath>
#include <functional>

#include "game/rules/CardKinds.h"
#include "game/rules/StockCode.h"
#include "tools/levelgen/BoardGraph.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/Evaluator.h"
#include "tools/levelgen/EveryOutcome.h"
#include "tools/levelgen/SearchPlayer.h"
#include "tools/levelgen/Sim.h"

namespace levelgen {

namespace {

// A level tested through onDeals has to pass on all of these, since cards without a preset can
// differ from deal to deal.
constexpr int kCheckDeals = 16;
// Level 2's stock, all preset.
constexpr int kLevel2Stock = 20;
// Positions a check of every line and outcome may visit.
constexpr int kOutcomeBudget = 400000;

// Matches to within half a unit on each axis instead of comparing coordinates exactly.
bool at(const rules::CardData& c, double x, double y) {
    return std::fabs(c.position.x - x) < 0.5 && std::fabs(c.position.y - y) < 0.5;
}

int wrap(int rank) {
    // The added 52 keeps the remainder from going negative: 14 gives 1 and 0 gives 13.
    return (rank - 1 + 13 * 4) % 13 + 1;
}

// Codes of the cards a layout fixes, so that presets never repeat one.
struct Codes {
    // Indexed by deck code.
    std::vector<bool> used = std::vector<bool>(52, false);
    // A suit for this rank whose card is still free; 0 if none.
    int take(int rank, Rng& rng) {
        // Starts at a random suit and goes round all four: from 3 the order is 3, 4, 1, 2.
        const int first = rng.range(1, 5);
        for (int k = 0; k < 4; ++k) {
            const int suit = (first - 1 + k) % 4 + 1;
            const int code = rules::StockCode::deckCode(suit, rank);
            if (!used[code]) {
                used[code] = true;
                return suit;
            }
        }
        return 0;
    }
};

void presetCard(rules::CardData& c, int rank, Codes& codes, Rng& rng) {
    c.point = rank;
    c.color = codes.take(rank, rng);
    // With all four suits of the rank used, the card goes back to rank 0, which marks it as not
    // preset.
    if (c.color == 0) c.point = 0;
}

std::string stockEntry(int index, int rank, int suit) {
    // The entry carries the deck code plus one, while Codes::used is indexed by the bare code.
    return rules::StockCode::format({index, rules::StockCode::deckCode(suit, rank) + 1});
}

// A rank at least two away from every rank in `avoid`.
int farRank(const std::vector<int>& avoid, Rng& rng) {
    for (int tries = 0; tries < 64; ++tries) {
        const int r = rng.range(1, 14);
        bool ok = true;
        for (int a : avoid) {
            const int d = std::abs(a - r);
            // Ranks go round, so a distance of 12 (13 and 1) is as close as 1. With 5 to avoid, 4,
            // 5 and 6 are refused.
            ok &= d > 1 && d < 12;
        }
        if (ok) return r;
    }
    // No rank turned up in 64 tries.
    return 0;
}

// Runs `test` on a few deals; the first failure's message, or empty.
std::string onDeals(const rules::MapData& map, int level,
                    const std::function<std::string(Sim&)>& test) {
    const CompiledLevel compiled = CompiledLevel::compile(map, level);
    for (int k = 0; k < kCheckDeals; ++k) {
        const Deal deal = Deal::make(compiled, Evaluator::dealSeed(level, k));
        // Each deal gets a fresh Sim that is past its opening, so the test may play on it freely.
        Sim sim(compiled, deal);
        sim.opening();
        std::string fault = test(sim);
        if (!fault.empty()) return fault + " (deal " + std::to_string(k) + ")";
    }
    return "";
}

int firstPlayable(const Sim& sim) {
    // playable lists moves in index order, so this is the lowest playable index.
    std::array<int8_t, kMaxBoardCards> moves;
    return sim.playable(moves) > 0 ? moves[0] : -1;
}

// Every line of the first `plays` plays goes on without a draw.
bool neverStuck(const Sim& sim, int plays) {
    // A line that wins early counts as never stuck.
    if (plays == 0 || sim.won()) return true;
    std::array<int8_t, kMaxBoardCards> moves;
    const int n = sim.playable(moves);
    if (n == 0) return false;
    for (int k = 0; k < n; ++k) {
        // Played on a copy, so that the next move is tried from the same position.
        Sim child = sim;
        child.play(moves[k]);
        if (!neverStuck(child, plays - 1)) return false;
    }
    return true;
}

// Levels 1 and 2 deal the same cards to every new player.
std::string notPreset(const CompiledLevel& c) {
    for (int i = 0; i < c.cardCount; ++i)
        if (!c.fixedFace[i]) return "board card " + std::to_string(i) + " is not preset";
    for (int i = 0; i < c.drawCardSize; ++i)
        if (!c.stockPreset[i]) return "stock card " + std::to_string(i) + " is not preset";
    return "";
}

// A player following the tutorial wins every line before the stock runs out.
std::string everyLineWins(const CompiledLevel& c, const Deal& deal) {
    Sim start(c, deal);
    start.opening();
    std::string fault = EveryOutcome(kOutcomeBudget).check(start);
    return fault.empty() ? "" : "a line of play fails: " + fault;
}

std::string checkLevel1(const rules::MapData& map) {
    const CompiledLevel c = CompiledLevel::compile(map, 1);
    if (std::string f = notPreset(c); !f.empty()) return f;
    const Deal deal = Deal::make(c, 1);
    Sim sim(c, deal);
    sim.opening();
    const int first = firstPlayable(sim);
    // Sim's card index is used directly in gameCardList, so both have to number the cards alike.
    if (first < 0 || !at(map.gameCardList[first], -56, -111))
        return "the first playable card is not at (-56, -111)";
    sim.play(first);
    const int second = firstPlayable(sim);
    if (second < 0 || !at(map.gameCardList[second], 41, -111))
        return "after the first play the first playable card is not at (41, -111)";
    sim.play(second);
    std::array<int8_t, kMaxBoardCards> moves;
    const int n = sim.playable(moves);
    if (n == 0) return "no third play";
    // Whichever card is third, nothing on the board may fit it, which leaves the stock as the next
    // move.
    for (int k = 0; k < n; ++k) {
        Sim child = sim;
        child.play(moves[k]);
        std::array<int8_t, kMaxBoardCards> after;
        if (child.playable(after) > 0) return "a card is still playable after the third play";
    }
    return everyLineWins(c, deal);
}

std::string checkLevel2(const rules::MapData& map) {
    const CompiledLevel c = CompiledLevel::compile(map, 2);
    if (std::string f = notPreset(c); !f.empty()) return f;
    const Deal deal = Deal::make(c, 1);
    Sim sim(c, deal);
    sim.opening();
    if (sim.hitType() != 2) return "the combo meter does not start at kind 2";
    // The combo lessons come at the second and the fourth play.
    if (!neverStuck(sim, 4)) return "some line needs a draw before the fourth play";
    return everyLineWins(c, deal);
}

std::string checkLevel5(const rules::MapData& map) {
    return onDeals(map, 5, [](Sim& sim) -> std::string {
        return firstPlayable(sim) >= 0 ? "a card is playable at the end of dealing" : "";
    });
}

std::string checkLevel10(const rules::MapData& map) {
    return onDeals(map, 10, [&map](Sim& sim) -> std::string {
        const int first = firstPlayable(sim);
        if (first < 0 || !rules::isPlus(sim.face(first).specialType) ||
            !at(map.gameCardList[first], -190, -129))
            return "the first playable card is not a Plus card at (-190, -129)";
        return "";
    });
}

// The +2 card lies under cards that are face up at the start and can be played
// one after the other from the first stock card.
std::string checkLevel15(const rules::MapData& map) {
    const BoardGraph g(map.gameCardList);
    int give = -1;
    for (int i = 0; i < g.size(); ++i)
        if (map.gameCardList[i].specialType == rules::Give) give = i;
    if (give < 0) return "no +2 card";
    if (g.uncovered(give) || g.above(give).size() > 2) return "the +2 card is not near the top";
    for (int a : g.above(give))
        if (!g.uncovered(a)) return "the +2 card lies under a covered card";
    // In the order of g.above, which is also the order in which applyPresets gives these cards
    // rising ranks.
    const std::vector<int> covers = g.above(give);
    return onDeals(map, 15, [give, covers](Sim& sim) -> std::string {
        for (int a : covers) {
            if (!sim.canPlay(a)) return "the cards on the +2 card cannot be played from the start";
            sim.play(a);
        }
        // Sim takes a +2 card off the board the moment it turns up, so being removed means it was
        // reached.
        return sim.isRemoved(give) ? "" : "the +2 card does not turn up in the first plays";
    });
}

std::string checkAnchor(const rules::MapData& map, double x, double y,
                        const std::function<bool(int)>& kindOk, const char* what) {
    const BoardGraph g(map.gameCardList);
    for (int i = 0; i < g.size(); ++i) {
        const auto& c = map.gameCardList[i];
        // Position, kind and being uncovered must all hold for the same card.
        if (at(c, x, y) && kindOk(c.specialType) && g.uncovered(i)) return "";
    }
    return std::string("no face-up ") + what + " at (" + std::to_string(static_cast<int>(x)) +
           ", " + std::to_string(static_cast<int>(y)) + ")";
}

}  // namespace

// check dereferences the result for levels 30, 50, 70 and 90 without testing it, so those cases
// have to stay. The spot for level 10 is written out again in checkLevel10.
std::optional<Anchor> TutorialLevels::anchor(int level) {
    switch (level) {
        case 10:
            return Anchor{-190, -129, SpecialGroup::Plus};
        case 30:
            return Anchor{-89, 161, SpecialGroup::Ice};
        case 50:
            return Anchor{-13, 289, SpecialGroup::Wild};
        case 70:
            return Anchor{-190, 165, SpecialGroup::Colour};
        case 90:
            return Anchor{-245, 70, SpecialGroup::ColourWild};
        default:
            return std::nullopt;
    }
}

// Ten cards in rows of 1 to 4. Row 3 lies at y = -111 with x = -153, -56, 41 and 138; its middle
// two are the spots checkLevel1 demands for the first two plays.
Shape TutorialLevels::firstLevelShape() {
    Shape s;
    s.name = "tutorial-pyramid";
    s.variant = "plain";
    const double pitch = 64;
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k <= row; ++k)
            s.slots.push_back({-7.5 + (k - row / 2.0) * 97, -111 + (3 - row) * pitch, 0, row});
    return s;
}

// Tries random presets until check accepts one. `map` changes only on success, and a level without
// presets returns true with nothing altered.
bool TutorialLevels::applyPresets(int level, rules::MapData& map, Rng& rng) {
    auto& cards = map.gameCardList;
    const BoardGraph g(cards);
    const int n = g.size();
    for (int attempt = 0; attempt < 4000; ++attempt) {
        rules::MapData trial = map;
        auto& tc = trial.gameCardList;
        Codes codes;
        // s1 is the rank of the first stock card. Its suit cannot be 0, as no code has been taken
        // yet.
        const int s1 = rng.range(1, 14);
        const int s1Suit = codes.take(s1, rng);
        const std::string topEntry = stockEntry(trial.drawCardSize - 1, s1, s1Suit);
        switch (level) {
            case 1: {
                // The opening three plays are fixed; the rest is searched for.
                trial.drawCardSize = 6;
                trial.drawCardList.clear();
                // Kept apart from `codes`, which already holds the s1 card that this level does
                // not use.
                Codes fixed;
                // Indexed by card, with 0 for not fixed. From the stock's 5, the ranks 6, 7 and 8
                // on cards 7, 8 and 4 follow one another as the three plays.
                const int plan[10] = {0, 0, 0, 0, 8, 0, 10, 6, 7, 12};
                const int suits[10] = {0, 0, 0, 0, 3, 0, 2, 1, 3, 4};
                for (int i = 0; i < 10; ++i) {
                    if (plan[i] == 0) continue;
                    tc[i].point = plan[i];
                    tc[i].color = suits[i];
                    fixed.used[rules::StockCode::deckCode(suits[i], plan[i])] = true;
                }
                fixed.used[rules::StockCode::deckCode(2, 5)] = true;
                trial.drawCardList.push_back(stockEntry(5, 5, 2));
                // The five open board cards and the five lower stock cards are what differs
                // between attempts.
                for (int i : {0, 1, 2, 3, 5}) presetCard(tc[i], rng.range(1, 14), fixed, rng);
                for (int i = 4; i >= 0; --i) {
                    const int r = rng.range(1, 14);
                    const int suit = fixed.take(r, rng);
                    trial.drawCardList.push_back(stockEntry(i, r, suit ? suit : 1));
                }
                break;
            }
            case 2: {
                // A chain of four from the first stock card, every other card far
                // from it, so that any order of play reaches the fourth card;
                // then a stock of cards that each fit some board card.
                std::vector<int> chain = {wrap(s1 + 1), wrap(s1 + 2), wrap(s1 + 3), wrap(s1 + 4)};
                // Five ranks in a row rule out seven together with their neighbours, which leaves
                // farRank six to choose from.
                std::vector<int> avoid = {s1, chain[0], chain[1], chain[2], chain[3]};
                int next = 0;
                for (int i = 0; i < n; ++i) {
                    // The chance spreads the chain over different uncovered cards on each attempt.
                    // Fewer than four may get placed, and then check decides whether the board
                    // still works.
                    if (g.uncovered(i) && next < 4 && rng.chance(0.7))
                        presetCard(tc[i], chain[next++], codes, rng);
                }
                for (int i = 0; i < n; ++i)
                    if (tc[i].point == 0) presetCard(tc[i], farRank(avoid, rng), codes, rng);
                trial.drawCardSize = kLevel2Stock;
                // topEntry was built for the stock size the map came with, so the top card is
                // written anew for index 19.
                trial.drawCardList = {stockEntry(kLevel2Stock - 1, s1, s1Suit)};
                for (int i = kLevel2Stock - 2; i >= 0; --i) {
                    // One rank up or down from a random board card: a 1 gives a 13 or a 2. When
                    // all four suits are used, suit 1 is repeated, because notPreset demands a
                    // card in every slot.
                    const int fits = tc[rng.range(0, n)].point;
                    const int r = wrap(fits + (rng.chance(0.5) ? 1 : -1));
                    const int suit = codes.take(r, rng);
                    trial.drawCardList.push_back(stockEntry(i, r, suit ? suit : 1));
                }
                break;
            }
            case 5:
            case 10: {
                // Level 5: nothing fits the first stock card. Level 10: only the
                // Plus card (A and K) fits it, a 2 or a Q.
                const int top = level == 10 ? (rng.chance(0.5) ? 2 : 12) : s1;
                // Taking from a copy leaves the top card unmarked in `codes`. The board ranks
                // chosen below stay at least two away from it, so they cannot claim the same card.
                Codes stockCodes = codes;
                const int suit = level == 10 ? stockCodes.take(top, rng) : s1Suit;
                // Whichever plus kind the card had is replaced, so that it fits the first stock
                // card chosen above.
                for (auto& c : tc)
                    if (rules::isPlus(c.specialType)) c.specialType = rules::Plus + 4;
                // Covered cards are left without a preset, as they play no part in the first move.
                for (int i = 0; i < n; ++i)
                    if (g.uncovered(i) && tc[i].specialType == rules::Normal)
                        presetCard(tc[i], farRank({top}, rng), codes, rng);
                trial.drawCardList = {stockEntry(trial.drawCardSize - 1, top, suit ? suit : 1)};
                break;
            }
            case 15: {
                int give = -1;
                for (int i = 0; i < n; ++i)
                    if (tc[i].specialType == rules::Give) give = i;
                // Another attempt could not help, since attempts change ranks and stock here but
                // never add a +2 card.
                if (give < 0) return false;
                int rank = s1;
                // With s1 at 12, two covers get 13 and 1, so they can be played in turn from the
                // first stock card.
                for (int a : g.above(give)) {
                    rank = wrap(rank + 1);
                    presetCard(tc[a], rank, codes, rng);
                }
                trial.drawCardList = {topEntry};
                break;
            }
            default:
                return true;
        }
        // The choices above only make a good layout likely; this check is what decides.
        if (check(level, trial).empty()) {
            map = std::move(trial);
            return true;
        }
    }
    // Every attempt failed, and `map` is as it was passed in.
    return false;
}

std::string TutorialLevels::check(int level, const rules::MapData& map) {
    switch (level) {
        case 1:
            return checkLevel1(map);
        case 2:
            return checkLevel2(map);
        case 5:
            return checkLevel5(map);
        case 10:
            return checkLevel10(map);
        case 15:
            return checkLevel15(map);
        case 30: {
            // Copied, because the optional that anchor returns is a temporary.
            const Anchor a = *anchor(level);
            std::string f = checkAnchor(
                map, a.x, a.y, [](int k) { return k == rules::Ice; }, "ice card");
            if (!f.empty()) return f;
            const BoardGraph g(map.gameCardList);
            // Visible ice is not enough for this lesson; a hammer must also lie covered, to turn
            // up during play.
            for (int i = 0; i < g.size(); ++i)
                if (map.gameCardList[i].specialType == rules::Hammer && !g.uncovered(i)) return "";
            return "no hidden hammer";
        }
        case 50:
            return checkAnchor(
                map, anchor(level)->x, anchor(level)->y, [](int k) { return k == rules::Wild; },
                "wild card");
        case 70:
            return checkAnchor(
                map, anchor(level)->x, anchor(level)->y,
                [](int k) { return k == rules::Red || k == rules::Black; }, "colour card");
        case 90:
            return checkAnchor(
                map, anchor(level)->x, anchor(level)->y,
                [](int k) { return k == rules::Red_Wild || k == rules::Black_Wild; },
                "coloured wild card");
        // Other levels have no lesson layout to meet, so they pass.
        default:
            return "";
    }
}

}  // namespace levelgen
