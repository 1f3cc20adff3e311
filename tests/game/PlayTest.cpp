// The play loop: covering, drawing, the pick rule in the scene, chains,
// the combo meter, stars, out of stock and the win.
#include "GameSceneFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/GameGrade.h"
#include "game/rules/CardKinds.h"

namespace {

using PlayTest = GameSceneTest;

// Filters by prefix and keeps the order, so the plain and the fire variants both stay while coin,
// draw and reward sounds drop out.
std::vector<std::string> matchSounds(const std::vector<std::string>& all) {
    std::vector<std::string> out;
    for (auto& s : all)
        if (s.rfind("match_card", 0) == 0) out.push_back(s);
    return out;
}

// Cards 1 and 2 both lie over card 0. A tap takes a card off the cover list at once, but the turn
// is timed from the moment the list becomes empty, so half a second after the first tap changes
// nothing.
TEST_F(PlayTest, ACardCoveredByTwoTurnsUpOnlyAfterBothLeaveAndThenAfterAFifthOfASecond) {
    GameControl& gc = play(12);
    Card* under = gc.gameCards[0];
    tap(gc.gameCards[1]);
    EXPECT_EQ(under->aboveCardLists.size(), 1u);
    advance(0.5);
    EXPECT_FALSE(under->faceUp());
    tap(gc.gameCards[2]);
    EXPECT_TRUE(under->aboveCardLists.empty());
    // The time is taken right after the second tap, and the two runs stop 0.02 s either side of
    // the 0.2 s delay. Any wait added between the tap and this line would shift both checks.
    const double left = now();
    runTo(left + 0.2 - 0.02);
    EXPECT_FALSE(under->faceUp());
    EXPECT_FALSE(under->canClick);
    runTo(left + 0.2 + 0.02);
    EXPECT_TRUE(under->faceUp());
    EXPECT_TRUE(under->canClick);
}

TEST_F(PlayTest, ACardThatDoesNotMatchPlaysNoPickAndShakesButIceStaysStill) {
    GameControl& gc = play(12);
    Card* seven = gc.gameCards[3];  // a 7 on the 4 of clubs
    // The rest position is copied before the tap, since the shake moves this same node and has to
    // bring it back exactly.
    const engine::Vec3 before = seven->m_image->node()->position;
    tap(seven);
    EXPECT_EQ(sounds(), std::vector<std::string>{"nopick"});
    EXPECT_TRUE(seven->isShake);
    frames(3);
    EXPECT_NE(seven->m_image->node()->position, before);
    advance(0.35);
    EXPECT_FALSE(seven->isShake);
    EXPECT_EQ(seven->m_image->node()->position, before) << "a shake ends where it began";
    EXPECT_EQ(gc.gameCards[3], seven);
    // A covered card takes no taps at all.
    tap(gc.gameCards[0]);
    EXPECT_TRUE(sounds().empty());

    GameControl& ice = play(40);
    Card* frozen = ice.gameCards[0];
    ASSERT_TRUE(frozen->faceUp());
    tap(frozen);
    EXPECT_EQ(sounds(), std::vector<std::string>{"nopick"});
    EXPECT_FALSE(frozen->isShake);
}

// Each card pays its place in the chain, so four cards give 1 + 2 + 3 + 4 = 10 in coins and in
// score. The pick sounds come with the taps, the coin sounds only later, which is why the sounds
// are read twice.
TEST_F(PlayTest, AChainOfFourPaysOneTwoThreeFourAndPlaysRisingSounds) {
    GameControl& gc = play(12);
    gc.setHitType(0);  // six marks: no combo reward in the way
    for (int k = 1; k <= 4; ++k) tap(gc.gameCards[k]);
    EXPECT_EQ(gc.matchNums, 4);
    EXPECT_EQ(gc.totalMatchNum, 10);
    EXPECT_EQ(gc.scoreNum, 10);
    EXPECT_EQ(gc.missNum, 0);
    EXPECT_EQ(gc.clickNum, 4) << "four cards in flight";
    auto s = sounds();
    EXPECT_EQ(matchSounds(s), (std::vector<std::string>{"match_card1", "match_card2", "match_card3",
                                                        "match_card4"}));
    // The newest undo entry is the current card itself, already in place while the card is still
    // in flight.
    EXPECT_EQ(gc.curCard, gc.undoCards.back());
    advance(0.4);
    s = sounds();
    EXPECT_EQ(count(s, "add_gold"), 3) << "chains of 1, 2, 3";
    EXPECT_EQ(count(s, "add_gold_more3"), 1) << "the chain of 4";
    advance(0.4);
    EXPECT_EQ(gc.clickNum, 0);
    EXPECT_NEAR(gc.curCard->node()->position.x, gc.curPosX, 1e-3);
    EXPECT_NEAR(gc.curCard->node()->position.y, gc.curPosY, 1e-3);
    // Only the last card shows on the discard pile.
    int shown = 0;
    for (Card* c : gc.undoCards) shown += c->node()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
}

// The list counts from 0, so m[9] is the tenth card. Plain sounds run up to 10, fire sounds carry
// the chain number from 11 to 18, and the nineteenth card starts again at fire1. The score is 19 *
// 20 / 2 = 190.
TEST_F(PlayTest, TheEleventhCardOfAChainPlaysFireElevenAndTheNineteenthFireOne) {
    GameControl& gc = play(13);
    for (int k = 0; k < 19; ++k) tap(gc.gameCards[k]);
    auto m = matchSounds(sounds());
    ASSERT_EQ(m.size(), 19u);
    EXPECT_EQ(m[9], "match_card10");
    EXPECT_EQ(m[10], "match_card_fire11");
    EXPECT_EQ(m[17], "match_card_fire18");
    EXPECT_EQ(m[18], "match_card_fire1");
    EXPECT_EQ(gc.scoreNum, 190) << "1 + 2 + ... + 19";
}

struct ComboCase {
    int kind;
    int marks;
    const char* sound;
};

// The meter is filled to one mark short, then the last tap empties it at once while the reward
// follows about 0.2 s later. Kinds 0 and 1 put a card into the stock, kind 2 pays coins only, so
// its case ends early.
TEST_F(PlayTest, EachComboKindPaysItsRewardWhenTheMeterFills) {
    for (ComboCase cc : {ComboCase{0, 6, "hit_wild_card"}, ComboCase{1, 5, "hit_card"},
                         ComboCase{2, 4, "hit_coin"}}) {
        SCOPED_TRACE(cc.kind);
        GameControl& gc = play(13);
        gc.setHitType(cc.kind);
        EXPECT_EQ(gc.dotBg->picture(), "ui/combo_bg_" + std::to_string(cc.kind));
        // The reward picture's parent shifts left by one mark's width per kind: x is 5 for kind 0,
        // -20.6 for kind 1 and -46.2 for kind 2, matching meters of six, five and four marks.
        EXPECT_FLOAT_EQ(gc.hitReward->node()->parent()->position.x, cc.kind * -25.6f + 5);
        for (int k = 0; k < cc.marks - 1; ++k) tap(gc.gameCards[k]);
        ASSERT_EQ(gc.hitNums, cc.marks - 1);
        ASSERT_EQ(static_cast<int>(gc.hitDotList.size()), cc.marks - 1);
        for (int i = 0; i < cc.marks - 1; ++i)
            EXPECT_FLOAT_EQ(gc.hitDotList[i]->position.x, (i + 1) * 25.6f - 10);
        // Stock and coins are noted before the last tap, because that tap already pays its own
        // chain coins. What the reward adds can then be told apart from what the match adds.
        const size_t stock = gc.drawCards.size();
        const int coins = gc.totalMatchNum;
        // The sum 1 + 2 + ... + marks: 21 for six marks, 15 for five, 10 for four.
        const int chain = cc.marks * (cc.marks + 1) / 2;
        tap(gc.gameCards[cc.marks - 1]);
        EXPECT_EQ(gc.hitNums, 0);
        EXPECT_TRUE(gc.hitDotList.empty());
        EXPECT_EQ(gc.totalMatchNum, chain) << "the reward waits for the pop";
        // Reading the sounds also empties the list, so this bare call drops those of the taps and
        // the checks below hear only what comes after.
        sounds();
        advance(0.15);
        EXPECT_FALSE(contains(sounds(), cc.sound));
        advance(0.1);
        EXPECT_TRUE(contains(sounds(), cc.sound));
        if (cc.kind == 2) {
            // With four marks, the first three taps gave 6 coins and the last gives 4, so the 20
            // of the reward makes 30 while the score stays at 10.
            EXPECT_EQ(gc.totalMatchNum, coins + cc.marks + 20);
            EXPECT_EQ(gc.drawCards.size(), stock);
            EXPECT_EQ(gc.scoreNum, chain) << "coin rewards add no score";
            continue;
        }
        // The new card counts as stock from the moment it is made, although it is still flying;
        // addCarding tells how many are on their way.
        ASSERT_EQ(gc.drawCards.size(), stock + 1);
        EXPECT_EQ(gc.addCarding, 1);
        Card* reward = nullptr;
        // The flying card is the one still marked as jumping. It has to be found before the long
        // advance below, since landing clears that mark.
        for (Card* c : gc.drawCards)
            if (c->m_jumping) reward = c;
        ASSERT_NE(reward, nullptr);
        EXPECT_NE(reward, gc.drawCards.back()) << "a reward never lands on top of a stock";
        EXPECT_EQ(reward->m_specialType, cc.kind == 0 ? rules::Wild : rules::Normal);
        EXPECT_EQ(reward->m_point, cc.kind == 0 ? 1 : 0);
        advance(1.5);  // made 0.2 s after the hit, it lands 1.2 s later
        EXPECT_EQ(gc.addCarding, 0);
        EXPECT_FALSE(reward->m_jumping);
        // The fan is laid out from the right: the top card sits at x = -105 and each one below it
        // 15 further left. Four cards stand at -150, -135, -120 and -105, so an inserted card
        // moves those beneath it.
        const int m = static_cast<int>(gc.drawCards.size());
        for (int i = 0; i < m; ++i)
            EXPECT_NEAR(gc.drawCards[i]->node()->position.x, -105 - 15.f * (m - 1) + 15.f * i,
                        1e-3);
    }
}

// A draw with marks on the meter stores their number in offIndex, and each further draw on an
// empty meter raises offNums. Undo works backwards: it first counts offNums down to 0, and only
// the next undo puts the stored marks back.
TEST_F(PlayTest, ADrawErasesTheMarksAndTheUndoCountersBringThemBack) {
    GameControl& gc = play(13);
    gc.setHitType(0);
    for (int k = 0; k < 3; ++k) tap(gc.gameCards[k]);
    ASSERT_EQ(gc.hitNums, 3);
    advance(0.7);
    tapStock(gc);
    EXPECT_TRUE(contains(sounds(), "miss")) << "a card could have been played";
    EXPECT_EQ(gc.matchNums, 0);
    EXPECT_EQ(gc.hitNums, 0);
    EXPECT_EQ(gc.offIndex, 3);
    EXPECT_EQ(gc.offNums, 0);
    EXPECT_TRUE(gc.hitDotList.empty());
    advance(0.5);
    tapStock(gc);
    EXPECT_EQ(gc.offNums, 1) << "a draw with an empty meter";
    EXPECT_EQ(gc.offIndex, 3);
    gc.undoHit();
    EXPECT_EQ(gc.offNums, 0);
    EXPECT_EQ(gc.hitNums, 0) << "the first undo restores nothing";
    gc.undoHit();
    EXPECT_EQ(gc.hitNums, 3);
    EXPECT_EQ(gc.offIndex, 0);
    ASSERT_EQ(gc.hitDotList.size(), 3u);
    EXPECT_FLOAT_EQ(gc.hitDotList[2]->position.x, 3 * 25.6f - 10);
    gc.subOneHit();
    EXPECT_EQ(gc.hitNums, 2);
    EXPECT_EQ(gc.hitDotList.size(), 2u);
    // The three matches paid 1 + 2 + 3 = 6, and neither kind of undo touches that sum.
    EXPECT_EQ(gc.totalMatchNum, 6) << "undo gives back no coins";
}

// The miss counter starts at 1, so five draws bring it to 6 and the sixth draw gets a fitting card
// and sets it back to 1. The ice 3 takes no card, which leaves the 7, and the card given is the 8.
TEST_F(PlayTest, AfterSixDrawsWithoutAPlayTheNextBlankCardFitsTheBoard) {
    GameControl& gc = play(40);  // an ice 3 and a 7 of clubs face up; 10 blank stock cards
    ASSERT_EQ(gc.missNum, 1);
    for (int d = 0; d < 5; ++d) {
        tapStock(gc);
        advance(0.35);
    }
    EXPECT_EQ(gc.missNum, 6);
    tapStock(gc);
    EXPECT_EQ(gc.curCard->m_point, 8);
    EXPECT_EQ(gc.missNum, 1);
    const size_t deck = gc.gameCardState.size();
    // The fitting card is one rank above the open one, with the king and the ace joined: 1 gives
    // 13, 7 gives 8 and 13 gives 1. An ace thus gets a king and not a 2.
    for (int p : {1, 7, 13}) {
        gc.gameCards[1]->m_point = p;
        for (int i = 0; i < 40; ++i) {
            // A code holds the rank as code % 13 + 1 and runs from 0 to 51. The suit is left open
            // by the checks, so only range and rank are compared in the 40 rounds.
            const int code = gc.getRightCard();
            ASSERT_GE(code, 0);
            ASSERT_LT(code, 52);
            EXPECT_EQ(code % 13 + 1, p == 1 ? 13 : p == 13 ? 1 : p + 1) << p;
        }
    }
    EXPECT_EQ(gc.gameCardState.size(), deck) << "the right card is not taken from the deck";
}

TEST_F(PlayTest, ThePickRuleInTheSceneSeesTheSuitsThatDealingGives) {
    GameControl& gc = play(12);
    // Plain and special cards go through different init calls, and the suit a special card ends up
    // with comes from there. Building the cards this way, rather than setting their fields, is
    // what lets the table test those suits.
    auto make = [&](int color, int point, int kind) {
        Card* c = gc.makeCard({0, 0, 0}, -1);
        if (kind == 0)
            c->initCard(color, point, 0);
        else
            c->initSpecial(color, point, kind);
        return c;
    };
    struct Case {
        const char* why;
        Card* current;
        Card* card;
        bool expected;
    };
    const Case cases[] = {
        {"J/Q plus on a 10", make(1, 10, 0), make(1, 5, 403), true},
        {"J/Q plus on a 9", make(1, 9, 0), make(1, 5, 403), false},
        {"black wild on black A/K plus", make(1, 1, 401), make(1, 1, rules::Black_Wild), true},
        {"red wild on red A/K plus", make(1, 1, 404), make(1, 1, rules::Red_Wild), true},
        {"black 7 on a red colour 8", make(1, 8, rules::Red), make(2, 7, 0), false},
        {"red colour 8 on a black 7", make(4, 7, 0), make(1, 8, rules::Red), false},
        {"black colour card is a club", make(4, 7, 0), make(1, 8, rules::Black), true},
        {"chained card on a black wild (suit 1)", make(1, 1, rules::Black_Wild),
         make(1, 3, rules::Cane), false},
        {"ace on king", make(3, 13, 0), make(2, 1, 0), true},
        {"ice never", make(1, 1, rules::Wild), make(1, 2, rules::Ice), false},
    };
    for (const Case& c : cases) {
        // The current card is set directly, so the rule is asked on its own: no card moves, no
        // sound plays and one row leaves nothing behind for the next but this pointer.
        gc.curCard = c.current;
        EXPECT_EQ(gc.checkPickCard(c.card), c.expected) << c.why;
    }
}

// The cards are a red-coloured 8 and a black 7, neighbours in rank that differ in colour. Level 69
// must be tried first, because the toast raised at level 70 sets the flag that the earlier check
// needs to find down.
TEST_F(PlayTest, TheLevel70HintShowsForANeighbourRankOfTheWrongColourOnly) {
    GameControl& gc = play(12);
    Card* cur = gc.makeCard({0, 0, 0}, -1);
    cur->initSpecial(1, 8, rules::Red);
    Card* black7 = gc.makeCard({0, 0, 0}, -1);
    black7->initCard(2, 7, 0);
    gc.curCard = cur;
    gc.curLevel = 69;
    black7->Show70levelTip();
    EXPECT_FALSE(Utils::isLoadAding);
    gc.curLevel = 70;
    black7->Show70levelTip();
    EXPECT_TRUE(Utils::isLoadAding);
    engine::Node* toast = Utils::toastOnScreen();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->find("Text")->get<engine::Text>()->text, "You should match same color cards.");
}

