/*
 * Checks tweens and sequences against exact frame numbers at 60 frames a second, so durations in
 * seconds become counts such as 0.5 s = 30 frames. Tests create a tween through tw::, advance the
 * engine with frames() or stepUntil(), then read the node's properties or what the callbacks
 * recorded. They also fix the order inside a frame: a tween made during a frame first moves in the
 * next one, and tweens run before scheduled calls that are due. The last tests cover the period
 * the engine reports when only endless loops are running.
 */
#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/Image.h"
#include "engine/Skeleton.h"
#include "engine/Tweens.h"

using namespace engine;

class TweenTest : public EngineTest {
  public:
    // The frame (counted from 1) in which cond first holds, or -1.
    int stepUntil(const std::function<bool()>& cond, int limit = 600) {
        // A frame runs before the condition is looked at, so one that already holds returns 1, not
        // 0. The default limit is 10 s of engine time.
        for (int f = 1; f <= limit; ++f) {
            frames(1);
            if (cond()) return f;
        }
        return -1;
    }
};

TEST_F(TweenTest, TweenEndsExactlyAfterItsDurationAndLandsOnTarget) {
    Node* n = root->createChild("a");
    bool done = false;
    tw::localMove(n, {100, 50, 0}, 0.5f)->onComplete([&] { done = true; });
    int f = stepUntil([&] { return done; });
    EXPECT_EQ(f, 30);  // 0.5 s at 60 frames a second
    EXPECT_FLOAT_EQ(n->position.x, 100);
    EXPECT_FLOAT_EQ(n->position.y, 50);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Node* n = root->createChild("a");
    tw::localMoveX(n, 100, 1.f);
    // Out-quad is 1 - (1 - t)^2, so t = 0.5 gives 1 - 0.25 = 0.75 of the 100 units. The linear
    // tween below shows 50 at the same moment.
    frames(30);  // half way: out-quad gives 0.75
    EXPECT_NEAR(n->position.x, 75, 0.01);
    Node* m = root->createChild("b");
    tw::localMoveX(m, 100, 1.f)->setEase(Ease::Linear);
    frames(30);
    EXPECT_NEAR(m->position.x, 50, 0.01);
}

TEST_F(TweenTest, DelayPostponesStartAndStartValueIsReadWhenItBegins) {
    Node* n = root->createChild("a");
    bool done = false;
    tw::localMoveX(n, 100, 0.5f)->setDelay(0.25f).setEase(Ease::Linear).onComplete([&] {
        done = true;
    });
    frames(6);  // 0.1 s: still waiting; a change now becomes the start value
    n->position.x = 40;
    // Nine frames finish the 15 of the delay, and 15 more are half of the 30-frame run. From the
    // start value 40, half way to 100 is 70; a start read at creation would not give that.
    frames(9 + 15);  // 0.25 s delay + half the run
    EXPECT_NEAR(n->position.x, 70, 0.01);
    EXPECT_EQ(stepUntil([&] { return done; }), 15);
}

TEST_F(TweenTest, SequenceAppendJoinInsertIntervalAndCallbacksRunOnTheirFrames) {
    Node* a = root->createChild("a");
    Node* b = root->createChild("b");
    std::vector<std::pair<std::string, int>> log;
    // Captured by reference and used as the loop counter below, so a callback logs the number of
    // the frame it runs in.
    int frame = 0;
    auto s = tw::sequence();
    s->append(tw::localMoveX(a, 10, 0.5f));                            // 0.0 - 0.5
    s->join(tw::localMoveY(a, 10, 0.25f));                             // 0.0 - 0.25, with the first
    s->appendCallback([&] { log.push_back({"after-move", frame}); });  // at 0.5
    s->appendInterval(0.25f);                                          // 0.5 - 0.75
    s->append(tw::localMoveX(b, 10, 0.5f));                            // 0.75 - 1.25
    s->insertCallback(1.0f, [&] { log.push_back({"insert", frame}); });
    // insert and insertCallback take absolute times in the sequence and leave the append position
    // alone, so the total stays 1.25 s, which is frame 75.
    s->insert(0.1f, tw::scale(b, 2.f, 0.1f));  // 0.1 - 0.2
    s->onComplete([&] { log.push_back({"done", frame}); });
    for (frame = 1; frame <= 90; ++frame) {
        frames(1);
        if (frame == 15) {  // 0.25 s: the join has ended, the append is half way
            EXPECT_FLOAT_EQ(a->position.y, 10);
            EXPECT_LT(a->position.x, 10);
        }
        if (frame == 12) {
            EXPECT_FLOAT_EQ(b->scale.x, 2.f);  // insert done at 0.2 s
        }
        // The interval ends at 0.75 s, which is frame 45, so frame 44 is the last one to check
        // before b starts.
        if (frame == 44) {
            EXPECT_FLOAT_EQ(b->position.x, 0);  // interval: b not moving yet
        }
    }
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], (std::pair<std::string, int>{"after-move", 30}));
    EXPECT_EQ(log[1], (std::pair<std::string, int>{"insert", 60}));
    EXPECT_EQ(log[2], (std::pair<std::string, int>{"done", 75}));
    EXPECT_FLOAT_EQ(b->position.x, 10);
}

