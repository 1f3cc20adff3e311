// Dealing the board and the stock, the opening sequence and layouts that
// cannot be played.
#include <algorithm>
#include <set>

#include "GameSceneFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/rules/CardKinds.h"
#include "tests/support/ScreenRect.h"

namespace {

using DealTest = GameSceneTest;

TEST_F(DealTest, SixtyBlankCardsDealFiftyTwoDistinctCardsBeforeAnyRepeats) {
    GameControl& gc = open(20);
    ASSERT_EQ(gc.gameCards.size(), 60u);
    std::set<int> first;
    for (int i = 0; i < 52; ++i) {
        Card* c = gc.gameCards[i];
        ASSERT_GE(c->m_point, 1);
        ASSERT_LE(c->m_point, 13);
        // Suit and rank become one code from 0 to 51: a king of suit 4 gives 39 + 12 = 51. The
        // rank checks above keep two different cards from sharing a code.
        first.insert((c->m_color - 1) * 13 + c->m_point - 1);
    }
    EXPECT_EQ(first.size(), 52u);
    // The deck refilled for the 53rd card: 52 codes less the 8 dealt since.
    EXPECT_EQ(gc.gameCardState.size(), 44u);
    std::set<int> rest;
    for (int i = 52; i < 60; ++i)
        rest.insert((gc.gameCards[i]->m_color - 1) * 13 + gc.gameCards[i]->m_point - 1);
    // These eight come from the refilled deck, so each repeats one of the first 52, but no two of
    // them are alike.
    EXPECT_EQ(rest.size(), 8u);
}

TEST_F(DealTest, FixedCardsLeaveTheDeckAndADuplicateIsDealtAtRandom) {
    GameControl& gc = open(21);
    ASSERT_EQ(gc.gameCards.size(), 6u);
    Card* fixed = gc.gameCards[0];
    EXPECT_EQ(fixed->m_point, 5);
    EXPECT_EQ(fixed->m_color, rules::Club);
    EXPECT_EQ(fixed->imageSrc, "card/mei_5");
    Card* dup = gc.gameCards[1];
    // Card 1 asks for the same card as card 0. The first one keeps it, and the second falls back
    // to a random deal from the deck.
    EXPECT_FALSE(dup->m_point == 5 && dup->m_color == rules::Club)
        << "the 5 of clubs is dealt once";
    EXPECT_EQ(dup->m_specialType, rules::Normal);
    // Special cards with no rank get one at random, suit 1, and take nothing
    // from the deck: only the fixed card and the three normal deals did.
    for (int k : {2, 4}) {
        Card* s = gc.gameCards[k];
        EXPECT_GE(s->m_point, 1);
        EXPECT_LE(s->m_point, 13);
        EXPECT_EQ(s->m_color, rules::Diamond);
    }
    EXPECT_EQ(gc.gameCards[2]->m_specialType, rules::Ice);
    EXPECT_EQ(gc.gameCards[4]->m_specialType, rules::Red);
    // The four cards that left the deck are 0, 1, 3 and 5: one fixed, one duplicate dealt at
    // random and two blanks.
    EXPECT_EQ(gc.gameCardState.size(), 52u - 4u);
    std::set<int> dealt;
    for (int k : {0, 1, 3, 5})
        dealt.insert((gc.gameCards[k]->m_color - 1) * 13 + gc.gameCards[k]->m_point - 1);
    EXPECT_EQ(dealt.size(), 4u);
    // The deck holds the same 0 to 51 codes, so a dealt card still found in it could be dealt a
    // second time.
    for (int code : gc.gameCardState) EXPECT_EQ(dealt.count(code), 0u) << code;
}

// A cover is stored on both cards: the lower one lists what lies on it, the upper one what it lies
// on. Both directions have to agree, or uncovering would go wrong.
TEST_F(DealTest, CoverListsSkipZeroAndLinkBothWays) {
    GameControl& gc = open(21);
    Card* three = gc.gameCards[3];
    Card* five = gc.gameCards[5];
    ASSERT_EQ(three->aboveCardLists.size(), 1u) << "[0, 5]: only card 5 lies on card 3";
    EXPECT_EQ(three->aboveCardLists[0].get(), five);
    ASSERT_EQ(five->belowCardLists.size(), 1u);
    EXPECT_EQ(five->belowCardLists[0].get(), three);
    // If the 0 in card 3's list were taken as a key, card 0 would have card 3 below it.
    EXPECT_TRUE(gc.gameCards[0]->belowCardLists.empty());
}

TEST_F(DealTest, PresetStockCodesGiveTheirCardsAndBadEntriesAreIgnored) {
    GameControl& gc = open(21);
    ASSERT_EQ(gc.drawCards.size(), 2u);
    EXPECT_EQ(gc.drawCards[0]->m_point, 13);
    EXPECT_EQ(gc.drawCards[0]->m_color, rules::Spade);
    EXPECT_EQ(gc.drawCards[1]->m_specialType, rules::Wild);
    // A wild shows its face in the stock.
    EXPECT_EQ(gc.drawCards[1]->m_image->picture(), "card/wild");
    EXPECT_EQ(gc.drawCards[0]->m_image->picture(), "card/pai_bg");
    // Presets are looked up by the text of the stock position. Position 5 is well formed but the
    // stock has two cards, so it is kept without effect, while x and 01 are dropped.
    EXPECT_EQ(gc.drawDict.count("5"), 1u) << "kept, but past the stock";
    EXPECT_EQ(gc.drawDict.count("x"), 0u);
    EXPECT_EQ(gc.drawDict.count("01"), 0u);
    EXPECT_TRUE(engine::Log::contains("stock preset ignored: \"x#3\""));
}

// A card as two letters (rank, suit) and its kind when special: "TH", "5D*92".
std::string cardText(const Card& c) {
    // The strings are indexed by rank and suit, with a question mark at 0 for a value not yet set.
    // The clamps keep a number out of range from reading past the end.
    static const char* kRanks = "?A23456789TJQK";
    static const char* kSuits = "?DCHS";
    std::string t{kRanks[std::clamp(c.m_point, 0, 13)], kSuits[std::clamp(c.m_color, 0, 4)]};
    // A special card carries its kind number after a star; a normal card has two letters only.
    if (c.m_specialType != rules::Normal) t += "*" + std::to_string(c.m_specialType);
    return t;
}

// The whole deal of a seed: the board, then every stock card as it is drawn
// with no card played. The same on every platform and standard library, so
// the difficulty figures measured for a seed hold wherever the game runs.
TEST_F(DealTest, TwoSeedsDealTheirPinnedCards) {
    struct Pinned {
        uint64_t seed;
        const char* board;
        const char* stock;
    };
    // The first stock entry is the card the opening draws. Stock cards may repeat, as the 9D does
    // several times under seed 1, because the stock is not dealt from one deck without
    // replacement.
    const Pinned pinned[] = {
        {1,
         "QC KD 3C 8C 6S QD 8H 5D QS 2D 9S TC AH 3H 7H 8D AD 7C 3D 8D*10 JS 6C 9D*10 4D*2 4S 7S "
         "2D*4 8S KS 4D 9C QD*92 9C*5",
         "9D 2H JD 6D 3S KC 9D TS 9D 9H AC 5S 9S 6H 2C TH 2S KH 9D JH 4C QH 5H 5C 9D JC TD 7D AS "
         "4H "
         "9D AH 2S QC KC 8D 9D 6D 3C JH KS 4S 9S AD 6H 8H TC 9D"},
        {2,
         "4D 4H QS TS 5C 7D 9H 6S JD KD AD TD 3H 7S 9S 3C JS TC 7H 3D*10 KH KC 7D*10 6D*2 5S 6D "
         "TD*4 9D 4C AH 8C 9D*92 QC*5",
         "TC 7C QD 8H 5H 8S TC 9C QH KS 2D 2H TS 8D 2C 3S AS 6C TC 2S 4S QC 5D 6H TD JH 3D TH AC "
         "JC "
         "TS 6H 6D QS AH 7D TC 8S TH 8C 2C 9H TS 5H 3C JD 8H 9C"},
    };
    for (const Pinned& p : pinned) {
        // Seeded right before the level opens, so no earlier random draw can shift the deal. An
        // extra draw anywhere in the opening, or a change in their order, changes these strings.
        engine::Random::seed(p.seed);
        GameControl& gc = play(9102);
        std::string board, stock;
        for (Card* c : gc.gameCards) board += (board.empty() ? "" : " ") + cardText(*c);
        // The opening has already taken this card from the stock, so the loop below would miss it.
        stock = cardText(*gc.curCard);
        // No board card is played, so the loop draws the stock down to nothing in its own order.
        while (!gc.drawCards.empty()) {
            tapStock(gc);
            stock += " " + cardText(*gc.curCard);
            // Lets the drawn card settle before the next tap.
            advance(0.5);
        }
        EXPECT_EQ(board, p.board) << "seed " << p.seed;
        EXPECT_EQ(stock, p.stock) << "seed " << p.seed;
    }
}

struct FanCase {
    int level;
    int cards;
    float spacing;
};

TEST_F(DealTest, StockFanEndsAtTheRightAndNeverGetsWiderThan195) {
    // Spacing is 15 until the fan would pass 195. Fourteen cards reach it exactly, 13 * 15 = 195;
    // 27 cards have 26 gaps and close up to 195 / 26 = 7.5.
    for (FanCase fc : {FanCase{30, 13, 15.f}, FanCase{31, 14, 15.f}, FanCase{32, 27, 7.5f}}) {
        SCOPED_TRACE(fc.cards);
        EXPECT_FLOAT_EQ(GameControl::fanSpacing(fc.cards), fc.spacing);
        GameControl& gc = open(fc.level);
        ASSERT_EQ(static_cast<int>(gc.drawCards.size()), fc.cards);
        // The last card stays at -105 and the fan grows to the left: 13 cards start at -105 - 180
        // = -285, and both 14 and 27 cards at -300.
        const float left = -105 - fc.spacing * static_cast<float>(fc.cards - 1);
        // Dealt below the fan, 4 units further apart, then they jump into place.
        EXPECT_FLOAT_EQ(gc.drawCards[1]->node()->position.x, left + fc.spacing + 4);
        EXPECT_FLOAT_EQ(gc.drawCards[1]->node()->position.y, -870);
        // The last card lands 0.05 m + 0.5 s in; the first draw comes 0.05 s later.
        runToSinceStart(0.05 * fc.cards + 0.52);
        // For 13 cards this moment is 1.17 s, just after the last landing at 1.15 and before the
        // first draw at 1.20, which would take a card from the fan.
        for (int i = 0; i < fc.cards; ++i) {
            engine::Vec3 p = gc.drawCards[i]->node()->position;
            EXPECT_NEAR(p.x, left + fc.spacing * static_cast<float>(i), 1e-3) << i;
            EXPECT_NEAR(p.y, -470, 1e-3);
            // Stock nodes come first among their siblings, in fan order, so each card covers the
            // one to its left.
            EXPECT_EQ(gc.drawCards[i]->node()->siblingIndex(), i) << "drawn under the board";
        }
        EXPECT_NEAR(gc.drawCards.back()->node()->position.x - gc.drawCards[0]->node()->position.x,
                    std::min(195.f, 15.f * static_cast<float>(fc.cards - 1)), 1e-3);
    }
}

TEST_F(DealTest, BoardCardsFlyInOneAfterAnotherAndLieAboveTheStock) {
    GameControl& gc = open(12);
    Card* c0 = gc.gameCards[0];
    Card* c4 = gc.gameCards[4];
    EXPECT_EQ(c0->node()->position.y, -800);
    // A higher sibling index is drawn later and so on top. The board has to lie over the stock,
    // and later board cards over earlier ones.
    EXPECT_GT(c0->node()->siblingIndex(), gc.drawCards.back()->node()->siblingIndex());
    EXPECT_LT(c0->node()->siblingIndex(), c4->node()->siblingIndex());
    // Card k leaves after 0.05 k + 0.1 s and lands 0.5 s later, at scale 1.
    runToSinceStart(0.1 - 0.02);
    EXPECT_EQ(c0->node()->position.y, -800);
    // Checks 0.02 s before and after a moment pin it down while leaving room for the frame length.
    runToSinceStart(0.1 + 0.02);
    EXPECT_GT(c0->node()->position.y, -800);
    // Card 4 leaves at 0.05 * 4 + 0.1 = 0.3 s, so it has not moved yet.
    EXPECT_EQ(c4->node()->position.y, -800);
    runToSinceStart(0.1 + 0.4 - 0.02);
    // A card swells on its way in and is at one and a half times its size 0.4 s after leaving.
    EXPECT_NEAR(c0->node()->scale.x, 1.5f, 0.01f);
    // At 0.92 s card 4 has been under way for 0.62 s, enough to be in place and back at scale 1.
    runToSinceStart(0.3 + 0.6 + 0.02);
    EXPECT_NEAR(c4->node()->position.x, 250, 1e-3);
    EXPECT_NEAR(c4->node()->position.y, -200, 1e-3);
    EXPECT_NEAR(c4->node()->scale.x, 1.f, 1e-4);
}

TEST_F(DealTest, OpeningTurnsUncoveredCardsThenDrawsAndFreesInput) {
    // Level 12: 5 board cards, 6 stock cards, cards 1 to 4 uncovered:
    // x = 0.05 * 6 + 0.05 * 5 + 0.4 = 0.95.
    GameControl& gc = open(12);
    EXPECT_TRUE(gc.panel->activeSelf());
    auto s = sounds();
    EXPECT_TRUE(contains(s, "appear_game_card"));
    // The stock's sound comes at x - 0.3 = 0.65 s.
    runToSinceStart(0.65 - 0.02);
    EXPECT_FALSE(contains(sounds(), "appear_draw_card"));
    runToSinceStart(0.65 + 0.02);
    EXPECT_TRUE(contains(sounds(), "appear_draw_card"));
    // The first flip comes at x + 0.1 = 1.05 s and the others follow 0.1 s apart, in key order.
    // Card 0 is covered and takes no turn.
    const double flips[] = {1.05, 1.15, 1.25, 1.35};
    for (int k = 0; k < 4; ++k) {
        Card* c = gc.gameCards[k + 1];
        runToSinceStart(flips[k] - 0.02);
        EXPECT_FALSE(c->faceUp()) << k;
        runToSinceStart(flips[k] + 0.02);
        EXPECT_TRUE(c->faceUp()) << k;
        // A card takes taps as soon as it is face up, although the panel still holds back the
        // input.
        EXPECT_TRUE(c->canClick);
    }
    EXPECT_FALSE(gc.gameCards[0]->faceUp()) << "covered";
    // The first stock card was drawn with the last flip.
    ASSERT_NE(gc.curCard, nullptr);
    EXPECT_EQ(gc.curCard->m_point, 4);
    EXPECT_EQ(gc.curCard->m_color, rules::Club);
    EXPECT_EQ(gc.drawCards.size(), 5u);
    // The opening card is already on the undo list, so one entry there does not mean the player
    // has moved.
    ASSERT_EQ(gc.undoCards.size(), 1u);
    EXPECT_EQ(gc.undoCards[0], gc.curCard);
    EXPECT_TRUE(gc.panel->activeSelf());
    // Input is freed at 1.75 s, which is 0.4 s after the last flip. Until then the panel has to
    // stay up, or a tap could land in the middle of the opening.
    runToSinceStart(1.75 - 0.02);
    EXPECT_TRUE(gc.panel->activeSelf());
    runToSinceStart(1.75 + 0.02);
    EXPECT_FALSE(gc.panel->activeSelf());
    EXPECT_TRUE(gc.wildBtn->activeSelf()) << "shown from level 5 on";
    // There is no move to take back yet and the stock is not empty, so neither of the other two
    // buttons has a use.
    EXPECT_FALSE(gc.undoBtn->activeSelf());
    EXPECT_FALSE(gc.add5Btn->activeSelf());
    EXPECT_TRUE(contains(sounds(), "show5card"));
    // The wild button slides up from y = 0 in 0.2 s.
    EXPECT_LT(gc.wildBtn->position.y, 160);
    advance(0.25);
    EXPECT_FLOAT_EQ(gc.wildBtn->position.y, 160);
}

TEST_F(DealTest, ABlankFirstStockCardFitsAFaceUpBoardCardButNotAnIceCard) {
    // Card 0 is ice (rank 3), card 1 a 7: the first card drawn is an 8.
    GameControl& gc = play(40);
    ASSERT_NE(gc.curCard, nullptr);
    // An 8 goes on the 7. Had the ice card's rank 3 been used, the card would be a 2 or a 4.
    EXPECT_EQ(gc.curCard->m_point, 8);
    EXPECT_EQ(gc.missNum, 1);
}

TEST_F(DealTest, LevelStateComesFromTheRecord) {
    GameData& gd = DataManager::GetGameData();
    gd.coin = 123456;
    // Set before the level opens, because the scene copies these numbers when it starts.
    gd.tool_back = 2;
    gd.tool_wild = 0;
    gd.tool_add5 = 1;
    GameControl& gc = open(12);
    EXPECT_EQ(gc.curLevel, 12);
    EXPECT_EQ(gc.coinNum, 123456);
    EXPECT_EQ(gc.coinText->text, "123,456");
    EXPECT_EQ(gc.toolUndoNum, 2);
    EXPECT_EQ(gc.toolAdd5Num, 1);
    EXPECT_EQ(gc.undoStartCost, 100);
    EXPECT_EQ(gc.wildStartCost, 1000);
    EXPECT_EQ(gc.add5StartCost, 250);
    // A tool the player owns shows how many are left; one with none left shows its price in coins.
    // Undo, with two, stands for the first case and wild, with none, for the second.
    EXPECT_FALSE(gc.undoBtn->find("coinBg")->activeSelf());
    EXPECT_TRUE(gc.undoBtn->find("numBg")->activeSelf());
    EXPECT_EQ(gc.undoBtn->find("numBg/Text")->get<engine::Text>()->text, "2");
    EXPECT_TRUE(gc.wildBtn->find("coinBg")->activeSelf());
    EXPECT_EQ(gc.wildBtn->find("coinBg/Text")->get<engine::Text>()->text, "1,000");
    EXPECT_EQ(ConstValue::gameControl, &gc);
    auto events = EventSink::drain();
    bool started = false;
    // The search runs over the event's JSON text, so it finds the name wherever the event carries
    // it.
    for (auto& e : events)
        if (EventSink::toJson(e).dump().find("level_start") != std::string::npos) started = true;
    EXPECT_TRUE(started);
}

TEST_F(DealTest, LevelOneHidesTheTopBarAndLevelTwoStartsWithTheCoinCombo) {
    GameControl& one = open(1);
    EXPECT_FALSE(one.node()->find("topBg")->activeSelf());
    GameControl& two = open(2);
    EXPECT_TRUE(two.node()->find("topBg")->activeSelf());
    EXPECT_EQ(two.hitType, 2);
    EXPECT_EQ(two.dotBg->picture(), "ui/combo_bg_2");
    EXPECT_EQ(two.hitReward->picture(), "ui/combo_reward_2");
    // The parent moves left with the length of the combo: for 2 it stands at -51.2 + 5 = -46.2.
    EXPECT_FLOAT_EQ(two.hitReward->node()->parent()->position.x, 2 * -25.6f + 5);
}

struct FitCase {
    int w, h;
    float gameScale, bgScale, curPosY;
};

TEST_F(DealTest, ScreenFitScalesTheBoardOnNarrowScreensAndTheBackdropOnWideOnes) {
    // Scales are measured against 9:16, or 0.5625. 1080 / 2340 is about 0.4615, which makes the
    // board 0.8205; 1536 / 2048 is 0.75, which makes the backdrop 1.3333. The pile stands 170
    // above the bottom edge: -640 + 170 = -470, or -780 + 170 = -610 once the edge is divided by
    // the board's scale.
    const FitCase cases[] = {
        {720, 1280, 1.f, 1.f, -470.f},                               // exactly 9:16
        {1080, 2340, 0.8205128f, 1.f, -640.f / 0.8205128f + 170.f},  // narrower
        {1536, 2048, 1.f, 1.3333334f, -470.f},                       // wider
    };
    for (const FitCase& fc : cases) {
        SCOPED_TRACE(std::to_string(fc.w) + "x" + std::to_string(fc.h));
        // Set before the scene opens, since the fit is worked out from the screen at that point.
        engine::Engine::instance().setScreen(fc.w, fc.h);
        GameControl& gc = open(12);
        EXPECT_NEAR(gc.gameNode->scale.x, fc.gameScale, 1e-5);
        EXPECT_NEAR(gc.node()->find("bottomBg")->scale.y, fc.gameScale, 1e-5);
        EXPECT_NEAR(gc.node()->find("bg")->scale.x, fc.bgScale, 1e-5);
        EXPECT_NEAR(gc.curPosY, fc.curPosY, 1e-3);
        // The bars keep to the screen's edges and run its width.
        const engine::Vec2 half = engine::Engine::instance().canvasSize() * 0.5f;
        const ScreenRect top = ScreenRect::of(*gc.node()->find("topBg"));
        const ScreenRect bottom = ScreenRect::of(*gc.node()->find("bottomBg"));
        EXPECT_NEAR(top.top, half.y, 0.01);
        EXPECT_NEAR(bottom.bottom, -half.y, 0.01);
        // A bar may run past the sides but must not stop short of them; the 0.01 only takes up
        // rounding.
        for (const ScreenRect& bar : {top, bottom}) {
            EXPECT_LE(bar.left, -half.x + 0.01);
            EXPECT_GE(bar.right, half.x - 0.01);
        }
        // The "level complete" title fits across the screen.
        const ScreenRect logo = ScreenRect::of(*gc.logo);
        EXPECT_GT(logo.left, -half.x);
        EXPECT_LT(logo.right, half.x);
    }
}

TEST_F(DealTest, MissingOrUnreadableLayoutsReturnToThePreviousScene) {
    struct Case {
        int level;
        const char* logged;
    };
    // Each layout breaks one rule and has to be refused with its own message: a card's key equals
    // its place in the list, covers name cards that exist and can all be cleared, and numbers stay
    // within their range.
    for (Case c : {Case{123456, "layout missing: Maps/map123456"},
                   Case{99998, "layout unreadable: Maps/map99998"}, Case{99997, "card 1 has key 2"},
                   Case{99996, "covered by missing card 7"},
                   Case{99995, "Maps/map99995: 2 cards (1, 2) can never be uncovered"},
                   Case{99994, "Maps/map99994: key \"gameCardList\" appears twice"},
                   Case{99993, "Maps/map99993: drawCardSize is 2147483647, outside 0 to 96"},
                   Case{99992, "Maps/map99992: the board holds no cards"},
                   Case{99991, "Maps/map99991: gameCardList[0].color is 2147483647"}}) {
        SCOPED_TRACE(c.level);
        auto& scenes = engine::Engine::instance().scenes();
        // Gives the failing level a scene to go back to.
        ASSERT_TRUE(scenes.activateNow("TestMenu"));
        GameControl& gc = open(c.level);
        EXPECT_FALSE(gc.levelReady());
        EXPECT_TRUE(engine::Log::contains(c.logged));
        // The return happens shortly after opening, not within it, so gc can still be asked above.
        // After this wait it must not be used.
        advance(1.0);
        EXPECT_EQ(scenes.currentName(), "TestMenu");
        EXPECT_EQ(ConstValue::gameControl, nullptr);
    }
}

TEST_F(DealTest, AMissingLayoutWithNothingToReturnToShowsTheStartScene) {
    // No scene was shown before this one, so the way back leads to the start scene.
    open(123456);
    advance(1.0);
    EXPECT_EQ(engine::Engine::instance().scenes().currentName(), "StartScene");
}

TEST_F(DealTest, ChampionModePicksALayoutFrom50To1297AndKeepsTheLevel) {
    ConstValue::isChamption = true;
    GameControl& gc = open(12);
    std::set<int> seen;
    // There are 1248 numbers from 50 to 1297. In 20000 draws the chance of missing a given end is
    // about one in nine million, so the check on both ends holds in practice.
    for (int i = 0; i < 20000; ++i) {
        int n = gc.mapNumber();
        ASSERT_GE(n, 50);
        ASSERT_LE(n, 1297);
        seen.insert(n);
    }
    EXPECT_TRUE(seen.count(50) && seen.count(1297)) << "both ends are drawn";
    // Only the layout is drawn at random; the player's own level number stays as it was.
    EXPECT_EQ(gc.curLevel, 12);
}

}  // namespace