// Both a match and a draw are tried, since each would otherwise leave an entry in the undo list.
TEST_F(PlayTest, LevelsOneAndTwoKeepNoUndoHistory) {
    for (int level : {1, 2}) {
        GameControl& gc = play(level);
        // Without the levels' tutorial, which holds the stock back while a card fits.
        gc.gameGrade->hideGrade();
        gc.gameGrade->curLevel = 0;
        gc.GuideSwitch = false;
        EXPECT_TRUE(gc.undoCards.empty()) << level;
        tap(gc.gameCards[0]);
        tapStock(gc);
        EXPECT_TRUE(gc.undoCards.empty()) << level;
        EXPECT_FALSE(gc.undoBtn->activeSelf());
    }
}

struct StarCase {
    int score;
    int stars;
};

// Every threshold is tried one point below and exactly on it. The score is written straight into
// the scene and updataScore is called by hand, so no cards need playing.
TEST_F(PlayTest, StarsComeAt49And73And96) {
    for (StarCase sc : {StarCase{48, 0}, StarCase{49, 1}, StarCase{72, 1}, StarCase{73, 2},
                        StarCase{95, 2}, StarCase{96, 3}, StarCase{140, 3}}) {
        SCOPED_TRACE(sc.score);
        GameControl& gc = open(12);
        gc.scoreNum = sc.score;
        gc.updataScore(0.2f);
        EXPECT_EQ(gc.starNum, sc.stars);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(gc.starImages[k]->picture(), k < sc.stars ? "ui/star_on" : "ui/star_off");
        // Stars are counted during the call, but the bar takes time to fill, hence the wait of a
        // little more than the 0.2 s passed in. It is full at 100 points: 49 gives 0.49, and 140
        // stops at 1.
        advance(0.25);
        EXPECT_NEAR(gc.scoreBar->fillAmount, std::min(1.f, sc.score / 100.f), 1e-4);
    }
}

