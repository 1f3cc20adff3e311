/*
 * Plays the star chest popup from opening to closing and checks its status, its button picture and
 * the player record at each stage. A test sets the record, opens the prefab, lets game time run
 * past the animations, taps, and compares coins, lives, add5 tools and stars. Under 20 stars the
 * status is NotFull; from 20 on it goes to Opened, then VideoOffered after the claim, then
 * OpenedByVideo once a video was watched. Payment comes before the animation ends, so the record
 * is often checked while the popup is still moving.
 */
#include <string>

#include "MainFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "main/StarReward.h"

namespace {

using engine::Node;

class StarRewardTest : public MainPiecesTest {
  protected:
    // The record is filled in before the prefab opens, because the popup picks its text and status
    // from the stars at once. From this base of 100 coins, 2 lives and no tools, one payment gives
    // 600, 3 and 1 and takes 20 stars.
    StarReward* chest(int stars) {
        GameData& gd = DataManager::GetGameData();
        gd.stars = stars;
        gd.coin = 100;
        gd.life = 2;
        gd.tool_add5 = 0;
        return open<StarReward>("Prefabs/starReward");
    }
    static std::string face(StarReward* s) { return s->okBtn->get<engine::Image>()->picture(); }
    void tapOk(StarReward* s) { tap(s->node(), "root/okBtn"); }
    // The first opening has paid and its claim button is in.
    void toClaim(StarReward* s) {
        // Long enough for the one second wait before the chest opens and for the animation that
        // brings the button in.
        advance(2.3);
        ASSERT_EQ(s->status, StarReward::Opened);
        ASSERT_EQ(face(s), "ui/btn_claim");
    }
    // Claimed: the video is offered and its buttons are in.
    void toVideoOffer(StarReward* s) {
        toClaim(s);
        tapOk(s);
        advance(2.1);
        ASSERT_EQ(s->status, StarReward::VideoOffered);
        ASSERT_EQ(face(s), "ui/btn_video");
    }
    static void expectRecord(const GameData& gd, int coin, int life, int add5, int stars) {
        EXPECT_EQ(gd.coin, coin);
        EXPECT_EQ(gd.life, life);
        EXPECT_EQ(gd.tool_add5, add5);
        EXPECT_EQ(gd.stars, stars);
    }
};

TEST_F(StarRewardTest, NineteenStarsOnlyTellWhatIsMissing) {
    StarReward* s = chest(19);
    ASSERT_NE(s, nullptr);
    // 20 needed less 19 held leaves 1.
    EXPECT_EQ(s->detailTxt->text, "Collect 1 more Stars to open the chest!");
    EXPECT_EQ(s->status, StarReward::NotFull);
    advance(1.5);
    EXPECT_EQ(face(s), "ui/btn_ok");
    tapOk(s);
    tapAgain("starReward/root/okBtn");
    advance(0.1);
    EXPECT_FALSE(isOpen("starReward"));
    expectRecord(DataManager::GetGameData(), 100, 2, 0, 19);
}

TEST_F(StarRewardTest, FullChestOpensByItselfAfterOneSecondAndPaysInOneSave) {
    StarReward* s = chest(21);
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->okBtn->activeSelf());
    // Stops just short of the one second wait, so nothing may be paid yet; the next 0.1 crosses
    // it.
    advance(0.95);
    expectRecord(DataManager::GetGameData(), 100, 2, 0, 21);
    advance(0.1);
    // Read from the saved record: 100 + 500 coins, 2 + 1 lives, 0 + 1 tools and 21 - 20 stars have
    // to arrive together, while the rewards are still flying.
    expectRecord(savedGameData(), 600, 3, 1, 1);
    advance(1.5);
    // The three rewards are back on their places above the chest.
    EXPECT_EQ(s->rewards[2]->position, (engine::Vec3{170, 150, 0}));
    EXPECT_NEAR(s->box->position.y, -150, 1e-3);
}

