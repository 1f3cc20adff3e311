// The three booster lessons: when they start, their overlay, the lit button
// that alone takes taps, the free use it leads to, and that each is given once.
#include "TutorialFixture.h"
#include "engine/Log.h"
#include "game/rules/CardKinds.h"

namespace {

using TutorialBoosterTest = TutorialTest;
using Strings = std::vector<std::string>;

// Checks everything a running lesson shows: text, lit window, arrow and the one button that takes
// taps. The positions are local to the overlay. The fatal check on the overlay leaves only this
// helper, so a caller goes on after it.
void expectLesson(GameControl& gc, engine::Node* button, const std::string& text,
                  engine::Vec2 textAt, engine::Vec2 window, engine::Vec2 size, engine::Vec2 arrow) {
    GradeCtrl* tip = TutorialTest::overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(TutorialTest::overlayText(*tip), text);
    EXPECT_FLOAT_EQ(tip->textBg->position.x, textAt.x);
    EXPECT_FLOAT_EQ(tip->textBg->position.y, textAt.y);
    EXPECT_FLOAT_EQ(tip->maskObject->position.x, window.x);
    EXPECT_FLOAT_EQ(tip->maskObject->position.y, window.y);
    EXPECT_FLOAT_EQ(tip->maskObject->size.x, size.x);
    EXPECT_FLOAT_EQ(tip->maskObject->size.y, size.y);
    EXPECT_FLOAT_EQ(tip->jiantou->position.x, arrow.x);
    EXPECT_FLOAT_EQ(tip->jiantou->position.y, arrow.y);
    TutorialTest::expectLit(*tip, {button});
    EXPECT_FALSE(tip->canClick()) << "only the button ends a lesson";
    // The button reads free and sits above the dim, under the board area.
    EXPECT_TRUE(button->activeInHierarchy());
    EXPECT_TRUE(button->find("freeBg")->activeSelf());
    EXPECT_FALSE(button->find("coinBg")->activeSelf());
    // For the lesson the button moves from the bottom bar to gameNode, since only among the dim's
    // siblings can it be ordered above it. Its tap must then reach it and not the dim.
    EXPECT_EQ(button->parent(), gc.gameNode);
    EXPECT_TRUE(gc.gamePanel->activeSelf());
    EXPECT_GT(button->siblingIndex(), gc.gamePanel->siblingIndex());
    EXPECT_EQ(TutorialTest::hitAt(button), button);
}

// The button is back under the bottom bar, where it stood on screen.
void expectButtonBack(GameControl& gc, engine::Node* button, engine::Vec3 worldAt) {
    EXPECT_EQ(button->parent(), gc.node()->find("bottomBg"));
    EXPECT_FALSE(button->find("freeBg")->activeSelf());
    // World positions are compared because local ones change with the parent even when the button
    // has not moved on screen.
    EXPECT_NEAR(button->worldPosition().x, worldAt.x, 1e-3);
    EXPECT_NEAR(button->worldPosition().y, worldAt.y, 1e-3);
}

TEST_F(TutorialBoosterTest, RunningOutOfCardsTeachesAFreeFiveCardsOnce) {
    useSmallLayouts();
    // The three flags stand for the five cards, undo and wild lessons, in that order.
    lessonsDue(true, false, false);
    // Enough coins to pay for a booster, so a use that was charged by mistake would show up as a
    // lower balance.
    DataManager::GetGameData().coin = 5000;
    GameControl& gc = play(41);  // one stock card left, no match
    // Taken before the lesson moves the button to another parent, to check later that it returns
    // to the same spot.
    const engine::Vec3 home = gc.add5Btn->worldPosition();
    tapStock(gc);
    advance(0.35);
    expectLesson(gc, gc.add5Btn, "You are out of cards. Draw five more cards.", {0, -144},
                 {-154.5f, -469}, {309, 318}, {-22, -314});
    EXPECT_TRUE(gc.freeAdd5);
    EXPECT_EQ(guideEvents(), Strings{"guide_+5card"});
    EXPECT_EQ(hitAt(gc.gameCards[0]->node()), gc.gamePanel) << "the board waits";

    engine::Driver::tapNode(*gc.add5Btn);
    EXPECT_TRUE(engine::Log::contains("onAdd5CardClick"));
    EXPECT_EQ(DataManager::GetGameData().coin, 5000) << "the lesson's use is free";
    // Two flags share this name. The one in the game data records for good that the lesson was
    // given; the one on the level makes the next use free and is cleared by that use.
    EXPECT_TRUE(DataManager::GetGameData().freeAdd5);
    EXPECT_FALSE(gc.freeAdd5);
    EXPECT_EQ(gc.drawCards.size(), 5u);
    EXPECT_EQ(overlay(gc), nullptr);
    EXPECT_FALSE(gc.gamePanel->activeSelf());
    expectButtonBack(gc, gc.add5Btn, home);

    // The next run-out, even in another level, only offers the button.
    GameControl& again = play(41);
    // The same level runs out of cards again, but the recorded flag keeps the lesson from
    // starting, so the button appears without an overlay.
    tapStock(again);
    advance(0.35);
    EXPECT_TRUE(again.add5Btn->activeSelf());
    EXPECT_EQ(overlay(again), nullptr);
    EXPECT_FALSE(again.freeAdd5);
    EXPECT_TRUE(guideEvents().empty());
}

TEST_F(TutorialBoosterTest, ALessonNotTakenIsGivenAgainAtTheNextRunOut) {
    useSmallLayouts();
    lessonsDue(true, false, false);
    // The button is never tapped, so the lesson is not recorded as given and has to start again in
    // the second round. Reading the guide events also clears them, so each round sees its own
    // single event.
    for (int round = 0; round < 2; ++round) {
        GameControl& gc = play(41);
        tapStock(gc);
        advance(0.35);
        EXPECT_NE(overlay(gc), nullptr) << round;
        EXPECT_EQ(guideEvents(), Strings{"guide_+5card"}) << round;
    }
}

TEST_F(TutorialBoosterTest, DrawingPastAMatchTeachesAFreeUndoThenPointsAtTheMatch) {
    useSmallLayouts();
    lessonsDue(false, true, false);
    DataManager::GetGameData().coin = 5000;
    GameControl& gc = play(12);  // a 5 fits the first stock card
    // The lesson needs a missed match, so there must be one before the stock is tapped.
    ASSERT_NE(gc.GetCanPickCard(), nullptr);
    const engine::Vec3 home = gc.undoBtn->worldPosition();
    const size_t stock = gc.drawCards.size();
    tapStock(gc);
    EXPECT_EQ(gc.drawCards.size(), stock - 1) << "the lesson does not stop the draw";
    expectLesson(gc, gc.undoBtn, "You missed a card. Undo your move.", {0, -144}, {158, -491},
                 {289, 298}, {241, -355});
    EXPECT_TRUE(gc.freeUndo);
    EXPECT_EQ(guideEvents(), Strings{"guide_undo"});

    // The wait lets the flight end, so that it is the dim and not the animation that keeps the
    // stock from being tapped.
    advance(0.5);  // the drawn card lands
    EXPECT_EQ(hitAt(gc.drawCards.back()->node()), gc.gamePanel) << "only undo takes a tap";
    engine::Driver::tapNode(*gc.undoBtn);
    EXPECT_EQ(DataManager::GetGameData().coin, 5000) << "the lesson's undo is free";
    EXPECT_FALSE(gc.freeUndo);
    EXPECT_EQ(overlay(gc), nullptr);
    expectButtonBack(gc, gc.undoBtn, home);
    // Using the free undo is only half of the lesson. It is recorded as given when the player
    // takes the match the arrows point at, a few lines below.
    EXPECT_FALSE(DataManager::GetGameData().freeUndo) << "not until the player plays the match";
    advance(0.45);  // the card flies back onto the stock
    EXPECT_EQ(gc.drawCards.size(), stock);
    // Once the card is back on the stock the guide takes over: arrows mark the match, and playing
    // it removes them and switches the guide off.
    EXPECT_TRUE(gc.GuideSwitch);
    EXPECT_FALSE(gc.jiantouList.empty()) << "arrows point at the match";
    tap(gc.GetCanPickCard());
    EXPECT_TRUE(gc.jiantouList.empty());
    EXPECT_TRUE(DataManager::GetGameData().freeUndo);
    EXPECT_FALSE(gc.GuideSwitch);
    EXPECT_TRUE(guideEvents().empty());

    // Drawing past a match again only wiggles the match.
    advance(1);
    Card* match = gc.GetCanPickCard();
    ASSERT_NE(match, nullptr);
    tapStock(gc);
    EXPECT_EQ(overlay(gc), nullptr);
    // With the lesson recorded, missing a match shakes the card that fits and raises neither
    // overlay nor guide event.
    EXPECT_TRUE(match->isShake);
    EXPECT_TRUE(guideEvents().empty());
}

// A draw past a match, with the guide switch as it stands before the tap and whether the undo
// lesson should follow.
struct UndoLessonCase {
    int level;
    bool guiding;
    bool lesson;
};

TEST_F(TutorialBoosterTest, TheUndoLessonComesFromLevelThreeOnAndOnlyWhenNotGuiding) {
    useSmallLayouts();
    lessonsDue(false, true, false);
    // Level 2 is too early, and in level 12 a guide already running holds the lesson back. The
    // last case differs from the second only in that switch, so it shows that the switch decides.
    for (UndoLessonCase c : {UndoLessonCase{2, false, false}, UndoLessonCase{12, true, false},
                             UndoLessonCase{12, false, true}}) {
        SCOPED_TRACE(c.level);
        GameControl& gc = play(c.level);
        // Set after play, so that the value stands whatever the level's opening did to the switch.
        gc.GuideSwitch = c.guiding;
        ASSERT_NE(gc.GetCanPickCard(), nullptr);
        tapStock(gc);
        EXPECT_EQ(gc.freeUndo, c.lesson);
        EXPECT_EQ(overlay(gc) != nullptr, c.lesson);
        EXPECT_EQ(guideEvents(), c.lesson ? Strings{"guide_undo"} : Strings{});
    }
}

TEST_F(TutorialBoosterTest, LevelFiveOpensWithAFreeWildThatPointsAtEverythingItTakes) {
    lessonsDue(false, false, true);
    DataManager::GetGameData().coin = 5000;
    GameControl& gc = play(5);
    // Checked with no time passed since play, so the button has to be in its final place from the
    // first moment.
    EXPECT_NEAR(gc.wildBtn->worldPosition().y, -480, 1e-3) << "shown without its slide";
    expectLesson(gc, gc.wildBtn, "No more matches. Draw a Wild Card. ", {0, -119}, {244, -473},
                 {309, 318}, {144, -319});
    EXPECT_EQ(overlay(gc)->jiantou->rotation, (engine::Vec3{0, 180, 0}));
    EXPECT_TRUE(gc.freeWild);
    EXPECT_EQ(guideEvents(), Strings{"guide_lv5_daily"});
    EXPECT_EQ(gc.GetCanPickCard(), nullptr) << "the layout leaves no match";
    // The lesson opens with the level, so this is read while the button is already lifted above
    // the dim. That works because the change of parent keeps its place on screen.
    const engine::Vec3 home = gc.wildBtn->worldPosition();

    engine::Driver::tapNode(*gc.wildBtn);
    EXPECT_EQ(DataManager::GetGameData().coin, 5000) << "the lesson's wild is free";
    // The record is set as soon as the wild is used, but the level's own freeWild stays on until
    // the wild has been matched.
    EXPECT_TRUE(DataManager::GetGameData().freeWild);
    EXPECT_EQ(overlay(gc), nullptr);
    expectButtonBack(gc, gc.wildBtn, home);
    advance(1.2);  // the wild lands
    ASSERT_TRUE(gc.isWildCard());
    EXPECT_TRUE(gc.GuideSwitch);
    int faceUp = 0;
    // Cards already played leave null entries, and those count as 0. With a wild as current card
    // each face-up card fits, so there must be one arrow for each of them.
    for (Card* c : gc.gameCards) faceUp += c && c->faceUp();
    EXPECT_EQ(static_cast<int>(gc.jiantouList.size()), faceUp) << "a wild takes any card";
    tap(gc.GetCanPickCard());
    EXPECT_FALSE(gc.freeWild);
    EXPECT_FALSE(gc.GuideSwitch);

    // The lesson is given once.
    GameControl& again = play(5);
    EXPECT_EQ(overlay(again), nullptr);
    EXPECT_FALSE(again.freeWild);
    EXPECT_TRUE(guideEvents().empty());
}

TEST_F(TutorialBoosterTest, ALessonOnAReusedOverlayPointsItsOwnWay) {
    lessonsDue(true, false, true);
    // Level 5 opens with the wild lesson, which leaves an overlay whose arrow is turned by 180
    // degrees about y.
    GameControl& gc = play(5);
    GradeCtrl* tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->jiantou->rotation, (engine::Vec3{0, 180, 0})) << "the wild lesson's arrow";
    gc.gameGrade->hideGrade();
    // The same overlay object now shows another lesson, so the turn left by the wild lesson has to
    // be undone or the arrow would point the wrong way.
    gc.gameGrade->showAdd5Tip();
    EXPECT_EQ(overlay(gc), tip) << "the hidden overlay is used again";
    EXPECT_EQ(tip->jiantou->rotation, (engine::Vec3{}));
    EXPECT_EQ(overlayText(*tip), "You are out of cards. Draw five more cards.");
}