// Level 41 starts with a single stock card, so one draw empties the stock.
TEST_F(PlayTest, TheLastStockCardLeadsToTheFiveCardOffer) {
    GameControl& gc = play(41);
    ASSERT_EQ(gc.drawCards.size(), 1u);
    tapStock(gc);
    EXPECT_TRUE(gc.drawCards.empty());
    sounds();
    // The loop steps frame by frame to catch the moment the button appears, and gives up after a
    // second so that a missing offer fails instead of hanging. The start height must be read
    // before any more time passes.
    const double drawn = now();
    while (!gc.add5Btn->activeSelf() && now() < drawn + 1) frames(1);
    EXPECT_NEAR(now() - drawn, 0.3, 0.02);
    EXPECT_TRUE(contains(sounds(), "show5card"));
    EXPECT_FLOAT_EQ(gc.add5Btn->position.y, 0) << "it slides up from y = 0";
    advance(0.25);
    EXPECT_FLOAT_EQ(gc.add5Btn->position.y, 170);
}

TEST_F(PlayTest, TheFiveCardOfferWaitsWhileACardFliesIntoTheStock) {
    GameControl& gc = play(41);
    tapStock(gc);
    // Raising the counter by hand stands for a reward card in flight. The half second that follows
    // is well past the 0.3 s after which the offer would show.
    gc.addCarding = 1;
    advance(0.5);
    EXPECT_FALSE(gc.add5Btn->activeSelf());
}

