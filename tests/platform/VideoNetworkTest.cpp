/*
 * Drives a rewarded-video network whose outcome is set by a mode, and checks which events it
 * sends, in what order and in which frame. The fixture's handlers turn the events into strings in
 * one shared list, which tests read through names() and frameOf(). A typical test calls
 * startReady(), shows a video, advances with frames() and compares the list. Sixty frames make one
 * second here, and an event caused by a call arrives in a later frame, not inside the call.
 */
#include <cctype>
#include <cmath>

#include "PlatformFixture.h"
#include "engine/Button.h"
#include "engine/Driver.h"
#include "engine/Text.h"
#include "services/VideoNetwork.h"
#include "services/VideoOverlay.h"

using engine::Engine;
using Mode = VideoNetwork::Mode;

namespace {

// The network on its own: every event it sends, with the frame it came in.
class VideoNetworkTest : public PlatformTest {
  protected:
    struct Got {
        std::string event;
        uint64_t frame;
    };

    void SetUp() override {
        PlatformTest::SetUp();
        record();
    }

    // Flattens each callback to one string, with the placement's name or the error's code after a
    // colon, as in "showFailed:509", so that a whole sequence can be compared at once.
    void record() {
        VideoNetwork::Handlers h;
        h.opened = [this] { got("opened"); };
        h.clicked = [this](const VideoNetwork::Placement& p) { got("clicked:" + p.name); };
        h.closed = [this] { got("closed"); };
        h.availabilityChanged = [this](bool a) { got(a ? "available" : "unavailable"); };
        h.rewarded = [this](const VideoNetwork::Placement& p) { got("rewarded:" + p.name); };
        h.showFailed = [this](const VideoNetwork::Error& e) {
            got("showFailed:" + std::to_string(e.code));
        };
        h.started = [this] { got("started"); };
        h.ended = [this] { got("ended"); };
        VideoNetwork::setHandlers(std::move(h));
    }

    void got(const std::string& e) { events.push_back({e, Engine::instance().frame()}); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& g : events) out.push_back(g.event);
        return out;
    }
    // Gives the first match only, so a test that waits for a second "available" must clear the
    // list before it. 0 means the event never came: events arrive while frames run, so a real one
    // has a frame above 0.
    uint64_t frameOf(const std::string& e) const {
        for (auto& g : events)
            if (g.event == e) return g.frame;
        return 0;
    }
    // Started and loaded: a video is ready.
    void startReady() {
        // A failed ASSERT here leaves only this helper; the calling test runs on.
        ASSERT_TRUE(VideoNetwork::init(VideoNetwork::buildAppKey(), {"rewardedvideo"}));
        frames(60);
        ASSERT_TRUE(VideoNetwork::isRewardedVideoAvailable());
        // Drops the "available" of the first load, so that lists compared later start with what
        // the test itself causes.
        events.clear();
    }
    static engine::Node* overlayNode() {
        return Engine::instance().overlay()->find(VideoOverlay::kNodeName);
    }
    // Gives "<gone>" instead of failing when no video shows, so it may be called at any moment.
    static std::string countdownText() {
        engine::Node* n = overlayNode();
        engine::Node* c = n ? n->findDeep("countdown") : nullptr;
        return c ? c->get<engine::Text>()->text : "<gone>";
    }

    std::vector<Got> events;
};

struct ModeCase {
    Mode mode;
    std::vector<std::string> expected;
};

class VideoNetworkModeTest : public VideoNetworkTest,
                             public ::testing::WithParamInterface<ModeCase> {};

TEST_P(VideoNetworkModeTest, SendsTheEventsOfItsModeFromTheFrames) {
    startReady();
    VideoNetwork::setMode(GetParam().mode);
    // A change to Unavailable is reported in this frame; letting it arrive before the clear keeps
    // it out of the expected list.
    frames(1);
    events.clear();
    VideoNetwork::showRewardedVideo();
    EXPECT_TRUE(events.empty()) << "nothing may arrive inside the show call";
    // Five seconds of video and one of loading the next, with a second to spare for events that
    // should not come.
    frames(7 * 60);
    EXPECT_EQ(names(), GetParam().expected);
    EXPECT_EQ(overlayNode(), nullptr);
}

