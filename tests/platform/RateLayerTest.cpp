/*
 * Checks the rating prompt and the help page: first the level rule alone, then the popups driven
 * by simulated taps. ShowRate returns whether it put up the prompt; rating stores isRate and opens
 * the store page, after which ShowRate refuses. Popups get 30 frames before they are tapped.
 */
#include "PlatformFixture.h"
#include "engine/Driver.h"
#include "engine/Templates.h"
#include "engine/UrlOpener.h"
#include "platform/HowTo.h"
#include "platform/RateLayer.h"
#include "platform/StatsSdk.h"

namespace {

TEST(RateLayerRule, OfferedAt21And41AndSoOnUntilRated) {
    for (int lv : {1, 2, 20, 21, 22, 40, 41, 61, 80, 81, 1201, 1300}) {
        // Due levels are one past a multiple of 20, such as 1201 = 60 x 20 + 1. Level 1 is left
        // out, and a rated game is not due at any of these levels.
        const bool due = lv == 21 || lv == 41 || lv == 61 || lv == 81 || lv == 1201;
        EXPECT_EQ(RateLayer::isDue(lv, false), due) << lv;
        EXPECT_FALSE(RateLayer::isDue(lv, true)) << lv;
    }
}

class RatePromptTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::UrlOpener::reset();
    }
    void tap(const std::string& path) {
        engine::Node* n = canvas->find(path);
        ASSERT_NE(n, nullptr) << path;
        engine::Driver::tapNode(*n);
    }
    bool tapAgain(const std::string& path) {
        engine::Node* n = canvas->find(path);
        if (!n) return false;
        // The driver throws when it cannot tap a node. Here that counts as "not tapped", as does a
        // missing node, whereas tap fails the test.
        try {
            engine::Driver::tapNode(*n);
        } catch (const engine::DriverError&) {
            return false;
        }
        return true;
    }
    bool isOpen(const std::string& name) {
        engine::Node* n = canvas->find(name);
        // A closed popup can still be in the tree until its frame ends, so a pending destroy
        // counts as closed and checks may follow a tap directly.
        return n && !n->destroyPending();
    }
};

TEST_F(RatePromptTest, RatingSavesAndOpensTheStorePageOnce) {
    ASSERT_TRUE(RateLayer::ShowRate(canvas, 21));
    frames(30);
    tap("rate/bg/goodBtn");
    tapAgain("rate/bg/goodBtn");
    EXPECT_FALSE(isOpen("rate"));
    EXPECT_TRUE(TimeManger::LoadData().isRate);
    EXPECT_EQ(engine::UrlOpener::opened(), std::vector<std::string>{StatsSdk::storeUrl()});
    // Rated: never offered again.
    EXPECT_FALSE(RateLayer::ShowRate(canvas, 41));
}

TEST_F(RatePromptTest, LaterClosesAndAsksAgainAtTheNextOccasion) {
    EXPECT_FALSE(RateLayer::ShowRate(canvas, 20));
    EXPECT_FALSE(RateLayer::ShowRate(canvas, 40));
    ASSERT_TRUE(RateLayer::ShowRate(canvas, 41));
    frames(30);
    tap("rate/bg/badBtn");
    EXPECT_FALSE(isOpen("rate"));
    EXPECT_FALSE(TimeManger::GetTimeInfo().isRate);
    EXPECT_TRUE(engine::UrlOpener::opened().empty());
    EXPECT_TRUE(RateLayer::ShowRate(canvas, 61));
}

TEST_F(RatePromptTest, HelpPageClosesOnItsButtons) {
    for (const char* button : {"howto/bg/closeBtn", "howto/bg/okBtn"}) {
        ASSERT_NE(engine::Templates::instantiate(std::string(HowTo::kTemplate), canvas), nullptr);
        frames(30);
        tap(button);
        EXPECT_FALSE(isOpen("howto")) << button;
    }
}

}  // namespace
