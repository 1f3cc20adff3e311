/*
 * Checks how Utils writes amounts with a comma between groups of three digits. Two tables drive
 * the integer and the text form of FormatMoney through one parameterised test each, and a plain
 * test covers the FormatCount pair.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/Utils.h"

namespace {

struct IntCase {
    int money;
    const char* text;
};

class FormatMoneyInt : public ::testing::TestWithParam<IntCase> {};

TEST_P(FormatMoneyInt, GroupsThousands) {
    EXPECT_EQ(Utils::FormatMoney(GetParam().money), GetParam().text);
}

// The edges sit around the first separator: 999 stays whole and 1000 gains a comma, while the sign
// does not count as a digit. INT_MIN has no positive int counterpart, so negating it as an int
// would overflow.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatMoneyInt,
    ::testing::Values(IntCase{0, "0"}, IntCase{100, "100"}, IntCase{999, "999"},
                      IntCase{1000, "1,000"}, IntCase{-999, "-999"}, IntCase{-1000, "-1,000"},
                      IntCase{-45000, "-45,000"}, IntCase{123456, "123,456"},
                      IntCase{1000000, "1,000,000"}, IntCase{1234567, "1,234,567"},
                      IntCase{INT_MAX, "2,147,483,647"}, IntCase{INT_MIN, "-2,147,483,648"}));

struct TextCase {
    const char* in;
    const char* out;
};

class FormatMoneyText : public ::testing::TestWithParam<TextCase> {};

TEST_P(FormatMoneyText, KeepsSignAndFraction) {
    // The explicit std::string picks the text overload.
    EXPECT_EQ(Utils::FormatMoney(std::string(GetParam().in)), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatMoneyText,
                         ::testing::Values(TextCase{"1234.5", "1,234.5"},
                                           TextCase{"-1234567.25", "-1,234,567.25"},
                                           TextCase{"999.999", "999.999"},
                                           TextCase{"-1000", "-1,000"}, TextCase{"", ""}));

TEST(FormatCount, GroupsBothSidesOfTheCounter) {
    EXPECT_EQ(Utils::FormatCount(3000, 3000), "3,000/3,000");
    EXPECT_EQ(Utils::FormatCount(999, 1000), "999/1,000");
    EXPECT_EQ(Utils::FormatCount(0, 20), "0/20");
}

}  // namespace
