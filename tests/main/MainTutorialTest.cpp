// The main-scene tutorial's feature steps and the feature buttons it hides
// until their level; the buttons open their features.
#include <cmath>

#include "MainSceneFixture.h"
#include "engine/Input.h"
#include "features/FeatureBehaviours.h"
#include "features/HarvestLayer.h"
#include "features/MissionKind.h"
#include "features/PasterReward.h"
#include "features/TaskPage.h"
#include "game/GradeCtrl.h"
#include "main/MainGrade.h"

namespace {

using engine::Node;

// Plays the main scene's tutorial with real taps and checks the tip's text, the step number, the
// tap blocker and the place of the button being pointed at. Records are set before the scene is
// entered, either by a plain visit with enter() or by backFromWin(), since some steps show only
// after a win. While a step points at a button, that button hangs directly under the scene's node,
// so tests tap it by its bare name; once the step ends it is back under its old parent and the
// longer path works again. The parameterised fixtures below reuse these helpers.
class MainTutorialTest : public MainSceneTest {
  protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        registerFeatureBehaviours();
        // Day fields such as taskDay, adsDay and welcomeDay are compared with this clock's day of
        // the year, so the tests need a known day. It is set after the base SetUp, which resets
        // the process.
        engine::Clock::set(*engine::LocalDateTime::parseIso("2026-12-23T10:00:00"));
    }
    // Back from the win that made `level` the current one, the map's
    // animation run to its end.
    MainScene& backFromWin(int level, int stars = 3) {
        // The level is the one reached by the win, not the one just played. The star total is left
        // alone, so a test that depends on it sets data().stars before calling.
        data().curlevel = level;
        DataManager::SetGameData();
        MainScene& m = enter(stars);
        advance(6);
        return m;
    }
    // Empty means that no tip can be seen: the overlay is missing, it is inactive, or it has no
    // text. The scene must have been entered, as ConstValue::main is used unchecked.
    static std::string tipText() {
        GradeCtrl* tip = ConstValue::main->mainGrade->gradeTip.get();
        return tip && tip->node()->activeInHierarchy() && tip->text ? tip->text->text : "";
    }
    static int step() { return ConstValue::main->mainGrade->gradeStep; }
    static bool blocked() { return ConstValue::main->blocker.blocked(); }
    // Looks at the whole chain of parents, so a button under a hidden parent counts as hidden, and
    // so does a path that finds no node.
    static bool shown(const std::string& path) {
        Node* n = at(path);
        return n && n->activeInHierarchy();
    }
    // A popup of that behaviour over the main scene.
    template <class T>
    static T* popup() {
        // Only direct children of the scene's node are searched. A popup that is closing can still
        // be listed there, so those waiting to be destroyed are passed over; the result is null
        // when none is left.
        for (auto& c : ConstValue::main->node()->children())
            if (auto* p = c->get<T>(); p && !c->destroyPending()) return p;
        return nullptr;
    }
};

// The flags say what is visible at that level: true means shown, despite the struct's name.
struct Hidden {
    int level;
    bool chest, garden, video, missions;
};

class FeatureButtonsTest : public MainTutorialTest, public ::testing::WithParamInterface<Hidden> {};

TEST_P(FeatureButtonsTest, ShowFromTheirLevel) {
    const Hidden& c = GetParam();
    data().curlevel = c.level;
    enter();
    EXPECT_EQ(shown(ui("starCheckBtn")), c.chest);
    EXPECT_EQ(ConstValue::main->starTxt->node()->activeInHierarchy(), c.chest)
        << "the chest's counter shows with it";
    EXPECT_EQ(shown(ui("harvestBtn")), c.garden);
    EXPECT_EQ(shown(ui("videoBtn")), c.video);
    EXPECT_EQ(shown(ui("taskBtn")), c.missions);
}

