// The golden garden: its clock rules, the screen's collection and videos,
// and the badge on the main scene's garden button.
#include <string>

#include "DailyFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "features/Garden.h"
#include "features/HarvestLayer.h"
#include "features/HarvestTimer.h"
#include "tests/support/ScreenRect.h"

namespace {

using engine::Node;

// Checks the garden at two depths. A table of cases runs the ripeness rule on hand-built records
// with a made-up current time, with no engine or scene. The other tests open the real screen or
// the badge in the daily fixture's scene, set the last collection's time relative to the fixed
// clock, tap, advance the engine and compare the screen with the records on disk. A collection
// pays 2200 coins and starts an hour's growth. The order matters: clock first, then the collection
// time, then the screen, because the collection time is worked out from the current clock.
struct RipeCase {
    const char* name;
    int64_t collectedAgo;  // seconds before now; a negative value is a clock set back
    // When set, the collection time is stored as 0, the mark of a garden not collected yet, and
    // collectedAgo is ignored.
    bool never;
    // Expected seconds until ripe. 0 doubles as the expectation that the garden is ripe, so the
    // table needs no separate flag.
    int left;
};

class GardenClockTest : public ::testing::TestWithParam<RipeCase> {};

// Passes its own record and time to the rule, so the result does not depend on the engine's clock.
// For OneSecondLeft the collection lies 3599 s back, so 3600 - 3599 leaves 1 and the garden is not
// ripe.
TEST_P(GardenClockTest, RipeOrGrowingByTheClock) {
    const RipeCase& c = GetParam();
    const int64_t now = 63'900'000'000;
    TimeInfo ti;
    ti.harvestTime = c.never ? 0 : now - c.collectedAgo;
    EXPECT_EQ(Garden::secondsLeft(ti, now), c.left);
    EXPECT_EQ(Garden::ripe(ti, now), c.left == 0);
}

// The edges of the hour sit on both sides: 3599 s leaves 1, 3600 s leaves 0. A collection in the
// future, even by one second, counts as ripe, so a clock set back cannot lock the garden. The
// names become part of the test names, so they must be unique and hold letters and digits alone.
INSTANTIATE_TEST_SUITE_P(Cases, GardenClockTest,
                         ::testing::Values(RipeCase{"NewPlayer", 0, true, 0},
                                           RipeCase{"JustCollected", 0, false, 3600},
                                           RipeCase{"OneSecondLeft", 3599, false, 1},
                                           RipeCase{"AnHourExactly", 3600, false, 0},
                                           RipeCase{"DaysLater", 5 * 86400, false, 0},
                                           RipeCase{"ClockSetBack", -1, false, 0},
                                           RipeCase{"ClockSetBackADay", -86400, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class GardenTest : public DailyTest {
  protected:
    HarvestLayer* garden() { return open<HarvestLayer>(HarvestLayer::kTemplate); }
    // Puts the last collection this many seconds before the present clock, in memory and on disk.
    // Call it after setClock, or the distance is measured from the wrong time.
    static void collectedAgo(int64_t seconds) {
        TimeManger::GetTimeInfo().harvestTime = now() - seconds;
        TimeManger::SetTimeInfo();
    }
    // A missing node or one without an image gives an empty name, so a comparison fails instead of
    // crashing.
    static std::string picture(Node* n) {
        auto* img = n ? n->get<engine::Image>() : nullptr;
        return img ? img->picture() : "";
    }
    // Ready for taps: popped in.
    static void settle() { advance(1.0); }
};

TEST_F(GardenTest, ANewPlayersGardenIsRipeAndCollectingPays2200Once) {
    player(5, 100);
    HarvestLayer* h = garden();
    ASSERT_NE(h, nullptr);
    settle();
    EXPECT_FALSE(shown(h->harvestTxt->node()));
    EXPECT_TRUE(clickable(h->collectBtn));
    EXPECT_TRUE(shown(h->videoBtn));
    EXPECT_FALSE(shown(h->videoBtn2));
    EXPECT_EQ(picture(h->tudiObject->find("ken7/hua")), "garden/flower");

    // Both taps land in one frame, before the screen can redraw its button, so a second payment
    // would show as 4500 instead of 100 + 2200 = 2300.
    doubleTap("harvest/collectBtn");
    // Paid and saved at the tap, both records, before anything flies.
    EXPECT_EQ(savedGameData().coin, 2300);
    EXPECT_EQ(savedTimeInfo().harvestTime, now());
    EXPECT_FALSE(Garden::ripe());
    EXPECT_FALSE(clickable(h->closeBtn)) << "the close waits for the collection";
    advance(1.0);
    // Calls the handler directly, past the disabled button, so the handler's own check for a
    // growing garden is what keeps the total at 2300.
    h->collectClick();  // a late second tap finds the garden growing
    advance(6.0);
    EXPECT_EQ(DataManager::GetGameData().coin, 2300);
    EXPECT_TRUE(clickable(h->closeBtn));
    EXPECT_TRUE(shown(h->collectBtn));
    EXPECT_FALSE(clickable(h->collectBtn));
    EXPECT_EQ(picture(h->tudiObject->find("ken7/hua")), "garden/seedling");
    EXPECT_EQ(h->tudiObject->find("ken7/hua")->position, (engine::Vec3{-4, 21.2f, 0}))
        << "the flower went back into its own plot";
    EXPECT_TRUE(shown(h->videoBtn2)) << "the day's speed-up is still to be had";
}

// The garden's picture covers screens of other shapes too.
TEST_F(GardenTest, ThePictureCoversTheScreenWhateverItsShape) {
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{720, 1560}, std::pair{1080, 2400},
                        std::pair{1200, 1600}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        engine::Engine::instance().setScreen(w, h);
        HarvestLayer* g = garden();
        ASSERT_NE(g, nullptr);
        const ScreenRect r = ScreenRect::of(*g->node()->find("Image"));
        // The canvas is centred on 0, so each edge lies half its size away. The picture may reach
        // past an edge but not stop short of it, with 0.01 allowed for rounding.
        const engine::Vec2 half = engine::Engine::instance().canvasSize() * 0.5f;
        EXPECT_LE(r.left, -half.x + 0.01);
        EXPECT_GE(r.right, half.x - 0.01);
        EXPECT_LE(r.bottom, -half.y + 0.01);
        EXPECT_GE(r.top, half.y - 0.01);
        g->node()->destroy();
        advance(0.1);
    }
}

TEST_F(GardenTest, TheTopBarsCounterRisesInTenStepsOf220) {
    player(5, 1000);
    garden();
    settle();
    tap("harvest/collectBtn");
    advance(6.0);
    // Ten coins of 220 make 2200, and with the starting total that is eleven values, 1000 up to
    // 3200. Taking them from the end ignores whatever was shown before the collection.
    ASSERT_GE(hud->coins.size(), 11u);
    // The first shown value is the old total; then one step per coin.
    const std::vector<int> tail(hud->coins.end() - 11, hud->coins.end());
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(tail[static_cast<size_t>(i)], 1000 + 220 * i) << i;
    EXPECT_EQ(topBar->position, (engine::Vec3{0, 575, 0})) << "the bar is back in its place";
}

// The collection lies 3599 s back, so the screen opens still growing. Its first tick comes within
// 0.05 s and takes off the last second, so the layout must change from growing to ripe while open.
TEST_F(GardenTest, OpeningWithOneSecondLeftTurnsRipeAtTheFirstTick) {
    player(5, 0);
    collectedAgo(3599);
    HarvestLayer* h = garden();
    EXPECT_FALSE(clickable(h->collectBtn));
    advance(0.05);
    EXPECT_TRUE(clickable(h->collectBtn));
    EXPECT_EQ(h->collectBtn->position, HarvestLayer::kCollectBeside);
    EXPECT_TRUE(shown(h->videoBtn));
    EXPECT_FALSE(shown(h->videoBtn2)) << "no speed-up over the bonus button of a ripe garden";
    EXPECT_FALSE(shown(h->harvestTxt->node()));
}

TEST_F(GardenTest, OpeningAnHourAfterTheCollectionShowsNoCountdown) {
    player(5, 0);
    collectedAgo(3600);
    HarvestLayer* h = garden();
    advance(2.0);
    EXPECT_FALSE(shown(h->harvestTxt->node()));
    EXPECT_TRUE(clickable(h->collectBtn));
}

TEST_F(GardenTest, AGrowingGardenCountsDownAndOffersTheSpeedUpOnceADay) {
    player(5, 0);
    collectedAgo(600);
    HarvestLayer* h = garden();
    advance(0.05);
    // 3600 - 600 leaves 3000 s, or 50:00, and the first tick right after opening has already taken
    // one second off.
    EXPECT_EQ(h->harvestTxt->text, "49:59");
    EXPECT_FALSE(clickable(h->collectBtn));
    EXPECT_EQ(picture(h->collectBtn), "garden/btn_collect_off");
    EXPECT_FALSE(shown(h->videoBtn));
    EXPECT_TRUE(shown(h->videoBtn2));
    advance(2.0);
    EXPECT_EQ(h->harvestTxt->text, "49:57");

    // Already sped up today: the collect button stands alone.
    h->node()->destroy();
    // Marks today's speed-up as used in the record held in memory, which the newly opened screen
    // reads.
    TimeManger::GetTimeInfo().harvestSpeedDay = engine::Clock::dayOfYear();
    advance(0.1);
    h = garden();
    EXPECT_FALSE(shown(h->videoBtn2));
    EXPECT_EQ(h->collectBtn->position, HarvestLayer::kCollectAlone);
}

// The saved total of 2500 is the collection's 2200 plus the bonus of 300. startVideo clears the
// event log, so the counts start from zero, and its 1 s video ends well inside the 2 s advance.
TEST_F(GardenTest, TheBonusVideoPays300WithTheCollectionInOneSave) {
    player(5, 0);
    startVideo();
    HarvestLayer* h = garden();
    settle();
    doubleTap("harvest/videoBtn");
    EXPECT_EQ(eventCount("video_harvest_click"), 1) << "one video for two taps";
    advance(2.0);
    EXPECT_EQ(eventCount("video_harvest_success"), 1);
    EXPECT_EQ(savedGameData().coin, 2500);
    EXPECT_FALSE(Garden::ripe());
    advance(6.0);
    EXPECT_EQ(DataManager::GetGameData().coin, 2500);
    EXPECT_TRUE(clickable(h->closeBtn));
}

TEST_F(GardenTest, TheSpeedUpVideoRipensAtOnceAndOnlyOnceADay) {
    player(5, 0);
    startVideo();
    collectedAgo(60);
    HarvestLayer* h = garden();
    settle();
    tap("harvest/videoBtn2");
    advance(2.0);
    EXPECT_EQ(eventCount("video_harvest_speed_success"), 1);
    EXPECT_TRUE(Garden::ripe());
    const TimeInfo saved = savedTimeInfo();
    EXPECT_EQ(saved.harvestSpeedDay, engine::Clock::dayOfYear());
    // The speed-up works by moving the collection time back at least an hour, so the usual clock
    // rule finds the garden ripe. The check is a bound because time may pass between the save and
    // this line.
    EXPECT_LE(saved.harvestTime, now() - 3600);
    EXPECT_TRUE(clickable(h->collectBtn));
    EXPECT_FALSE(shown(h->videoBtn2));
    EXPECT_EQ(DataManager::GetGameData().coin, 0) << "the speed-up pays nothing itself";

    tap("harvest/collectBtn");
    advance(6.0);
    EXPECT_FALSE(shown(h->videoBtn2)) << "not again today";
    EXPECT_EQ(h->collectBtn->position, HarvestLayer::kCollectAlone);

    // The day's limit compares day numbers, so moving the clock to the next date is enough to lift
    // it. The garden must be growing again for the offer to show, hence the new collection time.
    setClock("2026-12-24T10:30:00");
    h->node()->destroy();
    advance(0.1);
    collectedAgo(60);
    h = garden();
    EXPECT_TRUE(shown(h->videoBtn2)) << "a new day offers it again";
}

TEST_F(GardenTest, ASpeedUpVideoClosedEarlyChangesNothingAndTheBonusStillPays) {
    player(5, 0);
    startVideo();
    collectedAgo(60);
    HarvestLayer* h = garden();
    settle();
    VideoNetwork::setMode(VideoNetwork::Mode::Close);
    tap("harvest/videoBtn2");
    advance(2.0);
    // An unfinished video must leave neither the pending flag nor the day's use behind.
    EXPECT_FALSE(h->goSpeed);
    EXPECT_FALSE(Garden::ripe());
    EXPECT_TRUE(Garden::canSpeed());
    EXPECT_TRUE(shown(h->videoBtn2));

    // Ripe by the clock, the bonus video pays its coins, not a speed-up.
    h->node()->destroy();
    advance(0.1);
    collectedAgo(3600);
    VideoNetwork::setMode(VideoNetwork::Mode::Complete);
    h = garden();
    advance(2.0);
    tap("harvest/videoBtn");
    advance(2.0);
    EXPECT_EQ(savedGameData().coin, 2500);
    // The bonus video does not use up the day's speed-up.
    EXPECT_TRUE(Garden::canSpeed());
}

TEST_F(GardenTest, SettingTheClockBackRipensTheGardenOnTheBadge) {
    player(5, 0);
    collectedAgo(10);
    Node* button = root->createChild("harvestBtn");
    Node* n = engine::Templates::instantiate(std::string(HarvestTimer::kTemplate), button);
    ASSERT_NE(n, nullptr);
    auto* badge = n->get<HarvestTimer>();
    advance(0.05);
    EXPECT_EQ(badge->harvestTxt->text, "59:50");
    EXPECT_FALSE(badge->ripeLook());
    EXPECT_FALSE(shown(n->find("starlizi")));

    // The collection was at 09:59:50, so at 09:00 it lies in the future, which the rule takes as
    // ripe.
    setClock("2026-12-23T09:00:00");
    advance(1.0);
    EXPECT_TRUE(badge->ripeLook());
    EXPECT_FALSE(shown(badge->harvestTxt->node()));
    EXPECT_TRUE(shown(n->find("starlizi")));
    EXPECT_EQ(badge->tiaoImage->picture(), "garden/badge_ripe");

    // A collection on the garden screen starts the badge again.
    garden();
    advance(1.0);
    tap("harvest/collectBtn");
    advance(0.05);
    EXPECT_FALSE(badge->ripeLook());
    // A full hour reads 60:00, since the countdown has minutes and seconds but no hours.
    EXPECT_EQ(badge->harvestTxt->text, "60:00");
    EXPECT_EQ(n->scale, (engine::Vec3{1, 1, 1}));
    advance(1.0);
    EXPECT_EQ(badge->harvestTxt->text, "59:59");
}

TEST_F(GardenTest, TheBadgeFollowsTheClockForwardToRipe) {
    player(5, 0);
    collectedAgo(3000);
    Node* n = engine::Templates::instantiate(std::string(HarvestTimer::kTemplate), root);
    auto* badge = n->get<HarvestTimer>();
    advance(0.05);
    EXPECT_EQ(badge->harvestTxt->text, "10:00");
    // The collection was at 09:10:00, so ripeness falls at 10:10:00 and one second is left here.
    // The badge must take its countdown from the clock, not from the 10:00 it showed before.
    setClock("2026-12-23T10:09:59");
    advance(1.0);
    EXPECT_EQ(badge->harvestTxt->text, "00:01");
    advance(1.0);
    EXPECT_TRUE(badge->ripeLook());
}

TEST_F(GardenTest, ClosingWaitsForTheCollectionAndThenClosesOnce) {
    player(5, 0);
    HarvestLayer* h = garden();
    settle();
    int closed = 0;
    h->setCallBack([&] { ++closed; });
    tap("harvest/collectBtn");
    advance(1.0);
    // Calls the handler directly, past the disabled button, to show that the handler itself
    // refuses to close during a collection.
    h->closeClick();
    advance(0.1);
    EXPECT_TRUE(isOpen("harvest"));
    advance(5.0);
    doubleTap("harvest/closeBtn");
    advance(0.1);
    EXPECT_FALSE(isOpen("harvest"));
    EXPECT_EQ(closed, 1);
}

}  // namespace
