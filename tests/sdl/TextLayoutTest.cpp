/*
 * Checks how text is broken into lines for a given width, with a made-up measure in place of a
 * real font, so the expected lines can be worked out by counting characters. Each row passes its
 * text and width to wrap() and compares the whole list of lines, empty ones included.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/sdl/TextLayout.h"

namespace {

// Ten pixels per character (a UTF-8 character counts once).
int measure(const std::string& s) {
    int n = 0;
    // UTF-8 continuation bytes have the top bits 10 and are skipped: C3 A9 counts once, so it is
    // 10 pixels wide, not 20.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n * 10;
}

struct WrapCase {
    const char* name;
    std::string text;
    // In pixels, and inclusive: "one two" is 7 characters, 70 pixels, and stays whole at 70. Zero
    // turns off breaking by width.
    int width;
    std::vector<std::string> lines;
};
void PrintTo(const WrapCase& c, std::ostream* os) {
    *os << c.name;
}

class TextLayoutTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextLayoutTest, Lines) {
    const WrapCase& c = GetParam();
    EXPECT_EQ(engine::TextLayout::wrap(c.text, c.width, measure), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Sdl, TextLayoutTest,
    ::testing::Values(WrapCase{"fits", "one two", 70, {"one two"}},
                      WrapCase{"breaksBetweenWords", "one two three", 70, {"one two", "three"}},
                      WrapCase{"noTrailingSpaces", "aa bb cc", 50, {"aa bb", "cc"}},
                      WrapCase{"newlinesKept", "a\n\nb", 100, {"a", "", "b"}},
                      WrapCase{"noWidthBreaksAtNewlinesOnly",
                               "one two three\nfour",
                               0,
                               {"one two three", "four"}},
                      WrapCase{"longWordIsCut", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
                      WrapCase{"cutNeverSplitsACharacter",
                               "\xC3\xA9\xC3\xA9\xC3\xA9",
                               20,
                               {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
                      WrapCase{"longWordAfterShortOne", "hi abcdefgh", 50, {"hi", "abcde", "fgh"}},
                      WrapCase{"runsOfSpacesCollapse", "a   b", 100, {"a b"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
