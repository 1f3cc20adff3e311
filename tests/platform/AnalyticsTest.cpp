/*
 * Checks which events the cloud, stats and attribution services send, and which store address is
 * opened. The services write to the shared EventSink; a test calls them, empties the sink through
 * events() and compares the result as JSON, including its order. Cloud events depend on initCloud
 * having run, while the tests of the other two services send without it.
 */
#include "PlatformFixture.h"
#include "engine/UrlOpener.h"
#include "platform/AttributionSdk.h"
#include "platform/StatsSdk.h"

namespace {

using nlohmann::json;

// Draining empties the sink, so each call returns only the events sent since the one before.
std::vector<json> events() {
    std::vector<json> out;
    for (const auto& e : EventSink::drain()) out.push_back(EventSink::toJson(e));
    return out;
}

json ev(const char* service, const char* name, json params = json::object()) {
    return {{"service", service}, {"name", name}, {"params", params}};
}

// Early events are dropped, not kept for later: after initCloud only the second pair arrives. An
// event with a value also goes to stats, where the number 7 becomes the text "7"; the one without
// a value has no stats copy.
TEST_F(PlatformTest, CloudEventsBeforeTheServicesAreReadyAreLostWithTheirStatsCopy) {
    CloudSdk::CloudEvent("guide_lv1_1");
    CloudSdk::CloudEvent("level_start", "level", 7);
    EXPECT_TRUE(events().empty());
    CloudSdk::initCloud();
    CloudSdk::CloudEvent("guide_lv1_1");
    CloudSdk::CloudEvent("level_start", "level", 7);
    EXPECT_EQ(events(), (std::vector<json>{ev("cloud", "guide_lv1_1"),
                                           ev("cloud", "level_start", {{"level", 7}}),
                                           ev("stats", "level_start", {{"level", "7"}})}));
}

TEST_F(PlatformTest, CloudSdkObjectStartsTheServicesWhenMade) {
    engine::Node* n = canvas->createChild("cloud");
    // Adding the component is enough to start the services; no call to initCloud is needed.
    n->add<CloudSdk>();
    EXPECT_TRUE(CloudSdk::cloudInitialized);
}

struct LevelCase {
    int level;
    const char* bucket;  // "" when nothing is sent
};

class StatsLevelTest : public PlatformTest, public ::testing::WithParamInterface<LevelCase> {};

// Start, finish and fail share one event name per bucket and differ only in the parameter key,
// which holds the level as text.
TEST_P(StatsLevelTest, LevelReportsGoToTheirBucket) {
    const LevelCase& c = GetParam();
    StatsSdk::StartLevel(c.level);
    StatsSdk::FinishLevel(c.level);
    StatsSdk::FailLevel(c.level);
    auto got = events();
    if (std::string(c.bucket).empty()) {
        EXPECT_TRUE(got.empty());
        return;
    }
    std::string v = std::to_string(c.level);
    EXPECT_EQ(got, (std::vector<json>{ev("stats", c.bucket, {{"start", v}}),
                                      ev("stats", c.bucket, {{"success", v}}),
                                      ev("stats", c.bucket, {{"fail", v}})}));
}

// The edges follow the code's limits, not the bucket names: 1000 already belongs to
// level_1001_2000, and from 2000 on nothing is sent.
INSTANTIATE_TEST_SUITE_P(Buckets, StatsLevelTest,
                         ::testing::Values(LevelCase{1, "level_1_1000"},
                                           LevelCase{999, "level_1_1000"},
                                           LevelCase{1000, "level_1001_2000"},
                                           LevelCase{1999, "level_1001_2000"}, LevelCase{2000, ""},
                                           LevelCase{5000, ""}));

TEST_F(PlatformTest, AttributionAndPlainStatsEventsCarryNoValues) {
    AttributionSdk::trackEvent("play_game");
    StatsSdk::Event("opened");
    EXPECT_EQ(events(), (std::vector<json>{ev("attribution", "play_game"), ev("stats", "opened")}));
}

TEST_F(PlatformTest, MarketAddressNamesThePackage) {
    EXPECT_EQ(StatsSdk::marketUrl(), std::string("market://details?id=") + StatsSdk::kPackageId);
}

TEST_F(PlatformTest, StorePageOpensThroughTheEngineOnce) {
    std::vector<std::string> handed;
    // The lambda takes the place of the system's opener, so no browser starts and the address can
    // be compared. It returns true to report success.
    engine::UrlOpener::setSystemOpener([&handed](const std::string& u) {
        handed.push_back(u);
        return true;
    });
    StatsSdk::openAPPinMarket();
    const std::string page =
        std::string("https://play.google.com/store/apps/details?id=") + StatsSdk::kPackageId;
    EXPECT_EQ(StatsSdk::storeUrl(), page);  // a desktop opens the store's web page
    EXPECT_EQ(handed, std::vector<std::string>{page});
    // The engine keeps its own list of opened addresses; one entry in each list shows the page was
    // opened once.
    EXPECT_EQ(engine::UrlOpener::opened(), std::vector<std::string>{page});
}

}  // namespace