TEST_F(TweenTest, ZeroLengthStepsFinishInTheSameFrame) {
    std::vector<int> order;
    auto s = tw::sequence();
    s->appendCallback([&] { order.push_back(1); });
    s->appendInterval(0);
    s->appendCallback([&] { order.push_back(2); });
    bool done = false;
    s->onComplete([&] { done = true; });
    // The sequence has no length at all, yet a single frame must run both callbacks in order and
    // then complete it.
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, LoopsRestartAndCountEveryPass) {
    Node* n = root->createChild("a");
    int passes = 0;
    auto s = tw::sequence(n);
    auto move = tw::localMoveX(n, 100, 0.25f);
    // This callback belongs to the inner move and fires on every pass, while the one on the
    // sequence fires once, after the third pass.
    move->setEase(Ease::Linear).onComplete([&] { ++passes; });
    s->append(move);
    bool done = false;
    s->setLoops(3).onComplete([&] { done = true; });
    frames(20);  // 1 1/3 passes
    EXPECT_EQ(passes, 1);
    // A pass is 15 frames, so frame 20 is 5 frames into the second one: 100 * 5 / 15 = 33.3.
    EXPECT_NEAR(n->position.x, 100.f * 5 / 15, 0.01);  // back from 0 on the second pass
    int more = 0;
    while (!done && more < 100) {
        frames(1);
        ++more;
    }
    // Three passes of 15 frames with none lost at the restarts. The node then stays at the end
    // value instead of jumping back to 0.
    EXPECT_EQ(20 + more, 45);
    EXPECT_EQ(passes, 3);
    EXPECT_FLOAT_EQ(n->position.x, 100);
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilledById) {
    Node* n = root->createChild("chest");
    int passes = 0;
    auto s = tw::sequence(n);
    s->appendInterval(0.5f).appendCallback([&] { ++passes; });
    s->setLoops(-1).setId("ChestRepeatTween");
    // A pass lasts 30 frames, so 150 frames hold five. The loop count of -1 means it never
    // completes by itself.
    frames(150);  // 2.5 s
    EXPECT_EQ(passes, 5);
    // The result is the number of tweens killed. Looking at activeCount afterwards shows that the
    // manager has let go of it too.
    EXPECT_EQ(tw::killById("ChestRepeatTween"), 1);
    frames(120);
    EXPECT_EQ(passes, 5);
    EXPECT_EQ(TweenManager::instance().activeCount(), 0u);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetAndCompleteJumpsToEnd) {
    Node* a = root->createChild("a");
    Node* b = root->createChild("b");
    bool aDone = false;
    tw::localMoveX(a, 100, 1.f)->onComplete([&] { aDone = true; });
    tw::localMoveX(b, 100, 1.f);
    frames(10);
    // With complete set, the kill moves the node to its target and fires onComplete at once,
    // without a frame. The plain kill of b below leaves it where it stands.
    EXPECT_EQ(tw::kill(a, /*complete=*/true), 1);
    EXPECT_TRUE(aDone);
    EXPECT_FLOAT_EQ(a->position.x, 100);
    float bx = b->position.x;
    frames(10);
    EXPECT_GT(b->position.x, bx);
    EXPECT_EQ(tw::kill(b), 1);
    bx = b->position.x;
    frames(10);
    EXPECT_FLOAT_EQ(b->position.x, bx);
}

TEST_F(TweenTest, TweenDiesWithItsTarget) {
    Node* n = root->createChild("a");
    bool done = false;
    tw::localMoveX(n, 100, 0.5f)->onComplete([&] { done = true; });
    frames(5);
    n->destroy();
    frames(60);
    // The death of the target ends the tween without completing it, so onComplete cannot run on a
    // node that is gone.
    EXPECT_FALSE(done);
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(TweenManager::instance().activeCount(), 0u);
}

