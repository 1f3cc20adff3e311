// Booster prices by level and their rises within a level, as paid in coins.
#include "BoosterSceneFixture.h"

namespace {

// Both lists give the price of each purchase in order. The last value stands twice, so the test
// also sees that the price stops after two rises; wild is one number because its price stays
// level.
struct Prices {
    int level;
    int wild;
    std::vector<int> add5;
    std::vector<int> undo;
};

void PrintTo(const Prices& p, std::ostream* os) {
    *os << "level " << p.level;
}

// A price as the badges show it, with thousands separators like the coin counter.
std::string badge(int price) {
    const std::string digits = std::to_string(price);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits still to come are a multiple of three: 10400 gets one at
        // i = 2, with three left. The i > 0 check keeps one from leading 750.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

class BoosterPriceTest : public BoosterSceneTest, public ::testing::WithParamInterface<Prices> {};

TEST_P(BoosterPriceTest, CoinPricesStartByLevelAndRiseTwiceWithinIt) {
    const Prices& p = GetParam();
    peaks(p.level, 20);
    DataManager::GetGameData().coin = 100000;
    GameControl& gc = play(p.level);
    // One literal text checks badge() itself, which the other label checks lean on.
    if (p.level == 310) {
        EXPECT_EQ(label(gc.wildBtn, "coinBg/Text"), "8,400");
    }
    EXPECT_EQ(label(gc.add5Btn, "coinBg/Text"), badge(p.add5[0]));
    EXPECT_EQ(label(gc.undoBtn, "coinBg/Text"), badge(p.undo[0]));
    EXPECT_EQ(label(gc.wildBtn, "coinBg/Text"), badge(p.wild));

    for (size_t i = 0; i < p.undo.size(); ++i) {
        // The draw gives the undo a move to take back. Coins are read after it, so the difference
        // is the undo's price alone.
        tapStock(gc);
        advance(0.5);
        const int before = coins();
        tapButton(gc.undoBtn);
        EXPECT_EQ(before - coins(), p.undo[i]) << "undo " << i + 1;
        const int next = p.undo[std::min(i + 1, p.undo.size() - 1)];
        EXPECT_EQ(label(gc.undoBtn, "coinBg/Text"), badge(next));
        advance(0.7);
    }
    for (size_t i = 0; i < p.add5.size(); ++i) {
        const int before = coins();
        // Called directly because the stock still holds cards, while the button is offered once
        // the stock is out.
        gc.onAdd5CardClick();
        EXPECT_EQ(before - coins(), p.add5[i]) << "five cards " << i + 1;
        const int next = p.add5[std::min(i + 1, p.add5.size() - 1)];
        EXPECT_EQ(label(gc.add5Btn, "coinBg/Text"), badge(next));
    }
    for (int i = 0; i < 2; ++i) {
        advance(1.0);
        const int before = coins();
        tapButton(gc.wildBtn);
        EXPECT_EQ(before - coins(), p.wild) << "wild " << i + 1;
        EXPECT_EQ(label(gc.wildBtn, "coinBg/Text"), badge(p.wild));
        advance(1.0);
        // A wild on a wild is refused, so a board card has to cover the first one before the
        // second can be bought.
        tap(gc.gameCards[3 + i]);  // the 7, then the 8, on the wild
        advance(0.8);
    }
    EXPECT_EQ(saved().coin, coins()) << "every purchase is saved";

    // A new level starts the rises afresh.
    GameControl& again = play(p.level);
    EXPECT_EQ(again.boosterPrice(GameControl::Booster::Add5), p.add5[0]);
    EXPECT_EQ(again.boosterPrice(GameControl::Booster::Undo), p.undo[0]);
    EXPECT_EQ(label(again.add5Btn, "coinBg/Text"), badge(p.add5[0]));
}

INSTANTIATE_TEST_SUITE_P(
    Levels, BoosterPriceTest,
    ::testing::Values(Prices{25, 1500, {500, 750, 1000, 1000}, {200, 300, 400, 400}},
                      Prices{310, 8400, {5200, 7800, 10400, 10400}, {770, 1155, 1540, 1540}}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

}  // namespace