// The show uses up the loaded video, hence "unavailable" first. Closing early differs from
// watching to the end by the missing "ended" and "rewarded".
INSTANTIATE_TEST_SUITE_P(
    VideoModes, VideoNetworkModeTest,
    ::testing::Values(ModeCase{Mode::Complete,
                               {"unavailable", "opened", "started", "ended",
                                "rewarded:DefaultRewardedVideo", "closed", "available"}},
                      ModeCase{Mode::Close,
                               {"unavailable", "opened", "started", "closed", "available"}},
                      // Already reported unavailable when the mode was set.
                      ModeCase{Mode::Unavailable, {"showFailed:509"}}));

// Traced in frames: start at 0, ready at 60, a one-second video closes at 120, the next is ready
// at 180. Stopping one frame short each time pins the exact frame.
TEST_F(VideoNetworkTest, VideoIsReadyOneSecondAfterTheStartAndAfterEachShow) {
    VideoNetwork::init(VideoNetwork::buildAppKey(), {"rewardedvideo"});
    frames(59);
    EXPECT_FALSE(VideoNetwork::isRewardedVideoAvailable());
    frames(1);
    EXPECT_TRUE(VideoNetwork::isRewardedVideoAvailable());
    EXPECT_EQ(frameOf("available"), 60u);

    VideoNetwork::setVideoSeconds(1);
    VideoNetwork::showRewardedVideo();
    EXPECT_FALSE(VideoNetwork::isRewardedVideoAvailable());
    frames(60);
    const uint64_t closedAt = frameOf("closed");
    EXPECT_EQ(closedAt, 120u);
    // Without this, frameOf("available") would still find the one from frame 60.
    events.clear();
    frames(59);
    EXPECT_FALSE(VideoNetwork::isRewardedVideoAvailable());
    frames(1);
    EXPECT_TRUE(VideoNetwork::isRewardedVideoAvailable());
    EXPECT_EQ(frameOf("available"), closedAt + 60);
}

class VideoCountdownTest : public VideoNetworkTest, public ::testing::WithParamInterface<double> {};

// The label rounds the seconds left up, so it reads 0 only at the very end. For 2.5 s the video
// takes 150 frames: "3" at the start, "1" after 149 frames, "0" in frame 150.
TEST_P(VideoCountdownTest, ReachesZeroOnTheFrameTheVideoEnds) {
    const double seconds = GetParam();
    startReady();
    VideoNetwork::setVideoSeconds(seconds);
    const int length = static_cast<int>(std::lround(seconds * 60));
    std::string atEnd;
    VideoNetwork::Handlers h;
    // The label has to be read inside the handler: the overlay is already gone when frames()
    // returns.
    h.ended = [&] { atEnd = countdownText() + "@" + std::to_string(Engine::instance().frame()); };
    VideoNetwork::setHandlers(h);

    const uint64_t shownAt = Engine::instance().frame();
    VideoNetwork::showRewardedVideo();
    EXPECT_EQ(countdownText(), std::to_string(static_cast<int>(std::ceil(seconds))));
    frames(length - 1);
    EXPECT_EQ(countdownText(), "1");
    EXPECT_TRUE(atEnd.empty());
    frames(1);
    // For 2.5 s shown at frame 60 this is "0@210".
    EXPECT_EQ(atEnd, "0@" + std::to_string(shownAt + length));
    EXPECT_EQ(overlayNode(), nullptr);
}

// From the default length down to a fraction of a second.
INSTANTIATE_TEST_SUITE_P(VideoLengths, VideoCountdownTest, ::testing::Values(5.0, 2.5, 0.5));

