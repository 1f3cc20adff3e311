// The main scene on screens of other shapes than 9:16: its bars stay on the
// screen's edges and run its width, and the main page's picture covers it.
#include <algorithm>
#include <cmath>

#include "MainSceneFixture.h"
#include "tests/support/ScreenRect.h"

namespace {

struct Shape {
    int w, h;
};

class MainScreenShapeTest : public MainSceneTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(MainScreenShapeTest, BarsSitOnTheEdgesAndThePictureCoversTheScreen) {
    const Shape& s = GetParam();
    engine::Engine::instance().setScreen(s.w, s.h);
    data().curlevel = 20;
    enter();
    const engine::Vec2 half = engine::Engine::instance().canvasSize() * 0.5f;
    const ScreenRect top = ScreenRect::of(*at("topBg"));
    const ScreenRect bottom = ScreenRect::of(*at("bottomBg"));
    EXPECT_NEAR(top.top, half.y, 0.01) << "no strip above the top bar";
    EXPECT_NEAR(bottom.bottom, -half.y, 0.01) << "no strip below the bottom bar";
    for (const ScreenRect& bar : {top, bottom}) {
        EXPECT_LE(bar.left, -half.x + 0.01);
        EXPECT_GE(bar.right, half.x - 0.01);
    }
    const ScreenRect picture = ScreenRect::of(*at("PageView/content/mainPage/bg/mainBg"));
    EXPECT_LE(picture.left, -half.x + 0.01);
    EXPECT_GE(picture.right, half.x - 0.01);
    EXPECT_LE(picture.bottom, -half.y + 0.01);
    EXPECT_GE(picture.top, half.y - 0.01);
    // The map's strip runs the width.
    const ScreenRect strip = ScreenRect::of(*at(ui("LevelScroll")));
    EXPECT_LE(strip.left, -half.x + 0.01);
    EXPECT_GE(strip.right, half.x - 0.01);
    // The clubs page's sign-in shade reaches the bottom bar and runs the
    // width, its top where a 9:16 screen has it: just over the tabs, which
    // it dims and takes the taps of whole (not half of each).
    const ScreenRect shade = ScreenRect::of(*at("PageView/content/TeamPage/loading_login"));
    const ScreenRect tabs = ScreenRect::of(*at("PageView/content/TeamPage/tabBar"));
    EXPECT_NEAR(shade.bottom, bottom.top, 0.01);
    EXPECT_GE(shade.right - shade.left, 2 * half.x - 0.01);
    const float unit = (tabs.top - tabs.bottom) / 80;  // the tab bar is 80 high
    EXPECT_NEAR(shade.top, tabs.top + 5 * unit, 0.01);
    // Nothing of it over the shop page beside (drawn before it).
    const ScreenRect page = ScreenRect::of(*at("PageView/content/mainPage"));
    EXPECT_GE(picture.left, page.left - 0.01);
}

INSTANTIATE_TEST_SUITE_P(Shapes, MainScreenShapeTest,
                         ::testing::Values(Shape{720, 1280}, Shape{720, 1560}, Shape{1080, 2400},
                                           Shape{800, 1400}, Shape{1200, 1600}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

TEST_F(MainSceneTest, OnAWiderScreenTheMapsButtonsStandWhereA9By16ScreenShowsThem) {
    data().curlevel = 20;
    auto buttonsAt = [this](int w, int h) {
        engine::Engine::instance().setScreen(w, h);
        enter();
        std::vector<float> xs;
        for (engine::Node* b : ConstValue::main->levelScroll->btnLists)
            if (b->activeInHierarchy()) xs.push_back(b->worldPosition().x);
        return xs;
    };
    const std::vector<float> design = buttonsAt(720, 1280);
    const std::vector<float> wide = buttonsAt(1200, 1600);
    ASSERT_FALSE(design.empty());
    // The same buttons at the same places, and more of them at the sides.
    for (float x : design)
        EXPECT_TRUE(std::any_of(wide.begin(), wide.end(), [x](float w) {
            return std::fabs(w - x) < 0.01f;
        })) << x;
    EXPECT_GE(wide.size(), design.size());
}

TEST_F(MainSceneTest, At9By16TheBarsKeepTheirPlaces) {
    enter();
    EXPECT_FLOAT_EQ(at("topBg")->position.y, 575);
    EXPECT_FLOAT_EQ(at("bottomBg")->position.y, -570);
    EXPECT_FLOAT_EQ(at("topBg")->size.x, 720);
    EXPECT_FLOAT_EQ(at("bottomBg")->size.x, 720);
}

}  // namespace