TEST_F(StarRewardTest, ClaimWithoutTheVideoPaysOnce) {
    StarReward* s = chest(45);
    ASSERT_NE(s, nullptr);
    toVideoOffer(s);
    EXPECT_TRUE(s->closeBtn->activeSelf());
    EXPECT_TRUE(s->detailTxt->node()->activeSelf());
    // Closing at the offer declines the video and keeps what the first opening paid.
    tap(s->node(), "root/closeBtn");
    tapAgain("starReward/root/closeBtn");
    advance(0.1);
    EXPECT_FALSE(isOpen("starReward"));
    // One opening takes 20 stars even when more are left: 45 - 20 = 25.
    expectRecord(savedGameData(), 600, 3, 1, 25);
}

TEST_F(StarRewardTest, TheVideoRepeatsTheContentsOnceWithoutStars) {
    startVideo();
    VideoNetwork::setVideoSeconds(1.0);
    StarReward* s = chest(21);
    ASSERT_NE(s, nullptr);
    toVideoOffer(s);
    tapOk(s);
    EXPECT_EQ(eventCount("video_starReward_click"), 1);
    advance(1.5);  // watched; the second opening waits a second
    EXPECT_EQ(s->status, StarReward::OpenedByVideo);
    EXPECT_EQ(eventCount("video_starReward_success"), 1);
    EXPECT_FALSE(s->rewards[0]->activeSelf()) << "the chest has yet to open again";
    // The second payment adds 500 coins, a life and a tool to 600, 3 and 1, but leaves the star
    // count at 1.
    expectRecord(savedGameData(), 1100, 4, 2, 1);  // but a watched video is paid already
    advance(1.0);
    EXPECT_TRUE(s->rewards[0]->activeSelf());
    expectRecord(savedGameData(), 1100, 4, 2, 1);
    advance(1.3);
    EXPECT_EQ(face(s), "ui/btn_claim");
    // No close button this time: the video is offered once, so the claim is the way out.
    EXPECT_FALSE(s->closeBtn->activeSelf());
    tapOk(s);  // the claim now closes
    advance(0.1);
    EXPECT_FALSE(isOpen("starReward"));
    expectRecord(savedGameData(), 1100, 4, 2, 1);
}

TEST_F(StarRewardTest, NoVideoReadyKeepsTheOffer) {
    startVideo();
    VideoNetwork::setMode(VideoNetwork::Mode::Unavailable);
    StarReward* s = chest(20);
    ASSERT_NE(s, nullptr);
    toVideoOffer(s);
    VideoNetwork::setMode(VideoNetwork::Mode::Unavailable);
    advance(2.0);  // the network's next load finds nothing
    tapOk(s);
    advance(0.5);
    EXPECT_EQ(s->status, StarReward::VideoOffered);
    EXPECT_TRUE(isOpen("starReward"));
    EXPECT_NE(Utils::toastOnScreen(), nullptr) << "the no-video toast shows";
    expectRecord(savedGameData(), 600, 3, 1, 0);
}

TEST_F(StarRewardTest, VideoClosedEarlyPaysNothing) {
    startVideo();
    VideoNetwork::setVideoSeconds(1.0);
    // In this mode the video ends before it counts as watched, so the offer stays and the record
    // keeps the first payment only.
    VideoNetwork::setMode(VideoNetwork::Mode::Close);
    StarReward* s = chest(20);
    ASSERT_NE(s, nullptr);
    toVideoOffer(s);
    tapOk(s);
    advance(3.0);
    EXPECT_EQ(s->status, StarReward::VideoOffered);
    expectRecord(savedGameData(), 600, 3, 1, 0);
}

TEST_F(StarRewardTest, DoubleTapOnClaimDoesNotAskForTheVideo) {
    startVideo();
    StarReward* s = chest(20);
    ASSERT_NE(s, nullptr);
    toClaim(s);
    tapOk(s);
    s->closeClick();  // a second tap in the same frame, past the hit test
    advance(0.1);
    EXPECT_EQ(eventCount("video_starReward_click"), 0);
    EXPECT_EQ(VideoNetwork::showing(), false);
}

}  // namespace