TEST_F(VideoNetworkTest, CountdownShowsWholeSecondsLeft) {
    startReady();
    VideoNetwork::showRewardedVideo();
    frames(60);  // 1 s in: 4 s left
    EXPECT_EQ(countdownText(), "4");
    // 61 frames in, about 3.98 s are left, which still rounds up to 4.
    frames(1);
    EXPECT_EQ(countdownText(), "4");
    frames(59);
    EXPECT_EQ(countdownText(), "3");
    auto* fill = overlayNode()->findDeep("fill")->get<engine::Image>();
    // The bar fills with the part already played: 120 of 300 frames.
    EXPECT_NEAR(fill->fillAmount, 2.0f / 5.0f, 1e-4);
}

TEST_F(VideoNetworkTest, CloseButtonEndsTheVideoWithoutItsReward) {
    startReady();
    VideoNetwork::showRewardedVideo();
    frames(90);
    engine::Node* close = engine::Driver::nodeAt("Overlay/VideoOverlay/videoClose");
    ASSERT_NE(close, nullptr);
    // The tap only asks for the close; "closed" and the overlay's removal follow in the next
    // frame.
    engine::Driver::tapNode(*close);  // between frames, as the driver taps
    EXPECT_EQ(names(), (std::vector<std::string>{"unavailable", "opened", "started"}));
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"unavailable", "opened", "started", "closed"}));
    EXPECT_EQ(overlayNode(), nullptr);
    // Runs past the point where the video would have ended by itself, and past the one-second
    // reload that brings "available".
    frames(5 * 60);
    EXPECT_EQ(frameOf("ended"), 0u);
    EXPECT_EQ(names().back(), "available");
}

TEST_F(VideoNetworkTest, TheVideoHidesTheScreenBelowWhole) {
    // A 9:16 screen, a wider one and a taller one.
    for (auto [w, h] : {std::pair{720, 1280}, std::pair{1080, 1440}, std::pair{720, 1600}}) {
        engine::Engine::instance().setScreen(w, h);
        startReady();
        VideoNetwork::showRewardedVideo();
        frames(1);
        engine::Node* bg = overlayNode()->find("bg");
        ASSERT_NE(bg, nullptr);
        EXPECT_FLOAT_EQ(bg->color.a, 1.f) << "opaque";
        EXPECT_GE(bg->size.x, engine::Engine::instance().canvasSize().x) << w << "x" << h;
        EXPECT_GE(bg->size.y, 1280.f);
        engine::Driver::tapNode(*engine::Driver::nodeAt("Overlay/VideoOverlay/videoClose"));
        // Covers the frame that closes the video and the 60 that load the next, so the next size
        // starts with no overlay left.
        frames(2 * 60);
    }
}

TEST_F(VideoNetworkTest, OverlayCatchesTapsMeantForTheSceneBelow) {
    int sceneTaps = 0;
    engine::Node* b = canvas->createChild("sceneButton");
    // As large as the 720 x 1280 canvas, so the button lies under both points tapped below.
    b->size = {720, 1280};
    b->add<engine::Button>()->setOnClick([&] { ++sceneTaps; });
    startReady();
    VideoNetwork::showRewardedVideo();
    // A corner the card does not cover, and the card itself.
    for (engine::Vec2 p : {engine::Vec2{-300, -500}, engine::Vec2{0, 100}}) {
        auto& in = Engine::instance().input();
        in.pointerDown(p);
        in.pointerUp(p);
        in.processNow();
    }
    frames(1);
    EXPECT_EQ(sceneTaps, 0);
    EXPECT_EQ(frameOf("clicked:DefaultRewardedVideo"), Engine::instance().frame());
    frames(5 * 60);
    // The same button takes a tap once the video has gone, so the zero above was the overlay's
    // doing and not a dead button.
    engine::Driver::tapNode(*b);
    EXPECT_EQ(sceneTaps, 1);
}

