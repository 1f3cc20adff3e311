/*
 * Checks counted holds on a panel that blocks input. The panel is active while at least one hold
 * on its blocker lives and is hidden when the last one ends. A hold ends by its first release() or
 * when its last copy is destroyed, and it is counted off only once.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/InputBlocker.h"
#include "engine/Tweens.h"

using namespace engine;

class InputBlockerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        panel = root->createChild("panel");
        // The panel starts hidden, so finding it active later can only be the blocker's doing.
        panel->setActive(false);
        blocker.attach(panel);
    }
    Node* panel = nullptr;
    InputBlocker blocker;
};

TEST_F(InputBlockerTest, OverlappingSequencesCannotUnblockEachOther) {
    auto opening = blocker.hold();
    auto banner = blocker.hold();
    EXPECT_TRUE(panel->activeSelf());
    opening.release();
    EXPECT_TRUE(panel->activeSelf()) << "the banner still holds the input";
    opening.release();  // a second end of the same hold counts for nothing
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(blocker.holds(), 1);
    banner.release();
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(blocker.blocked());
}

TEST_F(InputBlockerTest, CopiesShareOneHoldThatEndsAtTheFirstRelease) {
    auto hold = blocker.hold();
    auto inTween = hold;
    auto inCall = hold;
    EXPECT_EQ(blocker.holds(), 1);
    inTween.release();
    EXPECT_FALSE(hold.held());
    EXPECT_FALSE(panel->activeSelf());
    inCall.release();
    EXPECT_EQ(blocker.holds(), 0);
}

TEST_F(InputBlockerTest, ASequenceKilledBeforeItsEndGivesTheInputBack) {
    Node* card = root->createChild("card");
    {
        // Once this scope closes, the copy inside the tween's callback is the only one left.
        auto hold = blocker.hold();
        tw::localMoveX(card, 100, 1.f)->onComplete([hold] { hold.release(); });
    }
    // Ten frames are about 0.17 s of a one-second move.
    frames(10);
    EXPECT_TRUE(panel->activeSelf()) << "the move is still running";
    // Killing the tween discards its callback and with it the last copy of the hold, which ends
    // the hold without release() being called.
    tw::kill(card);  // no completion runs
    frames(1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(blocker.holds(), 0);
}

TEST_F(InputBlockerTest, AttachShowsTheCountSoFarAndHoldsOutliveTheirBlocker) {
    Node* other = root->createChild("other");
    auto hold = blocker.hold();
    blocker.attach(other);
    EXPECT_TRUE(other->activeSelf());
    other->destroy();
    // Lets a frame pass so that the node's destruction has taken effect before the release.
    frames(1);
    hold.release();  // the node is gone: nothing to hide, nothing to crash on
    InputBlocker::Hold late;
    {
        InputBlocker shortLived;
        shortLived.attach(panel);
        // This hold outlives its blocker, which leaves it not held and makes its release do
        // nothing.
        late = shortLived.hold();
    }
    EXPECT_FALSE(late.held());
    late.release();
    EXPECT_TRUE(panel->activeSelf()) << "the blocker that showed it is gone; the node is left";
}
