// Paying for a booster: from the player's stock first, then with coins, and
// the coin shop when the coins are short.
#include "BoosterSceneFixture.h"
#include "engine/Text.h"
#include "game/ShopLayer.h"
#include "game/rules/CardKinds.h"

namespace {

// One booster as the player uses it on the peaks layout of level 26.
struct BoosterCase {
    const char* name;
    GameControl::Booster booster;
    // Points to the GameData count of this booster, so that the same test can read it in live and
    // in saved data.
    int32_t GameData::*held;
    engine::Node* GameControl::*button;
    // The mission that counts uses of this booster, whether paid from stock or with coins.
    int mission;
    // Brings the level to where the booster can be used.
    void (*prepare)(GameControl&);
    // Wild and undo are tapped as buttons; the five cards go through their handler, since the
    // stock is not empty in these tests.
    void (*use)(GameControl&);
    // The stock size or the current card tell whether it acted.
    bool (*acted)(GameControl&, size_t stockBefore);
};

// gtest finds this by argument lookup, so it must stay in the struct's namespace. Without it a
// failing case would be printed as raw bytes.
void PrintTo(const BoosterCase& c, std::ostream* os) {
    *os << c.name;
}

// Gives the undo something to take back.
void drawOne(GameControl& gc) {
    engine::Driver::tapNode(*gc.drawCards.back()->node());
    engine::Engine::instance().advance(0.5);
}

// Does nothing before the first use. Before the second, the wild from the first is still the
// current card, and the check for a wild would pass without a new one, so it is covered first.
void playOnTheWild(GameControl& gc) {
    if (!gc.isWildCard()) return;
    // Slots can be null. One card is enough, because after it the wild is no longer current.
    for (Card* c : gc.gameCards)
        if (c && c->faceUp() && c->canClick) {
            engine::Driver::tapNode(*c->node());
            break;
        }
    engine::Engine::instance().advance(0.8);
}

const BoosterCase kBoosters[] = {
    {"wild", GameControl::Booster::Wild, &GameData::tool_wild, &GameControl::wildBtn, 5,
     playOnTheWild, [](GameControl& gc) { engine::Driver::tapNode(*gc.wildBtn); },
     [](GameControl& gc, size_t) { return gc.isWildCard(); }},
    {"add5", GameControl::Booster::Add5, &GameData::tool_add5, &GameControl::add5Btn, 13,
     [](GameControl&) {}, [](GameControl& gc) { gc.onAdd5CardClick(); },
     [](GameControl& gc, size_t before) { return gc.drawCards.size() == before + 5; }},
    {"undo", GameControl::Booster::Undo, &GameData::tool_back, &GameControl::undoBtn, 12, drawOne,
     [](GameControl& gc) { engine::Driver::tapNode(*gc.undoBtn); },
     [](GameControl& gc, size_t before) { return gc.drawCards.size() == before + 1; }},
};

class BoosterPayTest : public BoosterSceneTest, public ::testing::WithParamInterface<BoosterCase> {
  protected:
    // Uses the booster once; whether it acted.
    bool useOnce(GameControl& gc) {
        const BoosterCase& b = GetParam();
        b.prepare(gc);
        // Taken after prepare, which draws a card for the undo; taken earlier, the undo's expected
        // stock + 1 would be off by one.
        const size_t stock = gc.drawCards.size();
        b.use(gc);
        // Read before time moves on, so a booster has to take effect within the click, not after
        // an animation.
        const bool acted = b.acted(gc, stock);
        advance(1.0);
        return acted;
    }
};

TEST_P(BoosterPayTest, AHeldBoosterIsSpentBeforeCoinsAndSavedAtOnce) {
    const BoosterCase& b = GetParam();
    peaks(26, 20);
    GameData& gd = DataManager::GetGameData();
    // One held and plenty of coins: the first use must take the held one and leave the 5000 alone,
    // the second has only coins to take.
    gd.*b.held = 1;
    gd.coin = 5000;
    watchMission(b.mission);
    GameControl& gc = play(26);
    engine::Node* button = gc.*b.button;
    EXPECT_TRUE(childShown(button, "numBg"));
    EXPECT_FALSE(childShown(button, "coinBg"));
    EXPECT_EQ(label(button, "numBg/Text"), "1");

    ASSERT_TRUE(useOnce(gc));
    EXPECT_EQ(gd.*b.held, 0);
    EXPECT_EQ(saved().*b.held, 0) << "saved when spent";
    EXPECT_EQ(coins(), 5000);
    EXPECT_FALSE(childShown(button, "numBg"));
    EXPECT_TRUE(childShown(button, "coinBg"));
    EXPECT_EQ(missionCount(b.mission), 1);

    // Asked for before the second use, the one paid in coins. For the wild it is 1500, so 3500
    // should be left.
    const int price = gc.boosterPrice(b.booster);
    ASSERT_TRUE(useOnce(gc));
    EXPECT_EQ(coins(), 5000 - price);
    EXPECT_EQ(saved().coin, 5000 - price);
    // The level keeps its own coin count and label, and both must follow the purchase along with
    // the saved data.
    EXPECT_EQ(gc.coinNum, 5000 - price);
    EXPECT_EQ(gc.coinText->text, Utils::FormatMoney(5000 - price));
    EXPECT_EQ(missionCount(b.mission), 2);
}

TEST_P(BoosterPayTest, TooFewCoinsOpenTheShopAndChangeNothingElse) {
    const BoosterCase& b = GetParam();
    peaks(26, 20);
    watchMission(b.mission);
    // The coins have to be set before the level exists to be asked for its price. The prices are
    // therefore written out here and compared with the level's own below.
    const int price = GameControl::Booster::Wild == b.booster   ? 1500
                      : GameControl::Booster::Add5 == b.booster ? 500
                                                                : 200;
    // One coin short is the tightest case in which the purchase must be refused.
    DataManager::GetGameData().coin = price - 1;
    GameControl& gc = play(26);
    ASSERT_EQ(gc.boosterPrice(b.booster), price);
    // Empties the sound record, so the checks below hear only the attempt.
    sounds();

    EXPECT_FALSE(useOnce(gc));
    engine::Node* shop = gc.node()->find("shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(coins(), price - 1);
    EXPECT_EQ(missionCount(b.mission), 0);
    const auto s = sounds();
    // The click itself is heard, but none of the sounds of a booster at work.
    EXPECT_TRUE(contains(s, "button"));
    EXPECT_FALSE(contains(s, "undo"));
    EXPECT_FALSE(contains(s, "buy_wild"));

    // Closing takes the shop out of the tree at once, with no wait before the next check.
    tapButton(shop->find("panel/closeBtn"));
    EXPECT_EQ(gc.node()->find("shop"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Boosters, BoosterPayTest, ::testing::ValuesIn(kBoosters),
                         [](const auto& info) { return std::string(info.param.name); });

using ShopTest = BoosterSceneTest;

TEST_F(ShopTest, TheShopsVideoPaysItsCoinsAndTheBoosterCanThenBeBought) {
    peaks(26, 20);
    DataManager::GetGameData().coin = 600;  // the wild costs 1500 here
    // Today's sticker pack has come with an earlier video: coins alone.
    TimeManger::GetTimeInfo().adsDay = engine::Clock::dayOfYear();
    GameControl& gc = play(26);
    startVideos();
    EventSink::reset();
    tapButton(gc.wildBtn);
    engine::Node* shop = gc.node()->find("shop");
    ASSERT_NE(shop, nullptr);
    advance(0.5);  // the shop pops in; a button still at scale 0 takes no tap

    auto message = [&] { return shop->find("panel/Text")->get<engine::Text>()->text; };
    EXPECT_EQ(message(), "Not enough coins for this booster.\nWatch a video for free coins!");

    // A video closed early pays nothing and the shop stays.
    VideoNetwork::setMode(VideoNetwork::Mode::Close);
    // The mode is set before the tap, so that this video ends early.
    tapButton(shop->find("panel/videoBtn"));
    advance(VideoNetwork::videoSeconds() + 1.5);
    EXPECT_EQ(coins(), 600);
    ASSERT_EQ(gc.node()->find("shop"), shop);

    VideoNetwork::setMode(VideoNetwork::Mode::Complete);
    tapButton(shop->find("panel/videoBtn"));
    // Clicks are counted when tapped, so the video closed early is one of the two; successes count
    // only the finished one.
    EXPECT_EQ(eventCount("video_free_coin_click"), 2);
    EXPECT_EQ(eventLevel("video_free_coin_click"), 26);
    advance(VideoNetwork::videoSeconds() + 0.5);
    // The reward popup over the level has paid and saved the coins; the
    // level's counter follows them when they fly.
    engine::Node* reward = gc.node()->find("reward");
    ASSERT_NE(reward, nullptr);
    // A video pays 1000, as the message below shows: 600 becomes 1600, which covers the wild's
    // 1500.
    EXPECT_EQ(coins(), 600 + ShopLayer::kVideoCoins);
    EXPECT_EQ(saved().coin, 600 + ShopLayer::kVideoCoins);
    EXPECT_EQ(eventCount("video_free_coin_success"), 1);
    EXPECT_EQ(message(), "You have 1,600 coins now.\nEnough for your booster!")
        << "no stale \"Not enough coins\"";
    // Gives the popup time to open before its button is tapped.
    advance(0.6);
    tapButton(reward->find("claimBtn"));
    // Until the claim only the saved total is checked; from here the level's own counter has to
    // match it.
    EXPECT_EQ(gc.coinNum, 600 + ShopLayer::kVideoCoins);
    advance(2.5);
    EXPECT_EQ(gc.node()->find("reward"), nullptr);
    // The coins were credited when the popup came up, so claiming must not add them a second time.
    EXPECT_EQ(coins(), 600 + ShopLayer::kVideoCoins) << "one credit per video";

    tapButton(shop->find("panel/closeBtn"));
    advance(0.1);
    tapButton(gc.wildBtn);
    EXPECT_TRUE(gc.isWildCard());
    // 1600 less 1500 leaves 100.
    EXPECT_EQ(coins(), 600 + ShopLayer::kVideoCoins - 1500);
}

TEST_F(ShopTest, AVideoThatStillLeavesThePlayerShortSaysSo) {
    peaks(26, 20);
    DataManager::GetGameData().coin = 100;
    GameControl& gc = play(26);
    startVideos();
    tapButton(gc.wildBtn);
    engine::Node* shop = gc.node()->find("shop");
    ASSERT_NE(shop, nullptr);
    advance(0.5);
    tapButton(shop->find("panel/videoBtn"));
    advance(VideoNetwork::videoSeconds() + 0.5);
    // 100 + 1000 is 1100, still under the 1500 for the wild, so the text asks for another video
    // instead of saying there is enough.
    EXPECT_EQ(shop->find("panel/Text")->get<engine::Text>()->text,
              "You have 1,100 coins now.\nWatch another video for more!");
}

}  // namespace

namespace {

TEST_F(ShopTest, TwoTapsOnTheVideoInOneFrameWatchOneVideoAndPayOnce) {
    peaks(26, 20);
    DataManager::GetGameData().coin = 100;
    GameControl& gc = play(26);
    startVideos();
    EventSink::reset();
    tapButton(gc.wildBtn);
    engine::Node* shop = gc.node()->find("shop");
    ASSERT_NE(shop, nullptr);
    advance(0.5);
    // Taken once before the first tap, so both taps hit the same point whatever the first one
    // changes.
    const engine::Vec3 at = shop->find("panel/videoBtn")->worldPosition();
    auto& in = engine::Engine::instance().input();
    // The presses go straight to the input with no advance between them, which puts both in one
    // frame.
    for (int i = 0; i < 2; ++i) {
        in.pointerDown({at.x, at.y});
        in.pointerUp({at.x, at.y});
    }
    advance(VideoNetwork::videoSeconds() + 0.5);
    // The second tap must be stopped before it is even counted as a click, not just before the
    // payment.
    EXPECT_EQ(eventCount("video_free_coin_click"), 1);
    EXPECT_EQ(eventCount("video_free_coin_success"), 1);
    // One payment makes 1100; a second would make 2100.
    EXPECT_EQ(saved().coin, 100 + ShopLayer::kVideoCoins);
}

}  // namespace
