/*
 * Moves a set of global values off their defaults and checks that reset() restores them, so state
 * from one run cannot leak into the next.
 */
#include <gtest/gtest.h>

#include "state/ConstValue.h"

namespace {

TEST(ConstValue, ResetRestoresStartValues) {
    ConstValue::hasInitSdk = true;
    // These pointers are only compared with null, never followed; any non-null address will do.
    ConstValue::gameControl = reinterpret_cast<GameControl*>(&ConstValue::starNum);
    ConstValue::main = reinterpret_cast<MainScene*>(&ConstValue::starNum);
    ConstValue::pageView = reinterpret_cast<PageView*>(&ConstValue::starNum);
    ConstValue::playNext = true;
    ConstValue::starNum = 1;
    ConstValue::freePasterWatch = false;
    ConstValue::isChamption = true;

    ConstValue::reset();

    EXPECT_FALSE(ConstValue::hasInitSdk);
    EXPECT_EQ(ConstValue::gameControl, nullptr);
    EXPECT_EQ(ConstValue::main, nullptr);
    EXPECT_EQ(ConstValue::pageView, nullptr);
    EXPECT_FALSE(ConstValue::playNext);
    EXPECT_EQ(ConstValue::starNum, 3);
    EXPECT_TRUE(ConstValue::freePasterWatch);
    EXPECT_FALSE(ConstValue::isChamption);
}

}  // namespace
