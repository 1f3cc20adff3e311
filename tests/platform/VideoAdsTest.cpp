/*
 * Follows a rewarded video from a screen's request to its callback. A screen implements iCabkll
 * and asks through SDKApiToolClass; AdsSDK holds it as listener while the video plays, and the
 * mode of VideoNetwork sets how the video ends. A shown video ends in one callback, complete or
 * close, unless the listener has been destroyed. The SDK must be started and given frames to load
 * a video before a request can succeed.
 */
#include "PlatformFixture.h"
#include "engine/Behaviour.h"
#include "engine/Driver.h"
#include "platform/AdsSDK.h"
#include "platform/SDKApiToolClass.h"
#include "platform/iCabkll.h"
#include "services/VideoNetwork.h"

using engine::Engine;
using Mode = VideoNetwork::Mode;

namespace {

// A screen that offers a video, as the win screen or the garden do.
class OfferScreen : public engine::Behaviour, public iCabkll {
  public:
    COMPONENT_TYPE(OfferScreen);
    void onCloseCallBack() override { ++closes; }
    void onCompleteCallBack() override {
        ++completes;
        // The frame number lets the outcome test check when the reward came as well as that it
        // came.
        completedAt = Engine::instance().frame();
    }
    int closes = 0;
    int completes = 0;
    uint64_t completedAt = 0;
};

// Video requests from screens through the facade and the adapter.
class VideoAdsTest : public PlatformTest {
  protected:
    OfferScreen* screen(const std::string& name) {
        return canvas->createChild(name)->add<OfferScreen>();
    }
    // Started at launch and given the time to load a video.
    void startReady() {
        SDKApiToolClass::getInstance()->initAdSDK();
        frames(60);
        ASSERT_TRUE(SDKApiToolClass::getInstance()->isRewardedAds());
    }
    static void ask(iCabkll* s) { SDKApiToolClass::getInstance()->showRewardedAds(s); }
    static size_t logCount(const std::string& line) {
        size_t n = 0;
        // The comparison adds 1 for an equal line and 0 otherwise; only whole lines match.
        for (auto& l : engine::Log::all()) n += l == line;
        return n;
    }
    // The argument is not used: the toast is looked up on the overlay whatever node is passed.
    static engine::Node* toast(engine::Node*) { return Utils::toastOnScreen(); }
};

struct Outcome {
    const char* name;
    Mode mode;
    bool tapClose;
    int completes;
    int closes;
};

// GoogleTest finds PrintTo by argument-dependent lookup and names the case with it; otherwise it
// would print the raw bytes of the struct.
void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.name;
}

class VideoOutcomeTest : public VideoAdsTest, public ::testing::WithParamInterface<Outcome> {};

TEST_P(VideoOutcomeTest, RewardOnlyForAVideoWatchedToItsEnd) {
    const Outcome& o = GetParam();
    startReady();
    VideoNetwork::setMode(o.mode);
    OfferScreen* s = screen("offer");
    const uint64_t askedAt = Engine::instance().frame();
    ask(s);
    // After 2 s the video is still playing, so its close button exists to be tapped. The 4 s that
    // follow carry the test past the 5 s length of a full video.
    frames(2 * 60);
    if (o.tapClose)
        engine::Driver::tapNode(*engine::Driver::nodeAt("Overlay/VideoOverlay/videoClose"));
    frames(4 * 60);
    EXPECT_EQ(s->completes, o.completes);
    EXPECT_EQ(s->closes, o.closes);
    EXPECT_EQ(logCount("回调视频"), static_cast<size_t>(o.completes));
    if (o.completes) {
        // The reward comes 300 frames after the request, at the end of the 5 s video. Cases
        // without a reward leave completedAt at 0, hence the condition.
        EXPECT_EQ(s->completedAt, askedAt + 5 * 60);
    }
    // The offer stays: a new video is ready for the next tap.
    EXPECT_TRUE(SDKApiToolClass::getInstance()->isRewardedAds());
}

