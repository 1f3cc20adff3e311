/*
 * Checks how a logical screen is fitted into a window of another shape, first by arithmetic and
 * then by drawn pixels. The parameterised cases build a Letterbox from both sizes and compare its
 * viewport and its mappings between canvas units and output pixels. The SdlTest cases set a screen
 * size, put boxes under root and call shoot(), which has to come before shot and pixelAt() are
 * read. Canvas units have their origin in the centre and y pointing up, while output pixels count
 * down from the top left.
 */
#include <ostream>

#include "SdlFixture.h"
#include "engine/sdl/Letterbox.h"

using engine::Letterbox;
using engine::Vec2;

namespace {

struct BoxCase {
    int lw, lh, ow, oh;
    int x, y, w, h;  // the expected viewport
};
void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.lw << "x" << c.lh << " in " << c.ow << "x" << c.oh;
}

class LetterboxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(LetterboxTest, CanvasCornersMeetTheViewportCorners) {
    const BoxCase& c = GetParam();
    Letterbox lb(c.lw, c.lh, c.ow, c.oh);
    EXPECT_EQ(lb.x(), c.x);
    EXPECT_EQ(lb.y(), c.y);
    EXPECT_EQ(lb.width(), c.w);
    EXPECT_EQ(lb.height(), c.h);
    // The canvas is 1280 units high whatever the logical size, so its half width follows from the
    // shape: 360 for 720x1280, 800 for 1000x800.
    const float halfW = 640.f * float(c.lw) / float(c.lh);
    Vec2 tl = lb.toOutput({-halfW, 640}), br = lb.toOutput({halfW, -640});
    EXPECT_NEAR(tl.x, c.x, 1);
    EXPECT_NEAR(tl.y, c.y, 1);
    EXPECT_NEAR(br.x, c.x + c.w, 1);
    EXPECT_NEAR(br.y, c.y + c.h, 1);
    Vec2 back = lb.toCanvas(lb.toOutput({123, -456}));
    EXPECT_NEAR(back.x, 123, 1e-3);
    EXPECT_NEAR(back.y, -456, 1e-3);
}

// In the square window the width is 720 * 1000 / 1280 = 562.5, expected as 563; of the 437 pixels
// left over, 218 go to the left.
INSTANTIATE_TEST_SUITE_P(Sdl, LetterboxTest,
                         ::testing::Values(BoxCase{720, 1280, 720, 1280, 0, 0, 720, 1280},
                                           // a square window: bars left and right
                                           BoxCase{720, 1280, 1000, 1000, 218, 0, 563, 1000},
                                           // a high-DPI window of the same shape
                                           BoxCase{720, 1280, 1440, 2560, 0, 0, 1440, 2560},
                                           // a tall window: bars above and below
                                           BoxCase{720, 1280, 720, 1600, 0, 160, 720, 1280},
                                           // a wide logical screen in a portrait window
                                           BoxCase{1000, 800, 500, 1000, 0, 300, 500, 400}));

TEST(Letterbox, PointsInTheBarsFallOutsideTheCanvas) {
    Letterbox lb(720, 1280, 1000, 1000);
    // Pixel 100 lies in the left bar and maps to about -511, well past the canvas edge at -360, so
    // the result is not clamped.
    Vec2 left = lb.toCanvas({100, 500});
    EXPECT_LT(left.x, -360);
    EXPECT_NEAR(left.y, 0, 1);
}

TEST_F(SdlTest, NonPortraitScreenShowsTheWholeCanvas) {
    // GoogleTest has already run SetUp, so what it made is taken down before a screen of another
    // shape is set up.
    TearDown();
    setUpScreen(1000, 800);
    // Canvas 1600 x 1280 units; a 40-unit square in each corner.
    const float hw = engine::Engine::instance().canvasSize().x / 2;
    ASSERT_FLOAT_EQ(hw, 800);
    struct Corner {
        Vec2 at, pivot;
        SDL_Color c;
        int px, py;
    } corners[] = {{{-hw, 640}, {0, 1}, kRed, 2, 2},
                   {{hw, 640}, {1, 1}, kGreen, 997, 2},
                   {{-hw, -640}, {0, 0}, kBlue, 2, 797},
                   {{hw, -640}, {1, 0}, kWhite, 997, 797}};
    for (auto& c : corners) {
        auto* n = box(root, c.at, {40, 40}, "", {c.c.r / 255.f, c.c.g / 255.f, c.c.b / 255.f, 1});
        n->pivot = c.pivot;
    }
    shoot();
    ASSERT_EQ(shot->w, 1000);
    ASSERT_EQ(shot->h, 800);
    // Across, the squares cover pixels 0 to 24 and 975 to 999: samples 2 and 997 are inside, 27
    // and 972 outside.
    for (auto& c : corners) {
        EXPECT_TRUE(near(pixelAt(c.px, c.py), c.c, 0)) << c.px << "," << c.py;
        // 40 units are 25 pixels here; just past them is empty.
        int ix = c.px < 500 ? c.px + 25 : c.px - 25, iy = c.py < 400 ? c.py + 25 : c.py - 25;
        EXPECT_TRUE(near(pixelAt(ix, iy), kBlack, 0)) << ix << "," << iy;
    }
    EXPECT_TRUE(near(pixelAt(500, 400), kBlack, 0));
}

TEST_F(SdlTest, OffscreenFrameFollowsTheScreenSize) {
    box(root, {0, 0}, {100, 100}, "", {1, 0, 0, 1});
    shoot();
    EXPECT_EQ(shot->w, 720);
    // Resized between two frames, so a target kept from the first would still be 720 wide.
    engine::Engine::instance().setScreen(600, 600);
    shoot();
    EXPECT_EQ(shot->w, 600);
    EXPECT_EQ(shot->h, 600);
    EXPECT_TRUE(near(pixelAt(300, 300), kRed));
}

}  // namespace