TEST_F(VideoNetworkTest, OverlayOutlivesASceneChange) {
    startReady();
    VideoNetwork::showRewardedVideo();
    frames(30);
    // Replaces the scene half a second into the video. The overlay hangs from the engine's own
    // overlay node, not from the scene, and so plays on to its reward.
    Engine::instance().scenes().adopt(std::make_unique<engine::Node>("Next"), "Next");
    frames(5 * 60);
    EXPECT_GT(frameOf("ended"), 0u);
    EXPECT_GT(frameOf("rewarded:DefaultRewardedVideo"), 0u);
}

TEST_F(VideoNetworkTest, ASecondShowWhileOnePlaysFailsAndLeavesTheFirstAlone) {
    startReady();
    VideoNetwork::showRewardedVideo();
    frames(10);
    VideoNetwork::showRewardedVideo();
    frames(1);
    EXPECT_EQ(frameOf("showFailed:510"), Engine::instance().frame());
    frames(5 * 60);
    EXPECT_GT(frameOf("rewarded:DefaultRewardedVideo"), 0u);
    // The refused show must not leave an overlay of its own behind.
    EXPECT_EQ(Engine::instance().overlay()->childCount(), 0u);
}

// The query answers at once with the new state, while the event waits for the next frame; code
// that relies on the event alone is one frame late.
TEST_F(VideoNetworkTest, ModeChangesReportAvailabilityInTheNextFrame) {
    startReady();
    VideoNetwork::setMode(Mode::Unavailable);
    EXPECT_FALSE(VideoNetwork::isRewardedVideoAvailable());
    EXPECT_TRUE(events.empty());
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"unavailable"}));
    VideoNetwork::setMode(Mode::Close);
    frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"unavailable", "available"}));
    EXPECT_TRUE(VideoNetwork::isRewardedVideoAvailable());
}

TEST_F(VideoNetworkTest, StartNeedsAnEightHexDigitKeyAndTheRewardedUnit) {
    EXPECT_FALSE(VideoNetwork::init("12345", {"rewardedvideo"}));
    // The right length, but g is no hex digit; the mixed case further down is accepted.
    EXPECT_FALSE(VideoNetwork::init("12345g78", {"rewardedvideo"}));
    EXPECT_FALSE(VideoNetwork::started());
    EXPECT_TRUE(VideoNetwork::init("0123abCD", {"interstitial"}));
    // Three times the loading time: without the rewarded unit the network starts but never loads a
    // video.
    frames(3 * 60);
    EXPECT_FALSE(VideoNetwork::isRewardedVideoAvailable());
    EXPECT_TRUE(events.empty());
}

TEST_F(VideoNetworkTest, TheBuildKeyIsEightHexDigitsAndNeverLoggedWhole) {
    const std::string key = VideoNetwork::buildAppKey();
    ASSERT_EQ(key.size(), 8u);
    for (char c : key) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << key;
    VideoNetwork::init(key, {"rewardedvideo"});
    VideoNetwork::validateIntegration();
    // An empty log would let the loop below pass without checking a line.
    ASSERT_FALSE(engine::Log::all().empty());
    for (auto& line : engine::Log::all()) EXPECT_EQ(line.find(key), std::string::npos) << line;
    EXPECT_TRUE(engine::Log::contains(key.substr(0, 4) + "****"));
    // A short key is masked too: of two characters one is kept, of eight the first four.
    EXPECT_EQ(VideoNetwork::maskKey("ab"), "a*");
    EXPECT_EQ(VideoNetwork::maskKey(""), "");
}

TEST_F(VideoNetworkTest, ResetDropsAPlayingVideoAndItsEvents) {
    startReady();
    VideoNetwork::showRewardedVideo();
    frames(10);
    VideoNetwork::reset();
    // Sets the recorder again after the reset, so that a late event of the dropped video would be
    // caught.
    record();
    events.clear();
    // The video had 290 frames to go and a reload would take 60 more; 360 outlast both.
    frames(6 * 60);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(overlayNode(), nullptr);
    EXPECT_FALSE(VideoNetwork::started());
    EXPECT_EQ(VideoNetwork::videoSeconds(), 5.0);
}

}  // namespace