TEST_F(TweenTest, ShakeAndPunchReturnExactlyToTheStart) {
    Node* n = root->createChild("a");
    n->position = {5, 6, 0};
    n->scale = {1, 1, 1};
    n->rotation = {0, 0, 10};
    tw::shakePosition(n, 0.3f, 15, 15, 80);
    tw::punchScale(n, {0.3f, 0.3f, 0}, 0.4f, 6, 1);
    tw::punchRotation(n, {0, 0, 35}, 0.7f, 6, 1);
    // Nine frames are 0.15 s, half way through the 0.3 s shake, when the node should be off its
    // place.
    frames(9);
    EXPECT_NE(n->position, (Vec3{5, 6, 0}));
    frames(60);
    // Compared for equality, not nearness: the position must come back as the saved start value,
    // or repeated shakes would let the node drift. By now 1.15 s have passed, beyond the longest
    // effect of 0.7 s.
    EXPECT_EQ(n->position, (Vec3{5, 6, 0}));
    EXPECT_FLOAT_EQ(n->scale.x, 1);
    EXPECT_FLOAT_EQ(n->rotation.z, 10);
}

TEST_F(TweenTest, LocalJumpRisesAndLands) {
    Node* n = root->createChild("a");
    tw::localJump(n, {100, 0, 0}, 200, 1, 0.5f)->setEase(Ease::Linear);
    frames(15);
    // Half way through a single jump is its peak: the full height of 200 in y, and half the
    // distance in x.
    EXPECT_NEAR(n->position.y, 200, 0.5);
    EXPECT_NEAR(n->position.x, 50, 0.5);
    frames(15);
    EXPECT_EQ(n->position, (Vec3{100, 0, 0}));
}

TEST_F(TweenTest, FadeColourAndValue) {
    Node* n = root->createChild("a");
    float v = 0;
    tw::fade(n, 0.f, 0.5f);
    tw::color(n, Color{1, 0, 0, 1}, 0.5f);  // runs after the fade reads its start
    tw::value(0, 10, 0.5f, [&](float x) { v = x; })->setEase(Ease::Linear);
    frames(30);
    EXPECT_FLOAT_EQ(v, 10);
    EXPECT_FLOAT_EQ(n->color.g, 0);
}

TEST_F(TweenTest, FloatDurationsEndOnTheirFrame) {
    // 0.1 f is a little above 0.1: the tween must still end on frame 6.
    for (float d : {0.1f, 0.3f, 0.6f, 1.1f}) {
        Node* n = root->createChild("a");
        bool done = false;
        auto s = tw::sequence(n);
        s->appendInterval(d).appendCallback([&] { done = true; });
        // Rounding gives 6, 18, 36 and 66 frames. A callback that waited for the float's tiny
        // excess would come one frame late.
        EXPECT_EQ(stepUntil([&] { return done; }), static_cast<int>(std::lround(d * 60))) << d;
    }
}

// ---- the frame's promises

namespace {

// Makes a 0.5 s move when asked, from its update.
struct MakesTweenInUpdate : Behaviour {
    COMPONENT_TYPE(MakesTweenInUpdate);
    std::function<void()> make;
    void update(float) override {
        // The exchange empties make before calling it, so the work runs once and a callback that
        // sets make again is not overwritten.
        if (make) std::exchange(make, nullptr)();
    }
};

}  // namespace

