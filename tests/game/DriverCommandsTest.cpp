// The driver's level commands and the "level" part of "state", in-process.
#include "GameSceneFixture.h"
#include "game/rules/CardKinds.h"

namespace {

using nlohmann::json;
using DriverCommandsTest = GameSceneTest;

// Feeds driver commands as JSON text to the in-process driver and checks the replies to tapCard,
// tapStock and state, partly against the game's own objects. The levels are opened with play(),
// which returns once input is free, or with open(), which returns while the opening still runs.
// Between commands advance() moves game time, because several refusals depend on a card that is
// still turning or not yet ready. levelState() and errorOf() both go through send(), so state and
// errors are read by the same route as the taps.
json send(const json& cmd) {
    return engine::Driver::instance().handleLine(cmd.dump());
}

// Indexing the reply with a missing key yields a null value instead of failing, so a test for the
// absence of "level" has to use contains() on the whole reply.
json levelState() {
    return send({{"cmd", "state"}})["level"];
}

// An unexpected success fails here with the full reply printed, and the empty string returned then
// fails the caller's comparison as well.
std::string errorOf(const json& cmd) {
    json r = send(cmd);
    EXPECT_FALSE(r["ok"].get<bool>()) << r.dump();
    return r.value("error", "");
}

TEST_F(DriverCommandsTest, TapCardRefusesCardsThatCannotTakeATapNow) {
    GameControl& gc = play(12);
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}}), "missing whole-number field \"key\"");
    // A number sent as text is not converted; it gets the same answer as no key at all.
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", "1"}}), "missing whole-number field \"key\"");
    // The board of this level has five cards, keys 0 to 4, so 99 and -1 test both sides of the
    // range.
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", 99}}), "no board card has key 99");
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", -1}}), "no board card has key -1");
    // Card 0 starts under two others. Playing cards 1 and 2 below takes both off it, which is what
    // lets the later taps reach it.
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", 0}}), "card 0 is face down");
    ASSERT_TRUE(send({{"cmd", "tapCard"}, {"key", 1}})["ok"].get<bool>());
    // A played card keeps its key, so this error differs from the one for a key that never
    // existed.
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", 1}}), "card 1 has left the board");
    ASSERT_TRUE(send({{"cmd", "tapCard"}, {"key", 2}})["ok"].get<bool>());
    // Uncovered but still turning over for 0.2 s.
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", 0}}), "card 0 is face down");
    // Halfway through the 0.2 s turn the card still counts as face down; the next 0.15 s brings
    // the total to 0.25 s, past its end.
    advance(0.1);
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", 0}}), "card 0 is face down");
    advance(0.15);
    json late = send({{"cmd", "tapCard"}, {"key", 0}});
    EXPECT_TRUE(late["ok"].get<bool>()) << late.dump();
    // "ok" says the tap was delivered and "played" says whether the rules took the card. The 9 is
    // three ranks from the 6, so it stays on the board.
    EXPECT_FALSE(late["played"].get<bool>()) << "a 9 on the 6";
    EXPECT_NE(gc.gameCards[0], nullptr);
}

TEST_F(DriverCommandsTest, NothingTakesATapWhileTheOpeningBlocksInput) {
    GameControl& gc = open(12);
    // At 1.7 s card 1 is already face up while the panel is still up. The two asserts below pin
    // that moment, so the refusals can only come from the panel and not from a face-down card.
    runToSinceStart(1.7);
    ASSERT_TRUE(gc.gameCards[1]->faceUp());
    ASSERT_TRUE(gc.panel->activeSelf());
    const std::string blocked = "input is blocked while the level animates (panel is up)";
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", 1}}), blocked);
    EXPECT_EQ(errorOf({{"cmd", "tapStock"}}), blocked);
    EXPECT_TRUE(levelState()["inputBlocked"].get<bool>());
    EXPECT_FALSE(levelState()["board"][1]["tappable"].get<bool>());
    EXPECT_NE(gc.gameCards[1], nullptr);
}

TEST_F(DriverCommandsTest, TapCardAnswersWhetherTheCardWasPlayed) {
    play(12);
    json refused = send({{"cmd", "tapCard"}, {"key", 3}});  // a 7 on the 4 of clubs
    EXPECT_TRUE(refused["ok"].get<bool>());
    EXPECT_FALSE(refused["played"].get<bool>());
    EXPECT_EQ(refused["action"], "refused");
    // play() empties the sound log before it returns, so this is the refused tap's sound alone.
    EXPECT_EQ(sounds(), std::vector<std::string>{"nopick"});
    json played = send({{"cmd", "tapCard"}, {"key", 1}});
    EXPECT_TRUE(played["played"].get<bool>());
    EXPECT_EQ(played["action"], "play");

    GameControl& chain = play(52);
    send({{"cmd", "tapStock"}});
    advance(0.5);
    json broke = send({{"cmd", "tapCard"}, {"key", 0}});
    EXPECT_TRUE(broke["played"].get<bool>());
    EXPECT_EQ(broke["action"], "breakChain");
    // Breaking the chain counts as played, yet the card keeps its place in gameCards; only its
    // special type is cleared.
    EXPECT_EQ(chain.gameCards[0]->m_specialType, rules::Normal);
}

