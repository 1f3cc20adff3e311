// The start button: its life and cost faces, the lives rule and the slide to
// the shop page when the coins are short.
#include "MainSceneFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "state/GameConfig.h"

namespace {

// One row of the table: the record on entering, the face and number the button has to show, and
// the record expected after the tap.
struct Start {
    const char* name;
    int level, lives, coins;
    const char* face;  // "life" or "cost"
    int shown;         // lives, or the coin cost
    bool starts;
    int livesAfter, coinsAfter;
};

// GoogleTest finds this overload by argument type and prints the case name in a failure instead of
// the bytes of the struct.
void PrintTo(const Start& s, std::ostream* os) {
    *os << s.name;
}

class StartButtonTest : public MainSceneTest, public ::testing::WithParamInterface<Start> {};

TEST_P(StartButtonTest, SpendsALifeOrTheEntryPriceOrShowsTheShop) {
    const Start& c = GetParam();
    data().curlevel = c.level;
    data().life = c.lives;
    data().coin = c.coins;
    DataManager::SetGameData();
    // Without a streak, entering at level 32 or later would open one with its popup, which would
    // matter for the level 95 row.
    timers().winCount = 3;  // a streak runs already: nothing opens on entering
    MainScene& m = enter();
    advance(1);
    nlohmann::json before = state();
    EXPECT_EQ(before["startButton"]["face"], c.face);
    EXPECT_EQ(before["startButton"]["number"], c.shown);
    // Lives decide which of the two number labels is in use, so the text is read from the one that
    // belongs to the expected face.
    engine::Node* shown = at(
        ui(c.lives > 0 ? "startNode/startBtn/lifeNode/cost" : "startNode/startBtn/costNode/cost"));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->get<engine::Text>()->text, Utils::FormatMoney(c.shown))
        << "grouped like every coin amount";
    EXPECT_EQ(before["startButton"]["level"], c.level);
    EXPECT_EQ(before["page"], 1);
    // Takes out the sounds of entering, so the count below sees only the tap.
    sounds();

    tap(ui("startNode/startBtn"));
    EXPECT_EQ(count(sounds(), "button"), 1);
    // Covers both outcomes: the change to the game scene and the quarter second glide to the shop.
    advance(0.6);
    const GameData saved = savedGameData();
    EXPECT_EQ(saved.life, c.livesAfter);
    EXPECT_EQ(saved.coin, c.coinsAfter);
    if (c.starts) {
        EXPECT_EQ(sceneName(), "GameScene");
        return;
    }
    // Nothing spent, no level: the pager glides to the shop in a quarter second.
    EXPECT_EQ(sceneName(), "MainScene");
    // Page 0 is the shop and page 1, checked before the tap, is the main page.
    EXPECT_NEAR(ConstValue::pageView->position(), 0, 1e-3);
    EXPECT_EQ(state()["page"], 0);
    EXPECT_TRUE(at("bottomBg/selectBtn0")->activeSelf());
    EXPECT_FALSE(at("bottomBg/selectBtn1")->activeSelf());
    EXPECT_EQ(state()["coins"], Utils::FormatMoney(c.coins));
    // The same scene object is still current, so the main scene was not rebuilt.
    EXPECT_EQ(&m, ConstValue::main);
}

// A life is spent before coins: threeLives goes from 3 to 2 and keeps its 500 coins. The price
// rows sit on the edges: 999 is one coin short of 1000 and 1000 is just enough, while level 20
// costs 1500, so 1499 fails. The level 95 row takes its price from getCostByLv, so it follows the
// price table.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartButtonTest,
    ::testing::Values(Start{"noLivesShortByOneCoin", 19, 0, 999, "cost", 1000, false, 0, 999},
                      Start{"noLivesExactPrice", 19, 0, 1000, "cost", 1000, true, 0, 0},
                      Start{"threeLives", 19, 3, 500, "life", 3, true, 2, 500},
                      Start{"pricierLevel", 95, 0, 5000, "cost", GameConfig::getCostByLv(95), true,
                            0, 5000 - GameConfig::getCostByLv(95)},
                      Start{"level20PriceRises", 20, 0, 1499, "cost", 1500, false, 0, 1499}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainSceneTest, TheTopBarShowsCoinsNameAndAvatar) {
    data().curlevel = 8;
    data().coin = 1234567;
    data().name = "";
    data().icon = 2;
    MainScene& m = enter();
    EXPECT_EQ(m.coinText->text, "1,234,567");
    EXPECT_EQ(m.nameText->text, "Guest") << "an empty name is shown as Guest";
    EXPECT_EQ(data().name, "Guest") << "and stored so";
    EXPECT_EQ(m.iconImage->picture(), "teamPrfab/touxianp2");
    EXPECT_EQ(m.curLevel, 8);
}

TEST_F(MainSceneTest, TheMainBackgroundFollowsTheSection) {
    data().curlevel = 300;
    timers().mapIndex = 8;
    MainScene& m = enter();
    EXPECT_EQ(m.mainBg->picture(), "bg/main_bg_2");
}

TEST_F(MainSceneTest, TheProfileButtonOnlyPlaysItsSoundForNow) {
    data().curlevel = 30;
    enter();
    advance(1);
    // Emptied first, since the comparison below wants the button sound and nothing else.
    sounds();
    tap("topBg/iconBtn");
    EXPECT_EQ(sounds(), std::vector<std::string>{"button"});
}

}  // namespace