// Wherever in a frame a tween is made, it first moves in the next frame, so
// it ends exactly its duration after the frame that made it.
TEST_F(TweenTest, ATweenMadeDuringAFrameStartsMovingInTheNextFrame) {
    using Maker = std::function<void(std::function<void()>)>;
    Node* host = root->createChild("host");
    auto* b = host->add<MakesTweenInUpdate>();
    // Each entry takes a function and arranges for it to run at one particular point of a frame,
    // so the same checks can be made for each place.
    const std::vector<std::pair<const char*, Maker>> places = {
        {"a behaviour's update", [&](std::function<void()> f) { b->make = f; }},
        {"a tween's completion", [&](std::function<void()> f) { tw::delayedCall(0, f); }},
        {"a due delayed call",
         [&](std::function<void()> f) {
             Engine::instance().scheduler().add(host->lifeWatch(), host, "make",
                                                Engine::instance().time() + Engine::kStep, 0, f);
         }},
    };
    for (const auto& [where, make] : places) {
        SCOPED_TRACE(where);
        Node* n = root->createChild("n");
        // Zero stands for "not made yet"; frames are run until the maker has stored its frame
        // number here.
        uint64_t madeIn = 0;
        bool done = false;
        make([&] {
            madeIn = Engine::instance().frame();
            tw::localMoveX(n, 100, 0.5f)->setEase(Ease::Linear).onComplete([&] { done = true; });
        });
        while (madeIn == 0) frames(1);
        // Checked at the end of the very frame that made the tween, so a first move in that frame
        // would show up.
        EXPECT_FLOAT_EQ(n->position.x, 0) << "moved in the frame that made it";
        frames(1);
        EXPECT_NEAR(n->position.x, 100.f / 30, 1e-3) << "one frame's worth, not two";
        const int f = stepUntil([&] { return done; });
        // One of the tween's 30 frames has already run for the check above, which leaves 29.
        EXPECT_EQ(f, 29) << "30 frames after the one that made it";
        n->destroy();
        frames(1);
    }
}

TEST_F(TweenTest, WithinAFrameTweensRunBeforeDueCalls) {
    Node* n = root->createChild("n");
    std::vector<std::string> order;
    uint64_t tweenFrame = 0, callFrame = 0;
    tw::localMoveX(n, 10, 0.25f)->onComplete([&] {
        order.push_back("tween");
        tweenFrame = Engine::instance().frame();
    });
    // Due a little before the tween ends, within the frame that ends it: the
    // frame runs the tween first all the same.
    Engine::instance().scheduler().add(n->lifeWatch(), n, "call", 0.25 - 0.005, 0, [&] {
        order.push_back("call");
        callFrame = Engine::instance().frame();
    });
    // The tween ends at 0.25 s, in frame 15, and the call is due at 0.245 s, between frames 14 and
    // 15. The due time is on the engine's clock, so this counts on the test starting at time 0.
    frames(20);
    EXPECT_EQ(order, (std::vector<std::string>{"tween", "call"}));
    EXPECT_EQ(tweenFrame, callFrame);
}

#ifndef NDEBUG
using TweenDeathTest = TweenTest;

TEST_F(TweenDeathTest, AStepPlacedIntoASequenceThatHasStartedSaysHowToFixIt) {
    Node* n = root->createChild("n");
    auto seq = tw::sequence(n);
    seq->append(tw::localMoveX(n, 10, 0.5f));
    // The sequence has to be running before the append, since steps may still be added until it
    // starts.
    frames(2);
    // The statement runs in a child process, so the sequence in the test itself is not changed by
    // it.
    EXPECT_DEATH(seq->append(tw::localMoveX(n, 20, 0.5f)),
                 "a step placed into a sequence that has started");
}

TEST_F(TweenDeathTest, ANodeMadeItsOwnAncestorSaysHowToFixIt) {
    Node* a = root->createChild("a");
    Node* b = a->createChild("b");
    EXPECT_DEATH(a->setParent(b), "a node made its own ancestor");
    // The loop must also be caught when a has been detached first, because b is still inside the
    // subtree being added. The death above happened in another process, so the tree is intact
    // here.
    EXPECT_DEATH(b->addChild(a->detach()), "a node made its own ancestor");
}
#endif

