// The scripted tutorial steps of levels 1, 2, 10, 15, 30, 50, 70 and 90 on
// their shipped layouts: what shows when, where, how it ends and the events.
#include "TutorialFixture.h"
#include "engine/Text.h"
#include "game/rules/CardKinds.h"

namespace {

using TutorialLevelTest = TutorialTest;
using Strings = std::vector<std::string>;

// Compares the opening with exact numbers in its parent's coordinates. expectLit complements it by
// comparing canvas boxes, so a window at the scripted place still fails there if the card is
// somewhere else. The ASSERT leaves only this helper; the calling test goes on.
void expectWindow(GradeCtrl& tip, float x, float y, float w, float h) {
    ASSERT_TRUE(tip.maskObject->activeSelf());
    EXPECT_FLOAT_EQ(tip.maskObject->position.x, x);
    EXPECT_FLOAT_EQ(tip.maskObject->position.y, y);
    EXPECT_FLOAT_EQ(tip.maskObject->size.x, w);
    EXPECT_FLOAT_EQ(tip.maskObject->size.y, h);
}

// Checks the arrow's own position and rotation, with no turn by default. Whether that makes the
// picture point at the lit item is left to expectLit.
void expectArrow(GradeCtrl& tip, float x, float y, engine::Vec3 rot = {}) {
    ASSERT_TRUE(tip.jiantou->activeSelf());
    EXPECT_FLOAT_EQ(tip.jiantou->position.x, x);
    EXPECT_FLOAT_EQ(tip.jiantou->position.y, y);
    EXPECT_EQ(tip.jiantou->rotation, rot);
}

// Follows the script through its three overlays: card 7, card 8, then the stock once card 4 has
// been played and nothing fits. After that it checks the guiding that remains, where a draw is
// refused as long as a card on the board fits.
TEST_F(TutorialLevelTest, LevelOneLightsTwoCardsThenTheStockAndKeepsGuiding) {
    GameControl& gc = play(1);
    // guideEvents() empties the event list, so every later call in a test sees only what was sent
    // since the one before.
    EXPECT_EQ(guideEvents(), Strings{"guide_lv1_1"});
    EXPECT_TRUE(gc.GuideSwitch);
    GradeCtrl* tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(overlayText(*tip), "") << "the first two steps have no text";
    expectWindow(*tip, -56, -111, 289, 298);
    expectArrow(*tip, 35, 36);
    expectLit(*tip, {gc.gameCards[7]->node()});
    // This step ends by playing the lit card, not by tapping the overlay away as in level 2.
    EXPECT_FALSE(tip->canClick());

    // Only the lit card takes the tap; the dim catches every other one.
    Card* first = gc.gameCards[7];
    // The lit card has to be the last child of its parent to lie above the dim; otherwise
    // gamePanel would take its tap too.
    EXPECT_TRUE(isLast(first->node()));
    EXPECT_EQ(hitAt(first->node()), first->node());
    EXPECT_EQ(hitAt(gc.gameCards[8]->node()), gc.gamePanel);
    EXPECT_EQ(hitAt(gc.drawCards.back()->node()), gc.gamePanel);
    // press() goes through the real hit test at the card's centre, so here it lands on the dim and
    // card 8 must stay in its slot.
    press(gc.gameCards[8]->node());
    EXPECT_NE(gc.gameCards[8], nullptr) << "a tap on the dim plays nothing";

    tap(first);
    EXPECT_EQ(gc.gameCards[7], nullptr);
    EXPECT_EQ(overlay(gc), nullptr);
    EXPECT_TRUE(gc.gamePanel->activeSelf()) << "the dim waits for the next step";
    const double played = now();
    // The next step comes 0.6 seconds after the card is played. The delay is pinned from both
    // sides: no overlay at 0.58 seconds, one at 0.62.
    runTo(played + 0.6 - 0.02);
    EXPECT_EQ(overlay(gc), nullptr);
    runTo(played + 0.6 + 0.02);
    tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    expectWindow(*tip, 41, -111, 289, 298);
    expectArrow(*tip, 149, 36);
    expectLit(*tip, {gc.gameCards[8]->node()});
    EXPECT_EQ(guideEvents(), Strings{"guide_lv1_2"});
    EXPECT_EQ(hitAt(gc.gameCards[8]->node()), gc.gameCards[8]->node());

    tap(gc.gameCards[8]);
    advance(0.7);
    EXPECT_EQ(overlay(gc), nullptr) << "nothing after the second card";
    // The script already stands at step 3 although nothing is shown: card 4 still fits, and the
    // stock lesson appears only when no card does.
    EXPECT_EQ(gc.gameGrade->gradeStep, 3);
    Card* third = gc.gameCards[4];
    ASSERT_TRUE(third->faceUp());
    tap(third);
    advance(0.65);
    tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(overlayText(*tip), "No matches left. Draw a new card!");
    EXPECT_FLOAT_EQ(tip->textBg->position.y, -55);
    Card* top = gc.drawCards.back();
    // The stock lesson has no fixed place. Its window is centred on the top stock card, and the
    // arrow sits 100 to the right of and 150 above that centre.
    const engine::Vec3 at = top->node()->position;
    expectWindow(*tip, at.x, at.y, 289, 298);
    expectArrow(*tip, at.x + 100, at.y + 150);
    expectLit(*tip, {top->node()});
    EXPECT_EQ(guideEvents(), Strings{"guide_lv1_nocard3"});
    EXPECT_EQ(hitAt(top->node()), top->node());
    EXPECT_EQ(gc.GetCanPickCard(), nullptr) << "the layout has no match here";

    const size_t stock = gc.drawCards.size();
    tapStock(gc);
    EXPECT_EQ(gc.drawCards.size(), stock - 1);
    EXPECT_EQ(overlay(gc), nullptr);
    EXPECT_FALSE(gc.gamePanel->activeSelf());
    // Drawing removes the overlay and the dim but leaves guiding on, which is what makes the
    // refused draw further down possible.
    EXPECT_TRUE(gc.GuideSwitch) << "level 1 guides to its end";

    // Draw on until a card fits; drawing then draws nothing and points at
    // every fitting card.
    advance(0.5);
    // Stops with at least one card in the stock, so that the refused draw below has a card it
    // could have drawn and drawCards.back() stays valid.
    while (!gc.GetCanPickCard() && gc.drawCards.size() > 1) {
        tapStock(gc);
        advance(0.5);
    }
    ASSERT_NE(gc.GetCanPickCard(), nullptr);
    int fits = 0;
    // Adds one for each face-up card that fits. Played cards leave null slots, which the first
    // test skips.
    for (Card* c : gc.gameCards) fits += c && c->faceUp() && gc.checkPickCard(c);
    const size_t before = gc.drawCards.size();
    tapStock(gc);
    // An unchanged stock shows that the draw was refused; one arrow per fitting card appears
    // instead.
    EXPECT_EQ(gc.drawCards.size(), before);
    EXPECT_EQ(static_cast<int>(gc.jiantouList.size()), fits);
    EXPECT_TRUE(gc.gamePanel->activeSelf());
    EXPECT_FLOAT_EQ(gc.gamePanel->color.a, 0.2f);
    // The dim lies directly below the fitting cards, which are raised to the end of the child
    // list. With 20 children and 2 fitting cards it has index 17, and the cards have 18 and 19.
    EXPECT_EQ(gc.gamePanel->siblingIndex(), static_cast<int>(gc.gameNode->childCount()) - 1 - fits);
    EXPECT_EQ(hitAt(gc.drawCards.back()->node()), gc.gamePanel);
    // Playing one fitting card clears the arrows of all of them and the dim as well.
    tap(gc.GetCanPickCard());
    EXPECT_TRUE(gc.jiantouList.empty());
    EXPECT_FALSE(gc.gamePanel->activeSelf());
    EXPECT_TRUE(guideEvents().empty());
}

// Plays four cards in a chain. The second brings the explanation of the meter and the fourth the
// coin reward; direct onHit() calls then fill the card meter, so the rest does not depend on what
// the layout still offers.
TEST_F(TutorialLevelTest, LevelTwoExplainsTheComboMeterAndItsFirstTwoRewards) {
    GameControl& gc = play(2);
    EXPECT_TRUE(gc.GuideSwitch);
    EXPECT_EQ(gc.gameGrade->gradeStep, 1);
    EXPECT_EQ(overlay(gc), nullptr);
    // Plays whichever card fits, so the test names no slots. The ASSERT only leaves the lambda,
    // not the test.
    auto playNext = [&] {
        Card* c = gc.GetCanPickCard();
        ASSERT_NE(c, nullptr) << "the layout chains four cards from the first stock card";
        tap(c);
    };
    playNext();
    advance(0.7);
    EXPECT_EQ(overlay(gc), nullptr);
    playNext();
    EXPECT_EQ(overlay(gc), nullptr);
    // The explanation is delayed like the steps of level 1: absent right after the second card,
    // there 0.65 seconds later.
    advance(0.65);
    GradeCtrl* tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(overlayText(*tip), "Fill your Combo Meter and earn coins!");
    EXPECT_FLOAT_EQ(tip->textBg->position.y, 120);
    expectWindow(*tip, -78, 555, 339, 225);
    // The arrow stands below the meter, at y 423 against the window's centre at 555. Its picture
    // points down, so it is turned by 180 degrees to point up.
    expectArrow(*tip, -120, 423, {0, 0, 180});
    expectLit(*tip, {gc.dotBg->node(), gc.hitReward->node()});
    EXPECT_TRUE(tip->canClick());
    EXPECT_TRUE(tip->node()->find("continue")->activeSelf());
    EXPECT_EQ(guideEvents(), Strings{"guide_lv2_combo1"});

    // A tap anywhere closes it, and takes nothing else.
    Card* next = gc.GetCanPickCard();
    // The overlay's panel covers the whole board here, so even a card that fits cannot be reached
    // until the overlay is gone.
    EXPECT_EQ(hitAt(next->node()), tip->panel);
    // Discards the sounds of the cards played so far, so that the check below sees only those of
    // this press.
    sounds();
    press(next->node());
    EXPECT_NE(gc.gameCards[next->m_key], nullptr);
    EXPECT_EQ(sounds(), Strings{"button"});
    EXPECT_FALSE(gc.gameGrade->gradeTip) << "a tapped overlay goes";
    EXPECT_FALSE(gc.gamePanel->activeSelf());

    playNext();
    advance(0.7);
    EXPECT_EQ(overlay(gc), nullptr);
    // hitType tells which meter is being filled: 2 while the coin reward is ahead, 1 while the
    // card reward is.
    EXPECT_EQ(gc.hitType, 2);
    // No time is advanced after this card, because the reward overlay must not wait as the
    // explanation did.
    playNext();  // the fourth card fills the coin meter
    tip = overlay(gc);
    ASSERT_NE(tip, nullptr) << "shown at once";
    EXPECT_EQ(overlayText(*tip), "You won a Gold Combo reward!");
    expectWindow(*tip, -78, 555, 339, 225);
    expectLit(*tip, {gc.dotBg->node(), gc.hitReward->node()});
    EXPECT_FALSE(tip->jiantou->activeSelf());
    EXPECT_TRUE(tip->canClick());
    EXPECT_EQ(guideEvents(), Strings{"guide_lv2_combo2"});
    EXPECT_EQ(gc.hitType, 1) << "the card reward comes next";
    EXPECT_EQ(gc.gameGrade->gradeStep, 6);
    press(tip->panel);
    EXPECT_EQ(overlay(gc), nullptr);

    // The card meter fills: its reward is announced and the coin meter follows.
    for (int i = 0; i < 5; ++i) gc.onHit();
    // The five hits above complete the card meter; its overlay needs a moment, unlike the one for
    // the coin reward.
    advance(0.25);
    tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(overlayText(*tip), "You won the Card Combo reward!");
    expectWindow(*tip, -78, 555, 339, 225);
    expectLit(*tip, {gc.dotBg->node(), gc.hitReward->node()});
    EXPECT_FALSE(tip->jiantou->activeSelf());
    EXPECT_EQ(guideEvents(), Strings{"guide_lv2_combo3"});
    EXPECT_EQ(gc.hitType, 2);
    press(tip->panel);
    // Four more hits must bring neither an overlay nor an event, since the reward lessons are
    // over.
    for (int i = 0; i < 4; ++i) gc.onHit();
    advance(0.25);
    EXPECT_EQ(overlay(gc), nullptr) << "told once";
    EXPECT_EQ(gc.hitType, 2);
    EXPECT_TRUE(guideEvents().empty());
}

// A forced step that is shown as soon as the level is dealt. Playing the lit card is what ends it,
// and unlike in levels 1 and 2 that also turns guiding off for the rest of the level.
TEST_F(TutorialLevelTest, LevelTenLightsThePlusCardAndStopsGuidingOnceItIsPlayed) {
    GameControl& gc = play(10);
    GradeCtrl* tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(overlayText(*tip),
              "This card represents \"A\" and \"K\" at the same time. Try to collect them!");
    EXPECT_FLOAT_EQ(tip->textBg->position.y, 304);
    expectWindow(*tip, -190, -129, 289, 298);
    expectArrow(*tip, -47, -24);
    EXPECT_EQ(guideEvents(), Strings{"guide_lv10_AKcard"});
    EXPECT_TRUE(gc.GuideSwitch);
    // The lit card: the two-rank card at the window's centre.
    Card* plus = nullptr;
    Card* other = nullptr;
    // Finds the lit card by its kind and place, and keeps the first other face-up card to prove
    // that the dim covers it. Slots are read without a null check, which relies on no card having
    // been played yet.
    for (Card* c : gc.gameCards) {
        const engine::Vec3 p = c->node()->position;
        // The window's centre is (-190, -129), so both sums are near zero for the right card: at x
        // = -189.7 the first one is 0.3 and passes.
        if (c->m_specialType > rules::Plus && std::abs(p.x + 190) < 0.5 &&
            std::abs(p.y + 129) < 0.5)
            plus = c;
        else if (c->faceUp() && !other)
            other = c;
    }
    ASSERT_NE(plus, nullptr);
    ASSERT_NE(other, nullptr);
    expectLit(*tip, {plus->node()});
    // Kept before the tap, so that the slot can be checked afterwards without touching a card that
    // has left the board.
    const int plusKey = plus->m_key;
    EXPECT_EQ(gc.GetCanPickCard(), plus);
    EXPECT_TRUE(isLast(plus->node()));
    EXPECT_EQ(hitAt(other->node()), gc.gamePanel);
    tap(plus);
    EXPECT_EQ(gc.gameCards[plusKey], nullptr);
    EXPECT_FALSE(gc.GuideSwitch);
    EXPECT_EQ(gc.gameGrade->gradeStep, 2);
    advance(0.7);
    EXPECT_EQ(overlay(gc), nullptr);
    EXPECT_FALSE(gc.gamePanel->activeSelf());
    EXPECT_TRUE(guideEvents().empty());
}

// Uncovers a +2 card by playing the cards on top of it. The first one revealed must wait on the
// board for the player's tap; a later one must collect itself.
TEST_F(TutorialLevelTest, LevelFifteenHoldsBackTheFirstPlusTwoCardOnly) {
    GameControl& gc = play(15);
    EXPECT_EQ(overlay(gc), nullptr);
    // The +2 card of the lesson, under face-up cards that the first stock card
    // and then each other take.
    Card* give = nullptr;
    for (Card* c : gc.gameCards)
        if (c && c->m_specialType == rules::Give && !c->aboveCardLists.empty()) give = c;
    ASSERT_NE(give, nullptr);
    const int giveKey = give->m_key;
    std::vector<Card*> covers;
    // The covers are copied out first, so the loop that plays them does not walk aboveCardLists
    // while cards leave the board.
    for (auto& w : give->aboveCardLists) covers.push_back(w.get());
    for (Card* cover : covers) {
        ASSERT_TRUE(cover && cover->faceUp());
        // Order matters: the first cover must fit the open stock card and each later one the cover
        // played just before it, so the list order has to be the order of play.
        ASSERT_TRUE(gc.checkPickCard(cover));
        tap(cover);
    }
    advance(0.25);
    GradeCtrl* tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(overlayText(*tip), "Reveal the +2 Card to get additional cards!");
    EXPECT_FLOAT_EQ(tip->textBg->position.y, 314);
    const engine::Vec3 at = give->node()->position;
    // The window follows the card's position, and at 237 by 281 it is smaller than the 289 by 298
    // used for the other cards.
    expectWindow(*tip, at.x, at.y, 237, 281);
    expectArrow(*tip, at.x + 100, at.y + 150);
    expectLit(*tip, {give->node()});
    EXPECT_EQ(gc.gameCards[giveKey], give) << "held back on the board";
    EXPECT_TRUE(gc.GuideSwitch);
    // The step does not move on while the card is being held back.
    EXPECT_EQ(gc.gameGrade->gradeStep, 1);
    EXPECT_TRUE(gc.gamePanel->activeSelf());
    EXPECT_TRUE(isLast(give->node()));
    EXPECT_TRUE(guideEvents().empty()) << "the +2 lesson sends nothing";

    const size_t stock = gc.drawCards.size();
    advance(0.5);
    tap(give);
    EXPECT_EQ(gc.gameCards[giveKey], nullptr);
    // Both extra cards must be in the stock right after the tap, with no time advanced.
    EXPECT_EQ(gc.drawCards.size(), stock + 2);
    EXPECT_EQ(overlay(gc), nullptr);

    // A second +2 card collects itself as soon as it turns up.
    advance(1.5);
    Card* second = nullptr;
    for (Card* c : gc.gameCards)
        if (c && !second) second = c;
    ASSERT_NE(second, nullptr);
    const int secondKey = second->m_key;
    // Any card left on the board is turned into a +2 card and flipped to stand in for a second one
    // being revealed. Its key was read before this, because the flip empties its slot at once.
    second->initSpecial(1, 1, rules::Give);
    second->flipCard();
    EXPECT_EQ(gc.gameCards[secondKey], nullptr);
    EXPECT_EQ(overlay(gc), nullptr);
}

// What one single-step level is expected to show. The window's size is not part of it, as these
// levels share 289 by 298.
struct SingleStep {
    int level;
    const char* text;
    engine::Vec2 textAt, window, arrow;
    engine::Vec3 rot;
    const char* event;  // null: none
};

// Uses WithParamInterface instead of TestWithParam because TutorialTest already brings in the
// GoogleTest base class, and a second copy would make it ambiguous.
class SingleStepTest : public TutorialTest, public ::testing::WithParamInterface<SingleStep> {};

// These levels show one overlay on dealing, which any tap closes. Guiding is off from the start,
// so afterwards the level plays without further steps.
TEST_P(SingleStepTest, ShowsItsTipWhenDealtAndATapAnywhereEndsIt) {
    const SingleStep& s = GetParam();
    GameControl& gc = play(s.level);
    GradeCtrl* tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(overlayText(*tip), s.text);
    EXPECT_FLOAT_EQ(tip->textBg->position.x, s.textAt.x);
    EXPECT_FLOAT_EQ(tip->textBg->position.y, s.textAt.y);
    expectWindow(*tip, s.window.x, s.window.y, 289, 298);
    expectArrow(*tip, s.arrow.x, s.arrow.y, s.rot);
    // The card the level sets at the window for its lesson is what is lit.
    const Card* lit = nullptr;
    // The lit card is looked up by position, within one unit of the window's centre; for level 30
    // that is the card at (-89, 161).
    for (const Card* c : gc.gameCards)
        if (c && std::fabs(c->node()->position.x - s.window.x) < 1 &&
            std::fabs(c->node()->position.y - s.window.y) < 1)
            lit = c;
    ASSERT_NE(lit, nullptr);
    expectLit(*tip, {lit->node()});
    // A row without an event must send nothing. The null has to be tested first, since a string
    // cannot be built from it.
    EXPECT_EQ(guideEvents(), s.event ? Strings{s.event} : Strings{});
    EXPECT_TRUE(tip->canClick());
    EXPECT_TRUE(gc.gamePanel->activeSelf());
    // The dim is the very last child here: no card is raised above it, because the overlay and not
    // a card takes the tap.
    EXPECT_EQ(gc.gamePanel->siblingIndex(), static_cast<int>(gc.gameNode->childCount()) - 1);
    EXPECT_FALSE(gc.GuideSwitch);

    engine::Node* card = gc.drawCards.back()->node();
    // The same point is tested before and after the press: first it reaches the overlay's panel,
    // then the stock card itself.
    EXPECT_EQ(hitAt(card), tip->panel);
    press(card);
    EXPECT_FALSE(gc.gameGrade->gradeTip);
    EXPECT_FALSE(gc.gamePanel->activeSelf());
    EXPECT_EQ(hitAt(card), card) << "the board takes taps again";

    // Nothing more in this level.
    EXPECT_FALSE(gc.gameGrade->showGrade(false));
    // Asking for another step, with either argument, must return false and create no overlay.
    EXPECT_FALSE(gc.gameGrade->showGrade(true));
    EXPECT_FALSE(gc.gameGrade->gradeTip);
    EXPECT_TRUE(guideEvents().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SingleStepTest,
    ::testing::Values(SingleStep{30,
                                 "Find the hidden hammer card to break the ice card! ",
                                 {0, 427},
                                 {-89, 161},
                                 {36, 260},
                                 {0, 0, 0},
                                 "guide_lv30_icecard"},
                      SingleStep{50,
                                 "A wild card on the board can be played with any card.",
                                 {0, -72},
                                 {-13, 289},
                                 {-94, 123},
                                 {0, 0, 180},
                                 "guide_lv50_wildcard"},
                      SingleStep{70,
                                 "Play the Color Card with a card of the same color.",
                                 {0, -184},
                                 {-190, 165},
                                 {-218, -19},
                                 {0, 0, 180},
                                 "guide_lv70_colorcard"},
                      SingleStep{90,
                                 " Play the Colored Wildcard with any card of the same color.",
                                 {0, -287},
                                 {-245, 70},
                                 {-142, -106},
                                 {0, 180, 180},
                                 nullptr}),
    [](const auto& info) { return "level" + std::to_string(info.param.level); });

// Sets up a pair that is one rank apart, so that colour is the only thing left to refuse the card.
TEST_F(TutorialLevelTest, OnLevelSeventyANeighbourOfTheWrongColourGetsTheColourHint) {
    GameControl& gc = play(70);
    // The level's own tip covers the board and has to be closed before a card can be tapped.
    press(overlay(gc)->panel);
    Card* refused = nullptr;
    for (Card* c : gc.gameCards)
        if (c && c->faceUp() && c->m_specialType == rules::Normal) refused = c;
    ASSERT_NE(refused, nullptr);
    // The open card becomes a red 8 and the tapped one a black 7. Changing both makes the result
    // independent of the deal.
    gc.curCard->initSpecial(1, 8, rules::Red);
    refused->initCard(4, 7, 0);  // a black 7 next to a red colour card 8
    // Clears earlier sounds, so a "nopick" found below comes from this tap.
    sounds();
    tap(refused);
    EXPECT_NE(gc.gameCards[refused->m_key], nullptr);
    EXPECT_TRUE(contains(sounds(), "nopick"));
    engine::Node* toast = Utils::toastOnScreen();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->find("Text")->get<engine::Text>()->text, "You should match same color cards.");
}

// Starts level 1 twice in the same process. The second round fails if the step reached earlier is
// carried over, or if the first event is sent only once.
TEST_F(TutorialLevelTest, AReplayedTutorialLevelStartsItsScriptAgain) {
    for (int round = 0; round < 2; ++round) {
        GameControl& gc = play(1);
        EXPECT_EQ(gc.gameGrade->gradeStep, 1) << round;
        EXPECT_EQ(guideEvents(), Strings{"guide_lv1_1"}) << round;
    }
}

}  // namespace