// The levels stand on both sides of each threshold: the chest appears at 3 (hidden at 2), the
// garden at 4, the video at 6 (hidden at 5) and the missions at 13 (hidden at 12).
INSTANTIATE_TEST_SUITE_P(
    Levels, FeatureButtonsTest,
    ::testing::Values(Hidden{2, false, false, false, false}, Hidden{3, true, false, false, false},
                      Hidden{4, true, true, false, false}, Hidden{5, true, true, false, false},
                      Hidden{6, true, true, true, false}, Hidden{12, true, true, true, false},
                      Hidden{13, true, true, true, true}),
    [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST_F(MainTutorialTest, TheFeatureButtonsOpenTheirFeatures) {
    data().curlevel = 30;
    enter();
    advance(1);
    tap(ui("harvestBtn"));
    advance(0.1);
    ASSERT_NE(popup<HarvestLayer>(), nullptr);
    // The layer is removed directly rather than by its own button, so that it does not cover the
    // missions button for the next tap.
    popup<HarvestLayer>()->node()->destroy();
    advance(0.1);
    tap(ui("taskBtn"));
    advance(0.1);
    ASSERT_NE(popup<TaskPage>(), nullptr);
    EXPECT_EQ(ConstValue::main->taskPage(), popup<TaskPage>());
    EXPECT_EQ(TaskManager::curTaskLists.size(), 3u) << "the day's missions drawn";
}

TEST_F(MainTutorialTest, Level3ShowsTheStarChestWhileTheMapStillMoves) {
    data().curlevel = 3;
    DataManager::SetGameData();
    enter(3);
    // Only one frame has run since entry, so the tip must be up before the map's animation ends.
    EXPECT_EQ(tipText(), "Collect Stars to unlock your Star Chest!");
    advance(6);
    tap("grade/panel");
    advance(0.1);
    EXPECT_EQ(tipText(), "");
    EXPECT_FALSE(blocked());
}

// The button is a pointer to member because the parameters are built before any scene exists; the
// test applies it to the scene it has entered. The offset is arrow minus button, with y pointing
// up, so {-120, -180} is to the left and below.
struct PointedButton {
    int level;
    Node* MainScene::*button;
    engine::Vec2 arrowOffset;
};

class ButtonArrowTest : public MainTutorialTest,
                        public ::testing::WithParamInterface<PointedButton> {};

// The arrow sits at its offset from the button where the player sees the
// button, whether the step shows as the scene opens (level 3, before the pager
// has settled on the main page) or at the end of the map's animation, and
// the button's place leaves that offset on the screen.
TEST_P(ButtonArrowTest, TheArrowSitsByTheButtonOnScreen) {
    const PointedButton& c = GetParam();
    data().curlevel = c.level;
    DataManager::SetGameData();
    enter(3);
    // The first pass catches a step that shows at once. If there is none, six seconds are run and
    // the second pass looks again; a step seen in neither pass ends in the failure below.
    for (int i = 0; i < 2; ++i) {
        GradeCtrl* tip = ConstValue::main->mainGrade->gradeTip.get();
        if (!tip || !tip->node()->activeInHierarchy()) {
            advance(6);
            continue;
        }
        const engine::Vec3 arrow = tip->jiantou->worldPosition();
        Node* button = ConstValue::main->*c.button;
        ASSERT_NE(button, nullptr);
        const engine::Vec3 where = button->worldPosition();
        EXPECT_NEAR(arrow.x - where.x, c.arrowOffset.x, 1);
        EXPECT_NEAR(arrow.y - where.y, c.arrowOffset.y, 1);
        // The world's x is 0 at the middle of the 720-wide screen, so the edge lies at 360 and the
        // arrow keeps at least 40 from it.
        EXPECT_LT(std::fabs(arrow.x), 360 - 40) << "the arrow is on the screen";
        return;
    }
    FAIL() << "no step showed";
}

INSTANTIATE_TEST_SUITE_P(Steps, ButtonArrowTest,
                         ::testing::Values(PointedButton{3, &MainScene::starCheckBtn, {-120, -180}},
                                           PointedButton{4, &MainScene::harvestBtn, {120, -180}}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

// Same level as the star chest step above, but without a won level to return from: no step starts
// and the counter stays at 0.
TEST_F(MainTutorialTest, EnteringLevel3WithoutAWinShowsNothing) {
    data().curlevel = 3;
    enter();
    advance(2);
    EXPECT_EQ(tipText(), "");
    EXPECT_EQ(step(), 0);
}

TEST_F(MainTutorialTest, Level4PointsAtTheGardenAndItsButtonEndsTheStep) {
    backFromWin(4);
    EXPECT_EQ(tipText(), "Collect gold from your Golden Garden!");
    EXPECT_TRUE(blocked());
    Node* garden = ConstValue::main->harvestBtn;
    EXPECT_EQ(garden->parent(), ConstValue::main->node()) << "raised over the overlay";
    // Tapping a covered node throws, which is how the test knows that the overlay keeps taps from
    // the play button.
    EXPECT_THROW(tap(ui("startNode/startBtn")), engine::DriverError)
        << "only the garden takes taps";
    tap("harvestBtn");
    advance(0.1);
    EXPECT_EQ(tipText(), "");
    EXPECT_FALSE(blocked());
    EXPECT_EQ(garden->parent()->name(), "mainUi") << "back in its place";
    EXPECT_NE(popup<HarvestLayer>(), nullptr);
}

// The chest needs 20 stars, so 10 brings no tip and 24 does. The second half needs a fresh
// process, and the stars are set after the reset so that they belong to the new state.
TEST_F(MainTutorialTest, Level9SaysTheChestIsFullOnlyWhenItIs) {
    data().stars = 10;
    backFromWin(9);
    EXPECT_EQ(tipText(), "");
    EXPECT_FALSE(blocked());

    resetProcess();
    engine::DataFolder::set(dir_);
    useAssets({std::string(TRIPEAKS_FIXTURES) + "/main", std::string(TRIPEAKS_ASSET_DIR)});
    engine::Engine::instance().setAudio(&audio_);
    data().stars = 24;
    backFromWin(9);
    EXPECT_EQ(tipText(), "Your Star Chest is full!");
    tap("starCheckBtn");
    advance(0.1);
    EXPECT_EQ(tipText(), "");
    EXPECT_FALSE(blocked());
    EXPECT_EQ(ConstValue::main->starCheckBtn->parent()->name(), "mainUi");
}

TEST_F(MainTutorialTest, Level13WithTheStickerTutorialDoneOpensNoPack) {
    // This flag marks the sticker tutorial as done. It is saved before the win so that the scene
    // finds it on entry.
    timers().gradePaster = true;
    TimeManger::SetTimeInfo();
    backFromWin(13);
    EXPECT_EQ(popup<Popup>(), nullptr);
    EXPECT_FALSE(blocked());
}

// Follows one unbroken run: free pack, album button (step 3), album open (4), back home with the
// missions button (5), missions page (7). Each tap relies on the state the one before it left, so
// the waits between them cannot be dropped or reordered.
TEST_F(MainTutorialTest, Level13LeadsFromTheFreePackThroughTheAlbumToTheMissions) {
    MainScene& m = backFromWin(13);
    // Taken while the pager rests on the main page, as the reference for the button's place after
    // the trip to the album and back.
    const engine::Vec3 taskBtnHome = m.taskBtn->worldPosition();
    // The free pack's offer, then its pack.
    ASSERT_NE(at("startPasterPack"), nullptr);
    EXPECT_TRUE(blocked());
    advance(1);
    tap("startPasterPack/freeBtn");
    advance(1);
    PasterReward* pack = popup<PasterReward>();
    ASSERT_NE(pack, nullptr);
    // The pack's OK button is not taken as ready at once; the time lets the pack play out, and the
    // assertion stops the test if the button is still hidden.
    advance(12);
    ASSERT_TRUE(pack->okBtn && pack->okBtn->activeInHierarchy());
    tap("pasterReward/okBtn");
    advance(4);
    EXPECT_EQ(popup<PasterReward>(), nullptr);

    // The album's button, raised.
    EXPECT_EQ(tipText(), "You get some pasters!");
    EXPECT_EQ(step(), 3);
    tap("normalBtn2");
    advance(0.5);
    EXPECT_EQ(step(), 4);
    // The flag is on disk as soon as the album opens. It is the same one that, in the test above,
    // keeps the pack from being offered.
    EXPECT_TRUE(savedTimeInfo().gradePaster);
    EXPECT_EQ(savedTimeInfo().welcomeDay, engine::Clock::dayOfYear());
    EXPECT_FALSE(blocked());
    EXPECT_EQ(at("bottomBg/normalBtn2") != nullptr, true) << "back under the bottom bar";

    // Home again: the missions button.
    tap("bottomBg/normalBtn1");
    advance(0.5);
    EXPECT_EQ(tipText(), "Complete daily tasks to earn stickers packs");
    EXPECT_EQ(step(), 5);
    EXPECT_TRUE(blocked());
    // Lit where it rests once the pager is home, not where the glide was.
    EXPECT_NEAR(m.taskBtn->worldPosition().x, taskBtnHome.x, 1);
    EXPECT_NEAR(m.taskBtn->worldPosition().y, taskBtnHome.y, 1);
    tap("taskBtn");
    advance(0.2);
    ASSERT_NE(m.taskPage(), nullptr);
    EXPECT_EQ(tipText(), "Comleted mission give you progress towards the sticker packs.");
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(m.taskBtn->parent()->name(), "mainUi");
    advance(1);
    // The arrow stands beside the day's bar, and stays by it wherever the
    // bar really is.
    GradeCtrl* tip = m.mainGrade->gradeTip.get();
    ASSERT_NE(tip, nullptr);
    EXPECT_NEAR(tip->jiantou->position.x, -38, 0.01);
    EXPECT_NEAR(tip->jiantou->position.y, 0, 0.01);
    Node* page = m.taskPage()->node()->find("tuizi");
    // Moving the page by (40, -60) must move the arrow by the same amount: x from -38 to 2, y from
    // 0 to -60. An arrow placed once and left there would fail.
    page->position = page->position + engine::Vec3{40, -60, 0};
    advance(0.1);
    EXPECT_NEAR(tip->jiantou->position.x, -38 + 40, 0.01);
    EXPECT_NEAR(tip->jiantou->position.y, -60, 0.01);
    tap("grade/panel");
    advance(0.1);
    EXPECT_EQ(tipText(), "");
    EXPECT_FALSE(blocked());
}

// Screens narrower than 9:16: the album step's arrow stands as far from the
// album's button (on the bottom bar) as on a 9:16 screen.
class StickerArrowTest : public MainTutorialTest,
                         public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // The album step on a screen of that size, from a fresh sticker tutorial;
    // its arrow's place from the album's button, in the overlay's units.
    engine::Vec2 arrowFromAlbumButton(int w, int h) {
        engine::Engine::instance().setScreen(w, h);
        // The baseline and the tested size run in one process, and the first run completes the
        // tutorial, so the flag is cleared to make the pack come again.
        timers().gradePaster = false;
        TimeManger::SetTimeInfo();
        backFromWin(13);
        advance(1);
        tap("startPasterPack/freeBtn");
        advance(13);
        tap("pasterReward/okBtn");
        advance(4);
        EXPECT_EQ(tipText(), "You get some pasters!");
        GradeCtrl* tip = ConstValue::main->mainGrade->gradeTip.get();
        Node* button = at("normalBtn2");
        if (!tip || !button) return {};
        const engine::Vec3 b = button->worldPosition();
        // The arrow's position is local to the overlay while the button's is in world space. The
        // inverse matrix brings the button into the overlay's units, so the distances can be
        // compared between screen sizes.
        const engine::Vec2 on = tip->node()->worldMatrix().inverse().apply({b.x, b.y});
        return {tip->jiantou->position.x - on.x, tip->jiantou->position.y - on.y};
    }
};

TEST_P(StickerArrowTest, TheArrowStandsAsFarFromTheAlbumButtonAsAtNineBySixteen) {
    const engine::Vec2 design = arrowFromAlbumButton(720, 1280);
    const engine::Vec2 here = arrowFromAlbumButton(GetParam().first, GetParam().second);
    EXPECT_NEAR(here.x, design.x, 0.5);
    EXPECT_NEAR(here.y, design.y, 0.5);
}

// Width over height is 0.5625 for 9:16. The first two sizes are narrower, at about 0.46 and 0.45,
// while 1200x1600 is wider, at 0.75, so both directions are covered.
INSTANTIATE_TEST_SUITE_P(Shapes, StickerArrowTest,
                         ::testing::Values(std::pair{720, 1560}, std::pair{1080, 2400},
                                           std::pair{1200, 1600}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

TEST_F(MainTutorialTest, AWinWithAMissionReadyOpensTheMissionsToClaimIt) {
    // Today's date on the list marks these missions as the current day's, so that the three added
    // here are the ones in play.
    timers().taskDay = engine::Clock::dayOfYear();
    TaskManager::AddTaskList(8, false, 0, 3, 2);
    TaskManager::AddTaskList(12, false, 0, 3, 0);
    TaskManager::AddTaskList(13, false, 0, 2, 0);
    TaskManager::DOTask(MissionKind::WinLevel, 0, 1);  // the win just played
    backFromWin(20);
    TaskPage* page = ConstValue::main->taskPage();
    // No tap follows: the page has to open by itself after the win and finish the first mission
    // within the next three seconds.
    ASSERT_NE(page, nullptr);
    advance(3);
    EXPECT_TRUE(TaskManager::curTaskLists[0].finish);
}

TEST_F(MainTutorialTest, AChangeWithoutTheCoinsGlidesToTheShop) {
    data().curlevel = 20;
    data().coin = 100;
    enter();
    advance(1);
    tap(ui("taskBtn"));
    advance(1);
    tap("page4/tuizi/missBg1/btn");
    advance(0.5);
    // Position 0 is the shop page. The failed change closes the missions page and takes no coins.
    EXPECT_EQ(ConstValue::pageView->targethorizontal, ConstValue::pageView->posList[0]);
    EXPECT_EQ(ConstValue::main->taskPage(), nullptr);
    EXPECT_EQ(data().coin, 100);
}

TEST_F(MainTutorialTest, TheMainPagesVideoButtonPaysThroughTheShopOnce) {
    data().curlevel = 20;
    data().coin = 100;
    timers().adsDay = engine::Clock::dayOfYear();  // today's pack already given
    enter();
    SDKApiToolClass::getInstance()->initAdSDK();
    VideoNetwork::setVideoSeconds(1.0);
    // Gives the video time to load before the button is tapped.
    advance(1.5);
    EventSink::reset();
    // Two taps in one frame.
    const engine::Vec3 c = at(ui("videoBtn"))->worldPosition();
    // Raw pointer events put both taps into the queue before the next frame runs. One credit makes
    // 100 + 1000 = 1100; a second would show as 2100.
    for (int i = 0; i < 2; ++i) {
        engine::Engine::instance().input().pointerDown({c.x, c.y});
        engine::Engine::instance().input().pointerUp({c.x, c.y});
    }
    advance(2.0);
    ASSERT_NE(at("reward"), nullptr);
    // The coins are on disk before the claim button is tapped, and the claim must not add them
    // again.
    EXPECT_EQ(savedGameData().coin, 1100);
    advance(0.6);
    tap("reward/claimBtn");
    advance(2.5);
    EXPECT_EQ(state()["coins"], "1,100");
    EXPECT_EQ(savedGameData().coin, 1100) << "one credit per video";
}

}  // namespace
