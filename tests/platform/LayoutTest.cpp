/*
 * Checks screen fitting on four screen sizes and the timed removal of an object, both on the
 * headless engine of PlatformTest. The screen size is set first, then the Utils helpers work on
 * fresh nodes. The AutoDestroy tests build a node from JSON and step fixed frames while a weak
 * handle tells whether it still exists.
 */
#include "PlatformFixture.h"
#include "engine/Templates.h"
#include "platform/AutoDestroy.h"

namespace {

struct ScreenCase {
    int w, h;
    float scale;     // narrow-screen fit
    float bgW, bgH;  // backdrop of a 720 x 1280 "bg"
};

class LayoutTest : public PlatformTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(LayoutTest, NarrowFitAndBackdropFill) {
    const ScreenCase& c = GetParam();
    engine::Engine::instance().setScreen(c.w, c.h);
    engine::Node* panel = canvas->createChild("panel");
    panel->scale = {1, 1, 1};
    Utils::fitNarrowScreen(panel);
    EXPECT_NEAR(panel->scale.x, c.scale, 1e-4);
    EXPECT_NEAR(panel->scale.y, c.scale, 1e-4);
    EXPECT_FLOAT_EQ(panel->scale.z, 1);
    EXPECT_NEAR(Utils::narrowScreenScale(), c.scale, 1e-4);
    engine::Node* bg = canvas->createChild("bg");
    bg->size = {720, 1280};
    Utils::fillBackdrop(bg);
    EXPECT_NEAR(bg->size.x, c.bgW, 1e-2);
    EXPECT_NEAR(bg->size.y, c.bgH, 1e-2);
}

// The screen ratio over the 9:16 design ratio gives the numbers. 1080/2340 over 0.5625 is 0.8205,
// and the backdrop height becomes 1280 / 0.8205 = 1560. For 1080 x 1620 it is 1.185, so the scale
// stays 1 and the width becomes 853.33.
INSTANTIATE_TEST_SUITE_P(Screens, LayoutTest,
                         ::testing::Values(ScreenCase{1080, 2340, 0.8205f, 720, 1560},
                                           ScreenCase{1080, 1920, 1, 720, 1280},
                                           ScreenCase{720, 1280, 1, 720, 1280},
                                           ScreenCase{1080, 1620, 1, 853.33f, 1280}));

TEST_F(PlatformTest, AutoDestroyRemovesItsObjectAfterItsTime) {
    nlohmann::json desc = {{"name", "fx"},
                           {"components", {{{"type", "AutoDestroy"}, {"time", 0.5}}}}};
    engine::Node* fx = engine::Templates::instantiate(desc, canvas);
    ASSERT_NE(fx, nullptr);
    ASSERT_NE(fx->get<AutoDestroy>(), nullptr);
    EXPECT_FLOAT_EQ(fx->get<AutoDestroy>()->time, 0.5f);
    // 0.5 s is 30 frames: present after 29, gone after the 30th.
    auto alive = fx->weak();
    frames(29);
    EXPECT_TRUE(alive);
    frames(1);
    EXPECT_FALSE(alive);
}

TEST_F(PlatformTest, AutoDestroyWithoutTimeKeepsItsObject) {
    nlohmann::json desc = {{"name", "fx"}, {"components", {{{"type", "AutoDestroy"}}}}};
    engine::Node* fx = engine::Templates::instantiate(desc, canvas);
    ASSERT_NE(fx, nullptr);
    EXPECT_FLOAT_EQ(fx->get<AutoDestroy>()->time, -1);
    auto alive = fx->weak();
    frames(120);
    EXPECT_TRUE(alive);
}

}  // namespace