TEST_F(DriverCommandsTest, TapStockDrawsTheTopCardOrSaysWhyNot) {
    // Level 41 has a single stock card: the first tap draws it and the second finds nothing.
    GameControl& gc = play(41);
    json drew = send({{"cmd", "tapStock"}});
    EXPECT_TRUE(drew["drew"].get<bool>());
    EXPECT_EQ(drew["card"]["rank"], gc.curCard->m_point);
    EXPECT_EQ(errorOf({{"cmd", "tapStock"}}), "the stock is empty");

    play(12);
    send({{"cmd", "tapStock"}});
    // The next stock card takes no tap straight after a draw; 0.35 s later it does.
    EXPECT_EQ(errorOf({{"cmd", "tapStock"}}), "the top stock card does not take taps now");
    advance(0.35);
    EXPECT_TRUE(send({{"cmd", "tapStock"}})["drew"].get<bool>());

    GameControl& wild = play(57);
    // A draw held back by a wild current card is not an error: "ok" stays true, "drew" is false
    // with a reason, and the one stock card remains.
    json held = send({{"cmd", "tapStock"}});
    EXPECT_TRUE(held["ok"].get<bool>());
    EXPECT_FALSE(held["drew"].get<bool>());
    EXPECT_EQ(held["reason"], "the current card is a wild card");
    EXPECT_EQ(wild.drawCards.size(), 1u);
}

TEST_F(DriverCommandsTest, StateTellsTheBoardTheStockTheCurrentCardAndTheCounters) {
    play(12);
    json lv = levelState();
    EXPECT_EQ(lv["level"], 12);
    EXPECT_TRUE(lv["ready"].get<bool>());
    EXPECT_FALSE(lv["complete"].get<bool>());
    ASSERT_EQ(lv["board"].size(), 5u);
    json c0 = lv["board"][0];
    EXPECT_EQ(c0["key"], 0);
    EXPECT_EQ(c0["rank"], 9);
    EXPECT_EQ(c0["suit"], 1);
    EXPECT_EQ(c0["kind"], 0);
    EXPECT_FALSE(c0["faceUp"].get<bool>());
    EXPECT_EQ(c0["covering"], 2);
    EXPECT_FALSE(c0["tappable"].get<bool>());
    EXPECT_TRUE(c0["onBoard"].get<bool>());
    EXPECT_EQ(c0["position"], json::array({0.0, 120.0}));
    json c1 = lv["board"][1];
    EXPECT_TRUE(c1["tappable"].get<bool>());
    EXPECT_TRUE(c1["playable"].get<bool>());
    // Card 3 is the 7, which does not go on the current 4.
    EXPECT_FALSE(lv["board"][3]["playable"].get<bool>());
    ASSERT_EQ(lv["stock"].size(), 5u);
    EXPECT_EQ(lv["stock"][0]["rank"], 0) << "dealt when drawn";
    // The last entry is the top of the stock, matching drawCards.back(); the one before it cannot
    // be tapped yet.
    EXPECT_TRUE(lv["stock"][4]["tappable"].get<bool>());
    EXPECT_FALSE(lv["stock"][3]["tappable"].get<bool>());
    EXPECT_EQ(lv["current"]["rank"], 4);
    EXPECT_EQ(lv["current"]["suit"], 2);
    // The undo list already holds one draw entry before any move, so the card played below makes
    // it two.
    ASSERT_EQ(lv["undo"].size(), 1u);
    EXPECT_EQ(lv["undo"][0]["group"], "draw");
    for (const char* k : {"missNum", "matchNums", "hitNums", "hitType", "offIndex", "offNums",
                          "totalMatchNum", "scoreNum", "starNum", "clickNum", "addCarding",
                          "coinNum", "toolUndoNum", "toolWildNum", "toolAdd5Num"})
        EXPECT_TRUE(lv.contains(k)) << k;
    EXPECT_TRUE(lv["buttons"]["wildBtn"].get<bool>());

    send({{"cmd", "tapCard"}, {"key", 1}});
    lv = levelState();
    EXPECT_FALSE(lv["board"][1]["onBoard"].get<bool>());
    // Taking card 1 away leaves one of the two cards that covered card 0.
    EXPECT_EQ(lv["board"][0]["covering"], 1);
    EXPECT_EQ(lv["current"]["key"], 1);
    EXPECT_EQ(lv["matchNums"], 1);
    EXPECT_EQ(lv["totalMatchNum"], 1);
    ASSERT_EQ(lv["undo"].size(), 2u);
    EXPECT_EQ(lv["undo"][1]["group"], "board");
    EXPECT_EQ(lv["clickNum"], 1);
}

TEST_F(DriverCommandsTest, OutsideALevelTheCommandsRefuseAndStateHasNoLevel) {
    ASSERT_TRUE(engine::Engine::instance().scenes().activateNow("TestMenu"));
    EXPECT_FALSE(send({{"cmd", "state"}}).contains("level"));
    EXPECT_EQ(errorOf({{"cmd", "tapCard"}, {"key", 0}}), "no level is being played");
    EXPECT_EQ(errorOf({{"cmd", "tapStock"}}), "no level is being played");
}

}  // namespace
