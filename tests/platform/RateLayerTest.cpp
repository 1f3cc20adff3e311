#include "PlatformFixture.h"
#include "platform/RateLayer.h"

namespace {

TEST(RateLayerRule, OfferedAt21And41AndSoOnUntilRated) {
    for (int lv : {1, 2, 20, 21, 22, 40, 41, 61, 80, 81, 1201, 1300}) {
        const bool due = lv == 21 || lv == 41 || lv == 61 || lv == 81 || lv == 1201;
        EXPECT_EQ(RateLayer::isDue(lv, false), due) << lv;
        EXPECT_FALSE(RateLayer::isDue(lv, true)) << lv;
    }
}

}  // namespace
