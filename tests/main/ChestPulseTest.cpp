/*
 * Checks the chest button's pulse twice: the scale curve as a plain function of time, then the
 * pulse running on a node while frames advance.
 */
#include "MainFixture.h"
#include "main/ChestPulse.h"

namespace {

class ChestPulseTest : public MainPiecesTest {};

TEST(ChestPulseCurve, GrowsTo105InPointSixAndBack) {
    EXPECT_FLOAT_EQ(ChestPulse::scaleAt(0), 1.f);
    EXPECT_FLOAT_EQ(ChestPulse::scaleAt(0.6), 1.05f);
    EXPECT_FLOAT_EQ(ChestPulse::scaleAt(1.2), 1.f);
    EXPECT_GT(ChestPulse::scaleAt(0.3), 1.025f);  // out-quad: most of the way by half time
    // The curve repeats after 1.2 s, so 1.5 s falls on the same point as 0.3 s.
    EXPECT_FLOAT_EQ(ChestPulse::scaleAt(1.5), ChestPulse::scaleAt(0.3 + 1.2));
}

TEST_F(ChestPulseTest, PulsesInStepsAndLetsTheLoopRestBetween) {
    engine::Node* btn = canvas->createChild("starCheckBtn");
    ChestPulse::startOn(btn);
    ChestPulse::startOn(btn);  // a second start changes nothing
    EXPECT_EQ(btn->components().size(), 1u);
    advance(0.3);
    EXPECT_NEAR(btn->scale.x, ChestPulse::scaleAt(0.3), 1e-4);
    auto& e = engine::Engine::instance();
    frames(1);
    EXPECT_TRUE(e.isIdle()) << "nothing to draw until the next step";
    advance(0.3);
    EXPECT_NEAR(btn->scale.x, 1.05f, 1e-4);
    ChestPulse::stopOn(btn);
    EXPECT_EQ(btn->scale, (engine::Vec3{1, 1, 1}));
    EXPECT_FALSE(ChestPulse::runningOn(btn));
    // A pulse still running would have moved the scale away from 1 by now.
    advance(0.5);
    EXPECT_EQ(btn->scale, (engine::Vec3{1, 1, 1}));
}

}  // namespace
