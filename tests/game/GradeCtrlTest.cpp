// The tutorial overlay "Prefabs/grade": it lets taps through until it may be
// tapped away, its shade leaves the window open, and its arrow turns by dir.
#include "TutorialFixture.h"
#include "engine/Templates.h"

namespace {

// Creates the tutorial overlay under a running level and checks its tap handling, its shade, its
// arrow and its fade. The overlay first lets taps reach the cards; after SetCanClick its panel
// catches them, and one tap runs the callback and destroys the overlay. make() can return null, so
// each test asserts on the result before using it.
class GradeCtrlTest : public TutorialTest {
  protected:
    GradeCtrl* make(GameControl& gc) {
        engine::Node* n = engine::Templates::instantiate(std::string("Prefabs/grade"), gc.node());
        EXPECT_NE(n, nullptr);
        return n ? n->get<GradeCtrl>() : nullptr;
    }
};

TEST_F(GradeCtrlTest, ThePanelLetsTapsThroughUntilSetCanClickThenATapCallsOnceAndCloses) {
    useSmallLayouts();
    GameControl& gc = play(12);
    GradeCtrl* tip = make(gc);
    ASSERT_NE(tip, nullptr);
    tip->setMaskPosAndRect(300, 300, 0, 100, 100);
    engine::Node* card = gc.gameCards[1]->node();
    EXPECT_EQ(hitAt(card), card) << "the shade catches nothing";
    EXPECT_FALSE(tip->node()->find("continue")->activeSelf());

    int calls = 0;
    tip->SetCanClick([&] { ++calls; });
    EXPECT_TRUE(tip->node()->find("continue")->activeSelf());
    EXPECT_EQ(hitAt(card), tip->panel);
    // The weak handle turns false once the node is destroyed; tip itself must not be touched after
    // the press.
    auto alive = tip->node()->weak();
    // Empties the log, so that only the press is heard below.
    sounds();
    press(card);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"button"});
    EXPECT_FALSE(alive) << "a tapped overlay destroys itself";
    EXPECT_NE(gc.gameCards[1], nullptr) << "the card under it was not played";
    press(card);
    EXPECT_EQ(calls, 1);
}

TEST_F(GradeCtrlTest, TheShadeCoversAllButTheWindow) {
    useSmallLayouts();
    GameControl& gc = play(12);
    GradeCtrl* tip = make(gc);
    ASSERT_NE(tip, nullptr);
    // The window is centred on (100, -50) and is 200 by 120, so it spans x 0 to 200 and y -110 to
    // 10. The point (1, -109) is just inside a corner, while (100, 20) and (-10, -50) are 10
    // outside an edge.
    tip->setMaskPosAndRect(100, -50, 0, 200, 120);
    frames(1);
    std::vector<engine::Node*> pieces;
    for (auto& p : tip->panel->children()) pieces.push_back(p.get());
    ASSERT_EQ(pieces.size(), 4u);
    auto covering = [&](engine::Vec2 p) {
        int n = 0;
        // Pieces are counted, not just found, because inside the window none may lie, while
        // outside it an overlap of two is allowed.
        for (engine::Node* s : pieces) n += s->containsWorldPoint(p);
        return n;
    };
    EXPECT_EQ(covering({100, -50}), 0);
    EXPECT_EQ(covering({1, -109}), 0) << "inside, near a corner";
    for (engine::Vec2 out :
         {engine::Vec2{100, 20}, engine::Vec2{100, -120}, engine::Vec2{-10, -50},
          engine::Vec2{210, -50}, engine::Vec2{-340, 620}, engine::Vec2{340, -620}})
        EXPECT_GE(covering(out), 1) << out.x << "," << out.y;
    tip->maskObject->setActive(false);
    // The pieces are measured again only after a frame has run with the window switched off.
    frames(1);
    EXPECT_GE(covering({100, -50}), 1) << "no window: all shaded";
}

struct DirCase {
    int dir;
    engine::Vec3 rotation;
};

TEST_F(GradeCtrlTest, TheArrowTurnsByDirAndOtherValuesKeepItsTurn) {
    useSmallLayouts();
    GameControl& gc = play(12);
    GradeCtrl* tip = make(gc);
    ASSERT_NE(tip, nullptr);
    // The order matters, since all cases turn the same arrow: 0 keeps the turn that 3 left, and 7
    // keeps the one from 4.
    const DirCase cases[] = {
        {1, {0, 0, 180}},   {2, {0, 180, 0}}, {3, {0, 180, 180}},
        {0, {0, 180, 180}}, {4, {0, 0, 0}},   {7, {0, 0, 0}},
    };
    for (const DirCase& c : cases) {
        tip->setJiantouPos(10, 20, 0, c.dir);
        EXPECT_EQ(tip->jiantou->rotation, c.rotation) << c.dir;
        // The position is applied even when dir leaves the turn alone.
        EXPECT_EQ(tip->jiantou->position, (engine::Vec3{10, 20, 0}));
    }
}

TEST_F(GradeCtrlTest, ShowFadesTheArrowAndTheTextInOverHalfASecond) {
    useSmallLayouts();
    GameControl& gc = play(12);
    GradeCtrl* tip = make(gc);
    ASSERT_NE(tip, nullptr);
    tip->setText("Hello");
    tip->show();
    for (engine::Node* n : {tip->jiantou, tip->textBg, tip->text->node()})
        EXPECT_FLOAT_EQ(n->color.a, 0);
    // Slightly more than the half second of the fade, so it has surely ended.
    advance(0.55);
    for (engine::Node* n : {tip->jiantou, tip->textBg, tip->text->node()})
        EXPECT_FLOAT_EQ(n->color.a, 1);
    tip->setText("");
    EXPECT_FALSE(tip->textBg->activeSelf()) << "no text, no background";
}

}  // namespace
