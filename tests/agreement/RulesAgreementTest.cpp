// The game scene and the level tools' solver model play the same seeded deal
// with the same taps: every counter must agree after every tap, so that the
// difficulty figures the tools measure are the game's.
#include <sstream>

#include "game/rules/CardKinds.h"
#include "game/rules/LevelRules.h"
#include "tests/game/GameSceneFixture.h"
#include "tools/levelgen/CompiledLevel.h"
#include "tools/levelgen/Deal.h"
#include "tools/levelgen/Rng.h"
#include "tools/levelgen/Sim.h"

namespace {

using levelgen::Sim;
using rules::LevelRules;

class RulesAgreementTest : public GameSceneTest {
  protected:
    // Runs the scene until what the tap set going is over: uncovered cards
    // turned up, hammer blows landed, cards flown into the stock.
    void settle(GameControl& gc) {
        advance(1.2);
        auto busy = [&gc] {
            if (gc.panel->activeSelf() || gc.clickNum > 0 || gc.addCarding > 0) return true;
            for (Card* c : gc.gameCards)
                if (c && c->m_jumping) return true;
            for (Card* c : gc.drawCards)
                if (c->m_jumping) return true;
            return false;
        };
        for (int idle = 0, i = 0; idle < 2 && i < 60; ++i) {
            idle = busy() ? 0 : idle + 1;
            advance(0.5);
        }
    }

    static std::string faceText(const rules::CardFace& f) {
        std::ostringstream s;
        s << "rank " << f.point << " suit " << f.color << " kind " << f.specialType;
        return s.str();
    }

    // Every counter of the scene against the model; the first difference.
    static std::string differences(GameControl& gc, const Sim& sim, int level) {
        std::ostringstream out;
        auto same = [&out](const char* what, long game, long model) {
            if (game != model) out << what << ": game " << game << ", model " << model << "; ";
        };
        const int n = sim.level().cardCount;
        same("board cards", static_cast<long>(gc.gameCards.size()), n);
        for (int i = 0; i < n && i < static_cast<int>(gc.gameCards.size()); ++i) {
            Card* c = gc.gameCards[i];
            const std::string at = "card " + std::to_string(i);
            same((at + " on the board").c_str(), c != nullptr, !sim.isRemoved(i));
            if (!c || sim.isRemoved(i)) continue;
            same((at + " face up").c_str(), c->faceUp(), sim.isFaceUp(i));
            if (!(c->face() == sim.face(i)))
                out << at << ": game " << faceText(c->face()) << ", model " << faceText(sim.face(i))
                    << "; ";
        }
        same("stock cards", static_cast<long>(gc.drawCards.size()), sim.stockLeft());
        for (int i = 0; i < sim.stockLeft() && i < static_cast<int>(gc.drawCards.size()); ++i) {
            const rules::CardFace g = gc.drawCards[i]->face(), m = sim.stockCard(i);
            if (g.point != m.point || g.specialType != m.specialType ||
                (g.point != 0 && g.color != m.color))
                out << "stock " << i << ": game " << faceText(g) << ", model " << faceText(m)
                    << "; ";
        }
        if (!gc.curCard)
            out << "the game has no current card; ";
        else if (!(gc.curCard->face() == sim.current()))
            out << "current: game " << faceText(gc.curCard->face()) << ", model "
                << faceText(sim.current()) << "; ";
        same("missNum", gc.missNum, sim.missNum());
        same("matchNums", gc.matchNums, sim.matchNums());
        same("hitNums", gc.hitNums, sim.hitNums());
        same("hitType", gc.hitType, sim.hitType());
        same("scoreNum", gc.scoreNum, sim.score());
        same("starNum", gc.starNum, LevelRules::starsForScore(sim.score()));
        same("totalMatchNum", gc.totalMatchNum, sim.coins());
        if (LevelRules::keepsUndoHistory(level))
            same("undo history", static_cast<long>(gc.undoCards.size()), sim.historySize());
        return out.str();
    }

    // Opens `level` on `seed` and plays it to its end through both, choosing
    // each move at random from the model's playable cards; draws when none.
    // Returns the number of taps made.
    int playBoth(int level, uint64_t seed) {
        engine::Random::seed(seed);
        GameControl& gc = play(level);
        const auto compiled = levelgen::CompiledLevel::compile(gc.mapData, level);
        const auto deal = levelgen::Deal::make(compiled, gc.dealRandom.seed());
        Sim sim(compiled, deal);
        sim.opening();
        settle(gc);
        std::string diff = differences(gc, sim, level);
        EXPECT_EQ(diff, "") << "level " << level << " seed " << seed << " after the opening";
        levelgen::Rng choose(seed);
        int taps = 0;
        for (; taps < 200 && diff.empty() && !sim.won(); ++taps) {
            std::array<int8_t, levelgen::kMaxBoardCards> moves;
            const int count = sim.playable(moves);
            std::string what;
            if (count > 0) {
                const int i = moves[choose.range(0, count)];
                what = "card " + std::to_string(i);
                tap(gc.gameCards[i]);
                sim.play(i);
            } else if (sim.canDraw()) {
                what = "the stock";
                tapStock(gc);
                sim.drawByTap();
            } else {
                break;
            }
            settle(gc);
            diff = differences(gc, sim, level);
            EXPECT_EQ(diff, "") << "level " << level << " seed " << seed << ", tap " << taps + 1
                                << " on " << what;
        }
        if (diff.empty() && sim.won()) {
            advance(6);
            int coins = sim.coins() + LevelRules::kWinCoins;
            for (int i = 0; i < sim.stockLeft(); ++i) coins += LevelRules::stockLeftCoins(i);
            EXPECT_EQ(gc.starNum, sim.stars()) << "level " << level << " seed " << seed;
            EXPECT_EQ(gc.totalMatchNum, coins) << "level " << level << " seed " << seed;
        }
        return taps;
    }
};

// The hammer race of tests/fixtures/game/Maps/map9101 and layouts once shipped
// as levels 522, 923, 859 and 1185 (map9102..9105): +2, coin, colour, chained,
// ice, hammer, arrow, two-rank and wild cards.
TEST_F(RulesAgreementTest, SameDealSameTapsSameCountersAfterEveryTap) {
    int taps = 0;
    for (int level : {9101, 9102, 9103, 9104, 9105})
        for (uint64_t seed : {1, 2, 3}) taps += playBoth(level, seed);
    EXPECT_GT(taps, 12 * 10) << "the deals were played, not stopped at once";
}

}  // namespace