struct NarrowCase {
    int w, h;
    float x, y, ax, ay;  // getActualPoint(x, y) = (ax, ay)
};

// Only a factor s below 1 moves a point. 1080x1280 gives 1.5 and changes nothing; 720x1600 gives
// 0.8, which takes y from -491 to -491 - 98.2 = -589.2. The x value stays as it is.
TEST_F(TutorialBoosterTest, AdjustedPointsMoveOutOnScreensNarrowerThanNineBySixteen) {
    // s = w * 1280 / (h * 720); y moves by y * (1 - s).
    const NarrowCase cases[] = {
        {720, 1280, -154.5f, -469, -154.5f, -469},
        {1080, 1280, 158, -491, 158, -491},
        {720, 1600, 158, -491, 158, -491 - 491 * (1 - 0.8f)},
        {720, 1560, -78, 555, -78, 555 + 555 * (1 - 1280.f / 1560.f)},
    };
    for (const NarrowCase& c : cases) {
        engine::Engine::instance().setScreen(c.w, c.h);
        const engine::Vec2 p = GameGrade::getActualPoint(c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.ax) << c.w << "x" << c.h;
        EXPECT_NEAR(p.y, c.ay, 1e-3) << c.w << "x" << c.h;
    }
    useSmallLayouts();
    lessonsDue(true, false, false);
    // The screen has to be set before play, so that the level is laid out for it.
    engine::Engine::instance().setScreen(720, 1600);
    GameControl& gc = play(41);
    tapStock(gc);
    advance(0.35);
    GradeCtrl* tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    // With s = 0.8 a point moves out by a fifth of its y: the window goes from -469 to -562.8 and
    // the text from -144 to -172.8.
    EXPECT_NEAR(tip->maskObject->position.y, -469 - 469 * 0.2f, 1e-3);
    EXPECT_NEAR(tip->textBg->position.y, -144 - 144 * 0.2f, 1e-3);
    EXPECT_FLOAT_EQ(tip->node()->scale.x, 0.8f) << "the overlay shrinks with the layout";
    expectLit(*tip, {gc.add5Btn});
}

