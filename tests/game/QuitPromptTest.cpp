// Giving a level up: the plain prompt, the streak prompt and its cut, and the
// shared road to the lose screen or straight back to the main scene.
#include "EndScreenFixture.h"
#include "features/TaskManager.h"
#include "game/LoseLayer.h"
#include "game/QuitLayer.h"
#include "game/QuitStreak.h"

namespace {

// Sets up a level about to be given up. A test calls prompt() first, because it stores the scene
// that loseScreen() and the taps work on.
class QuitPromptTest : public EndScreenTest {
  protected:
    // A level with some coins and stars earned, and its prompt open.
    template <class T>
    T* prompt(const std::string& path, int stars, int matches) {
        GameControl& gc = play(40);
        gc_ = &gc;
        // Stars and coins are written straight into the scene, so the payout can be worked out
        // without playing. The events are cleared afterwards, which keeps those from starting the
        // level out of the counts.
        gc.starNum = stars;
        gc.totalMatchNum = matches;
        EventSink::reset();
        return screen<T>(gc, path);
    }
    // Gives null when no lose screen is open, which the tests use to prove that the level was left
    // without one.
    LoseLayer* loseScreen() {
        engine::Node* n = gc_->node()->find("LoseLayer");
        return n ? n->get<LoseLayer>() : nullptr;
    }
    GameControl* gc_ = nullptr;
};

// The payout is 40 match coins plus 3 stars at 50 each, 190 in all. It is added to the player's
// coins as the screen opens.
TEST_F(QuitPromptTest, GivingUpReportsTheLossAndOpensThePaidLoseScreenOverThePrompt) {
    const int coins = DataManager::GetGameData().coin;
    QuitLayer* q = prompt<QuitLayer>("Prefabs/QuitLayer", 3, 40);
    ASSERT_NE(q, nullptr);
    advance(1);
    tapAt(*gc_, "QuitLayer/panel/continueBtn");
    // The method is called directly, since the lose screen now lies over the button. Reports,
    // coins and screen must all come once only.
    q->continueClick();  // a second tap
    EXPECT_EQ(levelsOf("cloud", "level_lose"), std::vector<int>{40});
    int fails = 0;
    for (auto& e : EventSink::all())
        fails += e.service == "stats" && e.name == "level_1_1000" && e.params.contains("fail");
    EXPECT_EQ(fails, 1) << "the statistics service hears of the failed level once";
    LoseLayer* l = loseScreen();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->total, 190);
    EXPECT_EQ(DataManager::GetGameData().coin, coins + 190);
    int screens = 0;
    for (auto& c : gc_->node()->children()) screens += c->get<LoseLayer>() != nullptr;
    EXPECT_EQ(screens, 1) << "one lose screen for two taps";
    EXPECT_GT(l->node()->siblingIndex(), q->node()->siblingIndex()) << "the prompt stays under it";
    EXPECT_EQ(mainSceneLoads(), 0);
}

// Without match coins the star pays nothing either: there is no lose screen and no loss event, and
// the main scene loads after the cover has faded in.
TEST_F(QuitPromptTest, GivingUpWithNoMatchCoinsGoesStraightBackWithNothing) {
    const int coins = DataManager::GetGameData().coin;
    QuitLayer* q = prompt<QuitLayer>("Prefabs/QuitLayer", 1, 0);
    ASSERT_NE(q, nullptr);
    // The mission progress is put in before giving up and read back with LoadData, so the check is
    // on what was stored on the way out.
    TaskManager::AddTaskList(static_cast<int>(MissionKind::WildBooster), false, 0, 3, 1);
    q->continueClick();
    auto tasks = TaskManager::LoadData();
    ASSERT_TRUE(tasks.has_value()) << "the level's mission progress is kept";
    EXPECT_EQ(tasks->at(0).completeNum, 1);
    EXPECT_TRUE(Utils::isLaoding) << "the cover fades in at once";
    EXPECT_EQ(loseScreen(), nullptr);
    EXPECT_EQ(eventCount("level_lose"), 0);
    advance(1);
    EXPECT_EQ(mainSceneLoads(), 1);
    EXPECT_EQ(DataManager::GetGameData().coin, coins);
}

