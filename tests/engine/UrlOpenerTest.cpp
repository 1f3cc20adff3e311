/*
 * Checks which addresses UrlOpener passes to the system and what it records. The fixture installs
 * an opener that collects addresses in handed, so no browser or store is started, and the tests
 * compare that list with the return values and UrlOpener::opened().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/UrlOpener.h"

using engine::UrlOpener;

namespace {

class UrlOpenerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UrlOpener::reset();
        // The opener captures this fixture while UrlOpener keeps it in static state, so TearDown
        // must reset it before the fixture goes away.
        UrlOpener::setSystemOpener([this](const std::string& u) {
            handed.push_back(u);
            return true;
        });
    }
    void TearDown() override { UrlOpener::reset(); }
    std::vector<std::string> handed;
};

TEST_F(UrlOpenerTest, OnlyPlainStoreAndWebAddressesReachTheSystem) {
    struct Case {
        // A std::string, so that the case with an embedded zero character keeps its full length of
        // 11.
        std::string url;
        bool opens;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=com.tripeaks.solitaire", true},
        {"market://details?id=com.tripeaks.solitaire", true},
        {"https://example.com/a%20b", true},
        {"http://example.com", false},  // not encrypted
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https://a b", false},
        {"https://x\"; rm -rf ~", false},
        {"https://x`id`", false},
        {"https://x\nhttps://y", false},
        {std::string("https://x\0y", 11), false},
        {"--help", false},
        {"https://" + std::string(3000, 'a'), false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        EXPECT_EQ(UrlOpener::open(c.url), c.opens) << c.url;
        if (c.opens) expected.push_back(c.url);
    }
    EXPECT_EQ(handed, expected);
    // Refused addresses are not recorded either, and the accepted ones keep their order.
    EXPECT_EQ(UrlOpener::opened(), expected);
}

TEST_F(UrlOpenerTest, WithoutASystemOpenerAddressesAreOnlyRecorded) {
    // Drops the opener installed by SetUp; opening still reports success.
    UrlOpener::reset();
    EXPECT_TRUE(UrlOpener::open("https://example.com"));
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(UrlOpener::opened(), std::vector<std::string>{"https://example.com"});
}

TEST_F(UrlOpenerTest, AFailingSystemOpenerIsReported) {
    UrlOpener::setSystemOpener([](const std::string&) { return false; });
    EXPECT_FALSE(UrlOpener::open("https://example.com"));
}

}  // namespace