// Every property tween: from the value when it starts, out-quad, onto its target.
TEST_F(TweenTest, EachPropertyTweenStartsFromItsValueAndLandsOnItsTarget) {
    // read returns a single component, and it is a different one from case to case, so tweens of
    // whole vectors are checked beyond x as well.
    struct Case {
        const char* name;
        std::function<void(Node*)> run;  // a 1 s tween from 10 to 50
        std::function<float(Node*)> read;
    };
    const std::vector<Case> cases = {
        {"localMoveX", [](Node* n) { tw::localMoveX(n, 50, 1); },
         [](Node* n) { return n->position.x; }},
        {"localMoveY", [](Node* n) { tw::localMoveY(n, 50, 1); },
         [](Node* n) { return n->position.y; }},
        {"localMove",
         [](Node* n) {
             tw::localMove(n, {50, 50, 50}, 1);
         },
         [](Node* n) { return n->position.z; }},
        {"move",
         [](Node* n) {
             tw::move(n, {50, 50, 0}, 1);
         },
         [](Node* n) { return n->worldPosition().y; }},
        {"scaleX", [](Node* n) { tw::scaleX(n, 50, 1); }, [](Node* n) { return n->scale.x; }},
        {"scale", [](Node* n) { tw::scale(n, 50.f, 1); }, [](Node* n) { return n->scale.y; }},
        {"rotate",
         [](Node* n) {
             tw::rotate(n, {0, 0, 50}, 1);
         },
         [](Node* n) { return n->rotation.z; }},
        {"fade", [](Node* n) { tw::fade(n, 50, 1); }, [](Node* n) { return n->color.a; }},
        {"color",
         [](Node* n) {
             tw::color(n, {50, 50, 50, 50}, 1);
         },
         [](Node* n) { return n->color.g; }},
        {"fillAmount", [](Node* n) { tw::fillAmount(n->get<Image>(), 50, 1); },
         [](Node* n) { return n->get<Image>()->fillAmount; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = root->createChild(c.name);
        n->add<Image>()->fillAmount = 0;
        c.run(n);
        // Set after the tween is made: the start is read when it begins.
        n->position = {10, 10, 10};
        n->scale = {10, 10, 10};
        n->rotation = {0, 0, 10};
        n->color = {10, 10, 10, 10};
        n->get<Image>()->fillAmount = 10;
        frames(30);
        // Three quarters of the way from 10 to 50 is 40. Alpha and fill amount go through the same
        // numbers, so these tweens must not clamp to 1.
        EXPECT_NEAR(c.read(n), 10 + 0.75f * 40, 1e-3);
        frames(30);
        EXPECT_NEAR(c.read(n), 50, 1e-4);
        n->destroy();
        frames(1);
    }
}

// The window loop runs idle loops at a lower rate: only while nothing else moves.
TEST_F(TweenTest, IdleLoopPeriodOnlyWhileNothingElseRuns) {
    Engine& e = Engine::instance();
    Node* n = root->createChild("arrow");
    // Infinity means that nothing is running, and 0 means that something needs the full frame
    // rate. A value between them is a loop period in seconds.
    EXPECT_EQ(e.idleLoopPeriod(), std::numeric_limits<double>::infinity());
    tw::localMoveY(n, 20, 0.5f)->setLoops(-1, LoopType::Yoyo);
    tw::scale(n, 1.1f, 1.6f)->setLoops(-1, LoopType::Yoyo);
    frames(1);
    // Of the two endless loops, 0.5 s and 1.6 s, the shorter one decides.
    EXPECT_DOUBLE_EQ(e.idleLoopPeriod(), 0.5);
    // A loop with a finite count is not idle, so it brings the period to 0 until its 1.5 s, or 90
    // frames, are over.
    tw::localMoveX(n, 100, 0.5f)->setLoops(3);
    frames(1);
    EXPECT_EQ(TweenManager::instance().endlessLoopPeriod(), 0.0);
    EXPECT_EQ(e.idleLoopPeriod(), 0.0);
    frames(90);  // the three loops end
    EXPECT_DOUBLE_EQ(e.idleLoopPeriod(), 0.5);
    // A held pointer also ends the idle state, at once and without a frame in between, although
    // only the endless loops are moving.
    e.input().pointerDown({10, 10});
    EXPECT_EQ(e.idleLoopPeriod(), 0.0);
}

// A skeleton's looping clip is an idle loop; a clip played once is not.
TEST_F(TweenTest, SkeletonLoopCountsAsIdleLoopOnlyWhileLooping) {
    Engine& e = Engine::instance();
    auto* sk = root->createChild("chest")->add<Skeleton>();
    // The first value is the clip's length in seconds, which comes back below as the idle period.
    sk->addClip("idle", {1.6f, {}, 0.03f, 0});
    sk->addClip("open", {0.5f, {}, 0.08f, 0});
    sk->play("idle", true);
    frames(1);
    EXPECT_DOUBLE_EQ(e.idleLoopPeriod(), 1.6f);
    sk->play("open", false);
    EXPECT_EQ(e.idleLoopPeriod(), 0.0);
    // Forty frames are 0.67 s, past the 0.5 s clip. The earlier loop does not resume, so the
    // engine has nothing left to run.
    frames(40);  // the clip ends and holds its last frame
    EXPECT_EQ(e.idleLoopPeriod(), std::numeric_limits<double>::infinity());
}