// Closing removes the prompt's node, and neither a loss event nor a lose screen follows.
TEST_F(QuitPromptTest, ClosingThePromptLetsTheLevelGoOn) {
    QuitLayer* q = prompt<QuitLayer>("Prefabs/QuitLayer", 0, 10);
    ASSERT_NE(q, nullptr);
    advance(1);
    sounds();
    tapAt(*gc_, "QuitLayer/panel/adsBtn");
    EXPECT_EQ(sounds(), std::vector<std::string>{"button"});
    EXPECT_EQ(gc_->node()->find("QuitLayer"), nullptr);
    EXPECT_EQ(loseScreen(), nullptr);
    EXPECT_EQ(eventCount("level_lose"), 0);
    // Cards take taps again.
    for (Card* c : gc_->gameCards)
        if (c && c->faceUp() && c->canClick && !c->isCovered()) {
            EXPECT_NO_THROW(engine::Driver::tapNode(*c->node()));
            // One open card is enough to show it: tapNode throws when something else would take
            // the tap.
            break;
        }
}

TEST_F(QuitPromptTest, ThePromptBlocksTheBoardWhileOpen) {
    QuitLayer* q = prompt<QuitLayer>("Prefabs/QuitLayer", 0, 10);
    ASSERT_NE(q, nullptr);
    advance(1);
    Card* open = nullptr;
    // Picks a card that is face up, clickable and uncovered, so the prompt is the one thing left
    // that can stop the tap.
    for (Card* c : gc_->gameCards)
        if (c && c->faceUp() && c->canClick && !c->isCovered()) open = c;
    ASSERT_NE(open, nullptr);
    EXPECT_THROW(engine::Driver::tapNode(*open->node()), engine::DriverError);
}

struct Cut {
    int before;
    int after;
};

class StreakCutTest : public QuitPromptTest, public ::testing::WithParamInterface<Cut> {};

// The button is tapped and then its handler called again, so a second cut would show: from 5 the
// streak must end at 3, not at 1. The saved value is compared as well as the one in memory.
TEST_P(StreakCutTest, GivingUpCutsTheStreakAndSavesIt) {
    const Cut& c = GetParam();
    TimeManger::GetTimeInfo().winCount = c.before;
    QuitStreak* q = prompt<QuitStreak>("Prefabs/quitStreak", 2, 30);
    ASSERT_NE(q, nullptr);
    advance(1);
    tapAt(*gc_, "quitStreak/bg/continueBtn");
    q->continueClick();
    EXPECT_EQ(TimeManger::GetTimeInfo().winCount, c.after);
    EXPECT_EQ(savedTimeInfo().winCount, c.after);
    // Then the same road as the plain prompt.
    ASSERT_NE(loseScreen(), nullptr);
    // 30 match coins plus 2 stars at 50 each.
    EXPECT_EQ(loseScreen()->total, 130);
    EXPECT_EQ(levelsOf("cloud", "level_lose"), std::vector<int>{40});
}

// The streak loses two wins, goes no lower than 0 and ends no higher than 5: 1 gives 0, 7 gives 5,
// and 8 gives 5 instead of 6. Test names are built from the starting value, so each may appear
// only once.
INSTANTIATE_TEST_SUITE_P(Cases, StreakCutTest,
                         ::testing::Values(Cut{1, 0}, Cut{2, 0}, Cut{5, 3}, Cut{7, 5}, Cut{8, 5},
                                           Cut{12, 5}),
                         [](const auto& info) {
                             return "from" + std::to_string(info.param.before);
                         });

// The cut comes even when there is nothing to pay out: 5 is saved as 3, and the level is left
// without a lose screen.
TEST_F(QuitPromptTest, TheStreakPromptWithNoMatchCoinsStillCutsThenLeaves) {
    TimeManger::GetTimeInfo().winCount = 5;
    QuitStreak* q = prompt<QuitStreak>("Prefabs/quitStreak", 0, 0);
    ASSERT_NE(q, nullptr);
    q->continueClick();
    EXPECT_EQ(savedTimeInfo().winCount, 3);
    EXPECT_EQ(loseScreen(), nullptr);
    advance(1);
    EXPECT_EQ(mainSceneLoads(), 1);
}

TEST_F(QuitPromptTest, ClosingTheStreakPromptKeepsTheStreak) {
    TimeManger::GetTimeInfo().winCount = 5;
    QuitStreak* q = prompt<QuitStreak>("Prefabs/quitStreak", 0, 10);
    ASSERT_NE(q, nullptr);
    advance(1);
    tapAt(*gc_, "quitStreak/bg/adsBtn");
    EXPECT_EQ(gc_->node()->find("quitStreak"), nullptr);
    EXPECT_EQ(TimeManger::GetTimeInfo().winCount, 5);
}

}  // namespace
