// The win and lose screens on screens of other shapes than 9:16: the panel
// and its buttons stay on the screen, and the shade covers all of it.
#include "EndScreenFixture.h"
#include "game/LoseLayer.h"
#include "game/WinLayer.h"
#include "tests/support/ScreenRect.h"

namespace {

// Opens the win or lose screen at several screen sizes and compares the edges of its parts with
// the edges of the canvas. The panel and both buttons must lie strictly inside, while the shade
// must reach every edge or go past it. Each case names a size in pixels and the template to
// create.
struct ShapeCase {
    int w, h;
    const char* screen;  // template
};

// EndScreenTest already derives from the gtest base class, so only the parameter interface is
// added; TestWithParam would bring in that base a second time.
class EndScreenShapeTest : public EndScreenTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(EndScreenShapeTest, ThePanelAndItsButtonsStayOnTheScreen) {
    const ShapeCase& c = GetParam();
    // The size is set before play(), so the scene is built for it.
    engine::Engine::instance().setScreen(c.w, c.h);
    GameControl& gc = play(40);
    engine::Node* n = engine::Templates::instantiate(std::string(c.screen), gc.node());
    ASSERT_NE(n, nullptr);
    advance(3);  // popped in
    // The bounds are measured from the canvas centre, so its edges lie at plus and minus half its
    // size.
    const engine::Vec2 half = engine::Engine::instance().canvasSize() * 0.5f;
    for (const char* part : {"bg/panel", "bg/claimBtn", "bg/adBtn"}) {
        SCOPED_TRACE(part);
        const ScreenRect r = ScreenRect::of(*n->find(part));
        EXPECT_GT(r.left, -half.x);
        EXPECT_LT(r.right, half.x);
        EXPECT_GT(r.bottom, -half.y);
        EXPECT_LT(r.top, half.y);
    }
    const ScreenRect shade = ScreenRect::of(*n->find("bg"));
    // The 0.01 allows for float rounding when the shade ends exactly on the edge.
    EXPECT_LE(shade.left, -half.x + 0.01);
    EXPECT_GE(shade.right, half.x - 0.01);
    EXPECT_LE(shade.bottom, -half.y + 0.01);
    EXPECT_GE(shade.top, half.y - 0.01);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EndScreenShapeTest,
                         ::testing::Values(ShapeCase{720, 1280, "Prefabs/WinLayer"},
                                           ShapeCase{720, 1560, "Prefabs/WinLayer"},
                                           ShapeCase{1080, 2400, "Prefabs/WinLayer"},
                                           ShapeCase{1200, 1600, "Prefabs/WinLayer"},
                                           ShapeCase{720, 1560, "Prefabs/LoseLayer"},
                                           ShapeCase{1080, 2400, "Prefabs/LoseLayer"}),
                         [](const auto& info) {
                             // Test names may not contain the slash of the template path, so it is
                             // cut down to a word, giving for example Win720x1280.
                             const std::string which =
                                 std::string(info.param.screen).find("Win") != std::string::npos
                                     ? "Win"
                                     : "Lose";
                             return which + std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

}  // namespace
