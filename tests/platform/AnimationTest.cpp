/*
 * Checks the pop and hide helpers of Utils frame by frame: scaling, fading one object, and fading
 * a panel with its direct children. A table drives one shared test through the leading wait, the
 * last frame before the end and the end itself, so a change of a single frame in timing fails.
 * Separate tests cover the overshoot in the middle of a scale, which children a panel fade
 * reaches, and the removal of a panel after its fade. Time runs at 60 frames a second, so 0.25
 * seconds are 15 frames.
 */
#include <functional>

#include "PlatformFixture.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "engine/TweenManager.h"

namespace {

// One pop or hide helper: what it animates, how long after its wait, and the
// values it starts from and ends on.
struct AnimCase {
    const char* name;
    std::function<void(engine::Node*, float)> run;
    // Picks the one value the helper animates, scale or alpha, so the same checks serve both
    // kinds.
    std::function<float(const engine::Node*)> read;
    int frames;  // after the wait
    float before, start, end;
    bool startsActive;  // a pop makes the object active
};

float scaleX(const engine::Node* n) {
    return n->scale.x;
}
float alpha(const engine::Node* n) {
    return n->color.a;
}

class AnimationTest : public PlatformTest, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(AnimationTest, TimedToTheFrameAndLeftActive) {
    const AnimCase& c = GetParam();
    engine::Node* n = canvas->createChild("target");
    n->add<engine::Image>();
    // Pops begin on an inactive object to prove that they switch it on; hides begin on an active
    // one.
    n->setActive(c.startsActive);
    n->scale = {c.before, c.before, 1};
    n->color = {0.2f, 0.4f, 0.6f, c.before};
    c.run(n, 0.25f);  // 15 frames of wait
    EXPECT_TRUE(n->activeSelf());
    // The start value has to be set by the call itself, before any frame runs. For a pop, before
    // is 1 and start is 0, so a helper that set it only after the wait would fail here.
    EXPECT_FLOAT_EQ(c.read(n), c.start);
    frames(15);
    EXPECT_FLOAT_EQ(c.read(n), c.start) << "moved during the leading wait";
    frames(c.frames - 1);
    // One frame before the end the value must still be off its target, and the next frame must
    // reach it. Together they fix the length exactly.
    EXPECT_GT(std::abs(c.read(n) - c.end), 1e-4) << "ended a frame early";
    EXPECT_TRUE(engine::TweenManager::instance().isTweening(n));
    frames(1);
    EXPECT_NEAR(c.read(n), c.end, 1e-5);
    EXPECT_TRUE(n->activeSelf());
    // The value is already final, but the tween may be dropped slightly later through float
    // rounding, so some extra frames pass before checking that it is gone.
    frames(kFloatSlackFrames);
    EXPECT_FALSE(engine::TweenManager::instance().isTweening(n));
    EXPECT_NEAR(c.read(n), c.end, 1e-5);
    EXPECT_TRUE(n->activeSelf());
    EXPECT_FLOAT_EQ(n->scale.z, 1);
}

// Lengths are in frames: 24 is 0.4 seconds, 30 is 0.5 and 18 is 0.3. The lambdas choose between
// the node and image forms of popTrans, which last 30 and 18 frames. hideTransAll2 takes its
// length before the wait, and 0.1 seconds make its 6 frames.
INSTANTIATE_TEST_SUITE_P(
    Helpers, AnimationTest,
    ::testing::Values(
        AnimCase{"popScale", Utils::popScale, scaleX, 24, 1, 0, 1, false},
        AnimCase{"hideScale", Utils::hideScale, scaleX, 24, 1, 1, 0, true},
        AnimCase{"popTransNode", [](engine::Node* n, float tt) { Utils::popTrans(n, tt); }, alpha,
                 30, 1, 0, 1, false},
        AnimCase{"popTransImage",
                 [](engine::Node* n, float tt) { Utils::popTrans(n->get<engine::Image>(), tt); },
                 alpha, 18, 1, 0, 1, false},
        AnimCase{"hideTrans",
                 [](engine::Node* n, float tt) { Utils::hideTrans(n->get<engine::Image>(), tt); },
                 alpha, 18, 1, 1, 0, true},
        AnimCase{"popTransAll", Utils::popTransAll, alpha, 30, 1, 0, 1, false},
        AnimCase{"hideTransAll", Utils::hideTransAll, alpha, 30, 1, 1, 0, true},
        AnimCase{"hideTransAll2",
                 [](engine::Node* n, float tt) { Utils::hideTransAll2(n, 0.1f, tt); }, alpha, 6, 1,
                 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlatformTest, PopScaleOvershootsThenSettles) {
    engine::Node* n = canvas->createChild("box");
    Utils::popScale(n, 0);
    // The halfway point of 24 frames: the scale grows to 1.1 first and then falls back to 1.
    frames(12);
    EXPECT_NEAR(n->scale.x, 1.1f, 1e-5);
    EXPECT_NEAR(n->scale.y, 1.1f, 1e-5);
    frames(12);
    EXPECT_NEAR(n->scale.x, 1.0f, 1e-5);
}

TEST_F(PlatformTest, HideScaleOvershootsThenShrinksToZero) {
    engine::Node* n = canvas->createChild("box");
    Utils::hideScale(n, 0);
    // Hiding swells from 1 to 1.1 in the first 12 frames and shrinks to 0 in the other 12.
    frames(12);
    EXPECT_NEAR(n->scale.x, 1.1f, 1e-5);
    frames(12);
    EXPECT_NEAR(n->scale.y, 0.0f, 1e-5);
}

// A panel with an image child, a text-only child, a child with neither and
// an image grandchild: only the panel and its first two children take part.
class FadeAllTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        panel = canvas->createChild("panel");
        panel->add<engine::Image>();
        // Everything starts red, so an object the fade whitens can be told from one it leaves
        // alone.
        panel->color = red;
        icon = panel->createChild("icon");
        icon->add<engine::Image>();
        icon->color = red;
        label = panel->createChild("label");
        label->add<engine::Text>()->textColor = red;
        label->color = red;
        plain = panel->createChild("plain");
        plain->color = red;
        grand = icon->createChild("grand");
        grand->add<engine::Image>();
        grand->color = red;
    }
    const engine::Color red{1, 0, 0, 1};
    engine::Node *panel, *icon, *label, *plain, *grand;
};

TEST_F(FadeAllTest, PopTransAllWhitensDirectChildrenAndFadesThemIn) {
    Utils::popTransAll(panel, 0);
    for (auto* n : {panel, icon, label}) {
        EXPECT_EQ(n->color, (engine::Color{1, 1, 1, 0})) << n->name();
    }
    // The text's own colour turns opaque white at once; the fade runs on the alpha of its node.
    EXPECT_EQ(label->get<engine::Text>()->textColor, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(plain->color, red);
    EXPECT_EQ(grand->color, red);
    frames(30);
    for (auto* n : {panel, icon, label}) EXPECT_NEAR(n->color.a, 1, 1e-5) << n->name();
    EXPECT_EQ(grand->color, red);
}

TEST_F(FadeAllTest, HideTransAllAndDestroyRemovesTheObjectAfterTheFade) {
    auto alive = panel->weak();
    Utils::hideTransAllAndDestroy(panel, 0.25f);
    // 15 frames of wait and 29 of the 30 frames of fade: the panel is still there and its label
    // not quite clear. One more frame ends the fade, and the weak handle turns false.
    frames(15 + 29);
    EXPECT_TRUE(alive);
    EXPECT_GT(label->color.a, 0);
    EXPECT_EQ(plain->color, red);
    frames(1);
    EXPECT_FALSE(alive);
}

}  // namespace
