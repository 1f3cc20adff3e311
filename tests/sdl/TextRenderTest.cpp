/*
 * Draws text labels into a picture and judges them by its lit pixels rather than by layout
 * numbers. A test puts a label on a node, calls shoot() to refresh the shared picture, and lets
 * ink() reduce it to a box in canvas units, so a label must be changed before shoot() and measured
 * after it. The last group takes sizes and font settings from the shipped scene and prefab JSON
 * and checks that large amounts still fit.
 */
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "SdlFixture.h"

using engine::TextAlign;
using engine::Vec2;

namespace {

// The box around every lit pixel in a canvas region, in canvas units.
struct Ink {
    // The extremes start inverted so the first lit pixel sets all four. With nothing lit the
    // midpoints come out as 0, which would pass for centred, so tests check count first.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    int count = 0;
    float midX() const { return (minX + maxX) / 2; }
    float midY() const { return (minY + maxY) / 2; }
};

class TextTest : public SdlTest {
  protected:
    // A size of {0, 0} gives the text no width to wrap to. The node stays reachable through the
    // returned component's node().
    engine::Text* label(Vec2 at, Vec2 size, const std::string& s, int fontSize = 60) {
        engine::Node* n = root->createChild("label");
        n->position = {at.x, at.y, 0};
        n->size = size;
        auto* t = n->add<engine::Text>();
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    // Canvas and pixels match one to one on the default 720x1280 screen.
    Ink ink(int threshold = 100, bool (*lit)(SDL_Color, int) = bright) const {
        Ink k;
        for (int y = 0; y < shot->h; ++y)
            for (int x = 0; x < shot->w; ++x)
                if (lit(pixelAt(x, y), threshold)) {
                    // Pixel rows run down and canvas y runs up: pixel (360, 540) is canvas (0,
                    // 100). The offsets hold only for a 720x1280 picture.
                    float cx = float(x) - 360, cy = 640 - float(y);
                    k.minX = std::min(k.minX, cx);
                    k.maxX = std::max(k.maxX, cx);
                    k.minY = std::min(k.minY, cy);
                    k.maxY = std::max(k.maxY, cy);
                    ++k.count;
                }
        return k;
    }
    // The sum of the channels decides, so at threshold 100 pure green (255) is not bright, while
    // white (765) and yellow (510) are.
    static bool bright(SDL_Color c, int t) { return c.r + c.g + c.b > 3 * t; }
    // The cap on red keeps white glyphs out, leaving only the green of an outline.
    static bool greenish(SDL_Color c, int t) { return c.g > t && c.r < 60; }
};

struct AlignCase {
    const char* name;
    TextAlign align;
};
// googletest finds this by argument lookup, so it has to stay in the namespace of AlignCase;
// failures then show the name instead of raw bytes.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class AlignTest : public TextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(AlignTest, SitsInsideTheNodeRectangle) {
    const AlignCase& c = GetParam();
    // A node 600 wide centred on x = 0 has its edges at -300 and 300, the numbers checked below.
    auto* t = label({0, 100}, {600, 100}, "HHH");
    t->align = c.align;
    shoot();
    Ink k = ink();
    ASSERT_GT(k.count, 100);
    switch (c.align) {
        case TextAlign::Left:
            // The tolerance of 10 leaves room for the blank margin beside a capital.
            EXPECT_NEAR(k.minX, -300, 10);
            break;
        case TextAlign::Right:
            EXPECT_NEAR(k.maxX, 300, 10);
            break;
        case TextAlign::Center:
            EXPECT_NEAR(k.midX(), 0, 4);
            break;
    }
    EXPECT_GT(k.maxX - k.minX, 100) << "three capitals at 60 units";
    EXPECT_LT(k.maxX - k.minX, 160);
    EXPECT_NEAR(k.midY(), 100, 8) << "vertically centred";
    EXPECT_NEAR(k.maxY - k.minY, 44, 6) << "cap height of a 60-unit font";
}

INSTANTIATE_TEST_SUITE_P(Sdl, AlignTest,
                         ::testing::Values(AlignCase{"left", TextAlign::Left},
                                           AlignCase{"center", TextAlign::Center},
                                           AlignCase{"right", TextAlign::Right}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextTest, SizedInCanvasUnitsOnAnyScreen) {
    // Half the pixels per canvas unit: the same label covers half the pixels.
    auto* t = label({0, 0}, {0, 0}, "HHH");
    shoot();
    Ink full = ink();
    engine::Engine::instance().setScreen(360, 640);
    t->text = "HHH";
    shoot();
    ASSERT_EQ(shot->w, 360);
    int lit = 0;
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x) lit += bright(pixelAt(x, y), 100);
    // Half the width times half the height leaves a quarter of the pixels.
    EXPECT_NEAR(float(lit) / float(full.count), 0.25f, 0.06f);
}

TEST_F(TextTest, WrapsToTheNodeWidth) {
    const std::string words = "one two three four five six seven";
    label({0, 0}, {240, 400}, words, 40);
    shoot();
    Ink wrapped = ink();
    EXPECT_LE(wrapped.maxX - wrapped.minX, 240);
    EXPECT_GT(wrapped.maxY - wrapped.minY, 100) << "several lines";

    // Only the size changes, not the words, so a layout kept from the first shot would fail the
    // checks below.
    root->child(0)->size = {0, 0};
    shoot();
    Ink line = ink();
    EXPECT_GT(line.maxX - line.minX, 500) << "no width: one line";
    EXPECT_LT(line.maxY - line.minY, 50);
}

TEST_F(TextTest, EveryWrappedLineIsCentred) {
    // Counting bands needs at least one dark row between the two lines; touching letters would
    // merge them into one.
    label({0, 0}, {500, 200}, "Clear the peaks by playing cards one higher or lower.", 34);
    shoot();
    // Bands of lit rows are the lines; each one's ink is centred on the node.
    int lines = 0;
    // There is no step in the loop head: a dark row advances y by one, a lit band advances it to
    // the row after the band.
    for (int y = 0; y < shot->h;) {
        auto litRow = [&](int row) {
            for (int x = 0; x < shot->w; ++x)
                if (bright(pixelAt(x, row), 100)) return true;
            return false;
        };
        if (!litRow(y)) {
            ++y;
            continue;
        }
        int minX = shot->w, maxX = -1;
        for (; y < shot->h && litRow(y); ++y)
            for (int x = 0; x < shot->w; ++x)
                if (bright(pixelAt(x, y), 100)) minX = std::min(minX, x), maxX = std::max(maxX, x);
        // Columns 0 to 719 have their middle at 359.5, well within the tolerance around 360.
        EXPECT_NEAR((minX + maxX) / 2.0, 360, 2.5) << "line " << lines;
        ++lines;
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(TextTest, ColourIsTheTextColourTintedByTheNode) {
    auto* t = label({0, 0}, {400, 100}, "HHH");
    t->textColor = {1, 1, 0, 1};
    // Channels multiply: {1, 1, 0, 1} by {0, 1, 1, 0.5} gives green at half alpha, which over
    // black is 128.
    t->node()->color = {0, 1, 1, 0.5f};
    shoot();
    // Glyph edges are blended and darker, so the greenest pixel stands for one the glyph covers
    // fully.
    SDL_Color brightest{0, 0, 0, 255};
    for (int y = 0; y < shot->h; ++y)
        for (int x = 0; x < shot->w; ++x)
            if (pixelAt(x, y).g > brightest.g) brightest = pixelAt(x, y);
    EXPECT_TRUE(near(brightest, {0, 128, 0, 255}, 4));
}

TEST_F(TextTest, OutlineDrawsAroundTheGlyphs) {
    auto* t = label({0, 0}, {400, 100}, "HHH");
    shoot();
    // Shows that plain text has no green, so what is counted later comes from the outline.
    EXPECT_EQ(ink(100, greenish).count, 0);
    Ink plain = ink();
    t->outline = {0, 1, 0, 1};
    shoot();
    Ink ring = ink(100, greenish);
    EXPECT_GT(ring.count, 100);
    // The ring has to stick out past the plain glyphs on both sides, not just recolour them.
    EXPECT_LT(ring.minX, plain.minX);
    EXPECT_GT(ring.maxX, plain.maxX);
}

TEST_F(TextTest, BoldIsWider) {
    auto* t = label({0, 0}, {0, 0}, "HHH");
    shoot();
    Ink regular = ink();
    t->bold = true;
    shoot();
    Ink bold = ink();
    // Measured by lit area, not by the box: 1000 regular pixels call for more than 1200 bold ones.
    EXPECT_GT(bold.count, regular.count * 1.2);
}

TEST_F(TextTest, RotatesWithItsNode) {
    auto* t = label({0, 0}, {0, 0}, "HHHHHH");
    // Lying flat, six capitals are far wider than tall; a quarter turn swaps the two.
    t->node()->rotation.z = 90;
    shoot();
    Ink k = ink();
    EXPECT_GT(k.maxY - k.minY, 2 * (k.maxX - k.minX)) << "the line stands upright";
}

TEST_F(TextTest, MissingFontDrawsNoTextAndSaysSo) {
    // The fixture has already set up a screen with fonts, so that one is ended first. googletest's
    // own TearDown call then ends the second.
    TearDown();
    setUpScreen(720, 1280, /*withFonts=*/false);
    label({0, 0}, {400, 100}, "HHH");
    shoot();
    EXPECT_EQ(ink().count, 0);
    EXPECT_TRUE(engine::Log::contains("fonts/DejaVuSans.ttf"));
}

TEST_F(TextTest, ChangingLabelsDoNotGrowTheCacheForEver) {
    // Each pass draws one new text, so a cache that dropped nothing would end with about 600
    // entries.
    auto* t = label({0, 0}, {400, 100}, "");
    for (int i = 0; i < 600; ++i) {
        t->text = std::to_string(i);
        backend->renderer().render(engine::Engine::instance());
    }
    EXPECT_LE(backend->renderer().cachedTexts(), engine::TextCache::kKeepFrames + 60);
}

// Amounts the game really shows (a counter past the album's million, the
// million itself in the reward popup) fit their shipped labels on one line:
// a number broken over two lines reads as two numbers.
struct ShippedLabel {
    const char* file;  // under the asset folder
    const char* path;  // node names from the file's root
    const char* text;
};
void PrintTo(const ShippedLabel& c, std::ostream* os) {
    *os << c.file << " " << c.path << " \"" << c.text << "\"";
}

class ShippedLabelTest : public TextTest, public ::testing::WithParamInterface<ShippedLabel> {};

// Follows names separated by slashes, one level of "children" per name, and gives JSON null as
// soon as a name is not found. An empty path gives the node itself; among children of the same
// name the last one wins.
nlohmann::json childPath(const nlohmann::json& node, const std::string& path) {
    nlohmann::json n = node;
    std::istringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        nlohmann::json next;
        for (const auto& c : n.value("children", nlohmann::json::array()))
            if (c.value("name", "") == name) next = c;
        if (next.is_null()) return nullptr;
        n = next;
    }
    return n;
}

TEST_P(ShippedLabelTest, HoldsTheAmountOnOneLine) {
    const ShippedLabel& c = GetParam();
    std::ifstream in(std::string(TRIPEAKS_ASSET_DIR) + "/" + c.file);
    ASSERT_TRUE(in) << c.file;
    const nlohmann::json node = childPath(nlohmann::json::parse(in), c.path);
    ASSERT_TRUE(node.is_object()) << c.path;
    nlohmann::json text;
    for (const auto& comp : node["components"])
        if (comp.value("type", "") == "Text") text = comp;
    ASSERT_TRUE(text.is_object()) << c.path << " has no text";
    const Vec2 size{node["size"][0].get<float>(), node["size"][1].get<float>()};
    // Only size, font size and boldness come from the file; 32 and false stand in where it leaves
    // them out.
    auto* t = label({0, 0}, size, c.text, text.value("fontSize", 32));
    t->bold = text.value("bold", false);
    shoot();
    const Ink k = ink();
    // With no ink the extents would be hugely negative and pass both checks below.
    ASSERT_GT(k.count, 50);
    // At font size 40 the ink must stay under 48 units, which leaves no room for a second line.
    EXPECT_LT(k.maxY - k.minY, 1.2f * static_cast<float>(t->fontSize)) << "one line";
    EXPECT_LE(k.maxX - k.minX, size.x);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, ShippedLabelTest,
    ::testing::Values(ShippedLabel{"Scenes/MainScene.json", "topBg/coinBox/coinText", "1,005,000"},
                      ShippedLabel{"Scenes/MainScene.json", "topBg/coinBox/coinText", "12,345,678"},
                      ShippedLabel{"Scenes/GameScene.json", "topBg/coinBox/coinText", "12,345,678"},
                      ShippedLabel{"Prefabs/rewardItem.json", "num", "+1,000,000"},
                      ShippedLabel{"Prefabs/boxReward.json", "rewards/reward0/num", "x187500"}));

}  // namespace