TEST_F(PlayTest, AWildOnTheDiscardPileRefusesTheStockButTakesAnyBoardCard) {
    GameControl& gc = play(57);
    ASSERT_TRUE(gc.isWildCard());
    Card* top = gc.drawCards.back();
    tapStock(gc);
    EXPECT_EQ(sounds(), std::vector<std::string>{"nopick"});
    EXPECT_EQ(gc.drawCards.size(), 1u);
    EXPECT_TRUE(gc.isWildCard());
    EXPECT_TRUE(top->isShake);
    tap(gc.gameCards[0]);
    EXPECT_EQ(gc.gameCards[0], nullptr) << "anything goes on a wild";
}

struct WinCase {
    int level;
    int stars;  // after the banner's 3 s
};

// Two matches empty the board and earn 1 + 2 = 3 coins and points. The banner phase adds 5 coins
// and 10 points, then the three stock cards bring 45 coins and 30 points, ending at 53 and 43. All
// later times count from the frame in which playNext goes up.
TEST_F(PlayTest, AWinAddsTheStockBonusAndShowsTheBanner) {
    for (WinCase wc : {WinCase{14, 0}, WinCase{5, 3}, WinCase{1, 0}}) {
        SCOPED_TRACE(wc.level);
        // The wait further down ends as soon as this flag is up, so each case has to start with it
        // down. The log is cleared for a like reason: the search for a missing win screen must see
        // this case only.
        ConstValue::playNext = false;
        engine::Log::reset();
        engine::Log::setEcho(false);
        GameControl& gc = play(wc.level);
        EXPECT_EQ(gc.drawCards.size(), 3u);
        tap(gc.gameCards[0]);
        if (wc.level == 1) advance(0.7);  // level 1's tutorial lights the next card first
        tap(gc.gameCards[1]);
        EXPECT_TRUE(gc.panel->activeSelf()) << "no input once the board is empty";
        EXPECT_EQ(gc.totalMatchNum, 3);
        if (wc.level == 1) {
            EXPECT_TRUE(gc.hitDotList.empty()) << "no combo meter on level 1";
        }
        const double won = now();
        sounds();
        while (!ConstValue::playNext && now() < won + 2) frames(1);
        const double shown = now();
        EXPECT_NEAR(shown - won, 0.8, 0.02);
        EXPECT_EQ(count(sounds(), "fire_end"), 2);
        EXPECT_EQ(gc.totalMatchNum, 3 + 5);
        EXPECT_EQ(gc.scoreNum, 3 + 10);
        EXPECT_FALSE(gc.wildBtn->activeSelf());
        EXPECT_FALSE(gc.undoBtn->activeSelf());
        EXPECT_TRUE(gc.caidai1->activeSelf());
        // The top stock card goes first, 0.2 s in; the bottom one 0.5 s in.
        runTo(shown + 0.2 + 0.02);
        EXPECT_EQ(gc.totalMatchNum, 3 + 5 + 20);
        runTo(shown + 0.5 + 0.02);
        EXPECT_EQ(gc.totalMatchNum, 3 + 50) << "5 + 10 + 15 + 20";
        EXPECT_EQ(gc.scoreNum, 3 + 40);
        runTo(shown + 1.1 - 0.02);
        EXPECT_FALSE(gc.logo->activeSelf());
        runTo(shown + 1.1 + 0.02);
        EXPECT_TRUE(gc.logo->activeSelf());
        EXPECT_TRUE(contains(sounds(), "levelcomplete"));
        advance(0.5);
        EXPECT_TRUE(gc.firework01->activeSelf());
        EXPECT_TRUE(gc.firework02->activeSelf());
        // The panel is now half opaque and still blocks input; it goes away only when the banner's
        // time is over.
        EXPECT_NEAR(gc.panel->color.a, 0.5f, 1e-4);
        EXPECT_TRUE(gc.panel->activeSelf());
        // Together with the 0.5 s above this makes 3.1 s since the logo was seen, just past the
        // banner's 3 s.
        advance(2.6);
        EXPECT_FALSE(gc.panel->activeSelf());
        EXPECT_EQ(gc.starNum, wc.stars);
        if (wc.level == 1) {
            EXPECT_EQ(DataManager::GetGameData().curlevel, 2);
            EXPECT_FALSE(engine::Log::contains("win screen missing"));
        } else {
            EXPECT_EQ(DataManager::GetGameData().curlevel, wc.level + 1)
                << "the win screen advances";
        }
    }
}

}  // namespace