// Screens of other shapes: the lit window stays over its item and on screen.
class LessonScreenTest : public TutorialTest,
                         public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LessonScreenTest, TheWildLessonLightsItsButtonOnScreen) {
    lessonsDue(false, false, true);
    // Set before play, because the lesson opens together with the level and is placed for the
    // screen it finds.
    engine::Engine::instance().setScreen(GetParam().first, GetParam().second);
    GameControl& gc = play(5);
    GradeCtrl* tip = overlay(gc);
    ASSERT_NE(tip, nullptr);
    expectLit(*tip, {gc.wildBtn});
}

// One screen at 9:16, one narrower and one wider, so both directions away from the design shape
// are covered.
INSTANTIATE_TEST_SUITE_P(Shapes, LessonScreenTest,
                         ::testing::Values(std::pair{720, 1280}, std::pair{720, 1600},
                                           std::pair{1080, 1440}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// Screens narrower than 9:16: a lesson's arrow stands as far from its button
// as on a 9:16 screen (the buttons keep to the bottom edge).
enum class Lesson { add5, undo, wild };

struct ArrowCase {
    Lesson lesson;
    int w, h;
};

// Joins the lesson and the size into a test name, such as Undo1080x2400. It uses letters and
// digits only, as GoogleTest asks of parameter names.
std::string caseName(const ArrowCase& c) {
    const char* lesson = c.lesson == Lesson::add5   ? "Add5"
                         : c.lesson == Lesson::undo ? "Undo"
                                                    : "Wild";
    return lesson + std::to_string(c.w) + "x" + std::to_string(c.h);
}

class LessonArrowTest : public TutorialTest, public ::testing::WithParamInterface<ArrowCase> {
  protected:
    // The lesson shown on a screen of that size; its arrow's place from the
    // centre of its button, in the overlay's units.
    engine::Vec2 arrowFromButton(Lesson lesson, int w, int h) {
        engine::Engine::instance().setScreen(w, h);
        useSmallLayouts();
        DataManager::GetGameData().coin = 5000;
        GameControl* gc = nullptr;
        engine::Node* button = nullptr;
        // Each lesson has its own trigger: running out of cards in level 41, drawing past a match
        // in level 12, or just opening level 5. Only the first needs a wait before its overlay is
        // there.
        switch (lesson) {
            case Lesson::add5:
                lessonsDue(true, false, false);
                gc = &play(41);
                button = gc->add5Btn;
                tapStock(*gc);
                advance(0.35);
                break;
            case Lesson::undo:
                lessonsDue(false, true, false);
                gc = &play(12);
                button = gc->undoBtn;
                tapStock(*gc);
                break;
            case Lesson::wild:
                lessonsDue(false, false, true);
                gc = &play(5);
                button = gc->wildBtn;
                break;
        }
        GradeCtrl* tip = overlay(*gc);
        EXPECT_NE(tip, nullptr);
        // The check above is not fatal, so this return keeps a missing overlay from being
        // dereferenced; the test has failed by then.
        if (!tip || !button) return {};
        const engine::Vec3 b = button->worldPosition();
        // Turns the button's world position into the overlay's own units. The overlay shrinks on
        // narrow screens, to 0.8 at 720x1600, so distances in world units would differ between
        // screens even with the arrow placed correctly.
        const engine::Vec2 at = tip->node()->worldMatrix().inverse().apply({b.x, b.y});
        return {tip->jiantou->position.x - at.x, tip->jiantou->position.y - at.y};
    }
};

TEST_P(LessonArrowTest, TheArrowStandsAsFarFromItsButtonAsAtNineBySixteen) {
    const ArrowCase& c = GetParam();
    // The reference is measured in the same run on the 720x1280 design screen and not written down
    // as numbers, so moving an arrow in the design does not break this test.
    const engine::Vec2 design = arrowFromButton(c.lesson, 720, 1280);
    const engine::Vec2 here = arrowFromButton(c.lesson, c.w, c.h);
    EXPECT_NEAR(here.x, design.x, 0.5);
    EXPECT_NEAR(here.y, design.y, 0.5);
}

// Four cases are narrower than 9:16, with factors of about 0.82 and 0.8. The last one, 1200x1600,
// is wider and checks that the arrow keeps its distance there too.
INSTANTIATE_TEST_SUITE_P(Shapes, LessonArrowTest,
                         ::testing::Values(ArrowCase{Lesson::add5, 720, 1560},
                                           ArrowCase{Lesson::undo, 720, 1560},
                                           ArrowCase{Lesson::wild, 720, 1560},
                                           ArrowCase{Lesson::undo, 1080, 2400},
                                           ArrowCase{Lesson::wild, 1200, 1600}),
                         [](const auto& info) { return caseName(info.param); });

}  // namespace