INSTANTIATE_TEST_SUITE_P(VideoOutcomes, VideoOutcomeTest,
                         ::testing::Values(Outcome{"watched", Mode::Complete, false, 1, 0},
                                           Outcome{"viewerLeaves", Mode::Close, false, 0, 1},
                                           Outcome{"closeButton", Mode::Complete, true, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VideoAdsTest, NoVideoReadyLogsAndToastsOnceAndCallsNothing) {
    // No frame is stepped between starting and asking, so no video can have loaded.
    SDKApiToolClass::getInstance()->initAdSDK();  // still loading
    OfferScreen* s = screen("offer");
    ask(s);
    EXPECT_EQ(logCount("没有加载到视频"), 1u);
    ASSERT_NE(toast(canvas), nullptr);
    frames(30);
    ask(s);  // within the toast's 1.45 s: nothing more on screen
    EXPECT_EQ(Engine::instance().overlay()->childCount(), 1u) << "one toast";
    // 6 s outlast both the toast and a whole video, so a late callback would be counted.
    frames(6 * 60);
    EXPECT_EQ(s->closes + s->completes, 0);
    EXPECT_EQ(Engine::instance().overlay()->childCount(), 0u);
}

TEST_F(VideoAdsTest, UnavailableNetworkTakesTheNoVideoPath) {
    startReady();
    // A video was loaded by startReady, so the refusal comes from the mode and not from a missing
    // load.
    VideoNetwork::setMode(Mode::Unavailable);
    OfferScreen* s = screen("offer");
    ask(s);
    EXPECT_EQ(logCount("没有加载到视频"), 1u);
    EXPECT_NE(toast(canvas), nullptr);
    frames(6 * 60);
    EXPECT_EQ(s->closes + s->completes, 0);
}

TEST_F(VideoAdsTest, AScreenDestroyedDuringItsVideoGetsNoCall) {
    startReady();
    OfferScreen* s = screen("offer");
    int calls = 0;
    // Watch counts into an int outside itself, so the count can still be read after the listener
    // is destroyed.
    struct Watch : iCabkll {
        int* calls;
        explicit Watch(int* c) : calls(c) {}
        void onCloseCallBack() override { ++*calls; }
        void onCompleteCallBack() override { ++*calls; }
    };
    ask(s);
    frames(60);
    // The listener is held while the video plays. Destroying it must clear the pointer, or the end
    // of the video would call into a dead object.
    EXPECT_EQ(AdsSDK::getInstance()->cabkll(), s);
    s->node()->destroy();
    frames(5 * 60);
    EXPECT_EQ(AdsSDK::getInstance()->cabkll(), nullptr);
    EXPECT_EQ(logCount("回调视频"), 0u);

    // The same for a listener that is not a scene object.
    auto w = std::make_unique<Watch>(&calls);
    ask(w.get());
    frames(60);
    // There is no node here whose removal could be noticed, so destroying the iCabkll alone has to
    // make AdsSDK forget it.
    w.reset();
    frames(5 * 60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AdsSDK::getInstance()->cabkll(), nullptr);
}

TEST_F(VideoAdsTest, TwoRequestsInARowEachPayTheirOwnAsker) {
    startReady();
    OfferScreen* first = screen("first");
    OfferScreen* second = screen("second");
    // The second asks while the first's video plays: none is ready for it.
    ask(first);
    ask(second);
    // The refused request must not take the listener's place, or the first video would pay the
    // second screen.
    EXPECT_EQ(logCount("没有加载到视频"), 1u);
    frames(5 * 60);
    EXPECT_EQ(first->completes, 1);
    EXPECT_EQ(second->completes + second->closes, 0);

    // Once a video is ready again, the reward goes to the one held now.
    frames(60);
    ask(second);
    frames(5 * 60);
    EXPECT_EQ(second->completes, 1);
    EXPECT_EQ(first->completes, 1);
    EXPECT_EQ(first->closes, 0);
}

TEST_F(VideoAdsTest, AFailedShowCallsOnCloseOnceInTheNextFrame) {
    SDKApiToolClass::getInstance()->initAdSDK();
    OfferScreen* s = screen("offer");
    // No video has loaded, so the show fails. The close call is put off to the next frame and does
    // not run inside the request, so the asker is not re-entered; the 3 s after it show that it is
    // not repeated.
    AdsSDK::getInstance()->showRewardedVideo(s);  // skipping the ready check
    EXPECT_EQ(s->closes, 0);
    frames(1);
    EXPECT_EQ(s->closes, 1);
    frames(3 * 60);
    EXPECT_EQ(s->closes, 1);
    EXPECT_EQ(s->completes, 0);
}

TEST_F(VideoAdsTest, InitAdSDKStartsTheAdaptersInOrder) {
    SDKApiToolClass::getInstance()->initAdSDK();
    EXPECT_TRUE(VideoNetwork::started());
    const auto& log = engine::Log::all();
    // Gives the index of the first line containing the fragment, or -1.
    auto at = [&log](const std::string& fragment) {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].find(fragment) != std::string::npos) return static_cast<long>(i);
        return -1L;
    };
    const long network = at("video network: started"), check = at("video network integration");
    const long attribution = at("attribution service started"), stats = at("stats service started");
    // Only the first index needs this check: each later one must exceed the one before it, so a
    // missing line with its -1 fails the comparison.
    ASSERT_GE(network, 0);
    EXPECT_LT(network, check);
    EXPECT_LT(check, attribution);
    EXPECT_LT(attribution, stats);
    // All eight handlers were subscribed before the check ran.
    EXPECT_NE(log[static_cast<size_t>(check)].find("8 of 8"), std::string::npos)
        << log[static_cast<size_t>(check)];
}

}  // namespace
