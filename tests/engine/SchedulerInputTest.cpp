/*
 * Checks the engine's frame clock, delayed calls, behaviour lifecycle, pointer input and text
 * driver by running a small scene and looking at what its callbacks recorded. Scheduler tests
 * advance time with frames() or Engine::step and compare counters with 60 steps a second. Input
 * tests build overlapping nodes under root, whose child order is also the drawing order, then feed
 * pointer events or JSON command lines and see which node reacted. Engine and Driver are reached
 * through instance(), so their state is shared, and the reset test has to clear the driver itself.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/ScrollView.h"
#include "engine/Templates.h"

using namespace engine;

namespace {
// Records lifecycle calls by name in a log owned by the test. The log pointer may stay null, in
// which case the Probe only serves as an owner for delayed calls.
struct Probe : Behaviour {
    COMPONENT_TYPE(Probe);
    std::vector<std::string>* log = nullptr;
    void awake() override {
        if (log) log->push_back("awake");
    }
    void start() override {
        if (log) log->push_back("start");
    }
    void update(float) override {
        // The increment comes first in the condition, so updates counts calls even without a log,
        // while the log gets just the first one.
        if (updates++ == 0 && log) log->push_back("update");
    }
    void onDestroy() override {
        if (log) log->push_back("destroy");
    }
    int updates = 0;
};

// Adds a child that counts its taps. The click handler keeps the raw taps pointer, so the counter
// must live as long as the button can be tapped.
Node* button(Node* parent, const std::string& name, Vec3 pos, Vec2 size, int* taps) {
    Node* n = parent->createChild(name);
    n->position = pos;
    n->size = size;
    n->add<Button>()->setOnClick([taps] { ++*taps; });
    return n;
}

// Sends a press and a release at the same point, then handles them at once, so a test can check
// its counters without running a frame.
void tapAt(Vec2 p) {
    auto& in = Engine::instance().input();
    in.pointerDown(p);
    in.pointerUp(p);
    in.processNow();
}
}  // namespace

using SchedulerTest = EngineTest;

TEST_F(SchedulerTest, InvokeRunsOnItsFrameAndRepeatingKeepsTime) {
    // Static because p is still alive when the test body returns and its onDestroy writes through
    // the log pointer. A static keeps its contents if the test is repeated, hence the clear.
    static std::vector<std::string> log;
    log.clear();
    auto* p = root->createChild("p")->add<Probe>();
    p->log = &log;
    int once = -1, reps = 0, frame = 0;
    p->invoke("once", 0.5f, [&] { once = frame; });
    p->invokeRepeating("tick", 1.f, 1.f, [&] { ++reps; });
    // The loop variable is the one the "once" callback captured by reference, so it stores the
    // number of the running frame: 0.5 s is frame 30. The loop covers 5.5 s, which holds the fifth
    // tick at frame 300 but not a sixth at 360.
    for (frame = 1; frame <= 330; ++frame) frames(1);
    EXPECT_EQ(once, 30);
    EXPECT_EQ(reps, 5);  // at 1, 2, 3, 4 and 5 s
    p->cancelInvoke("tick");
    EXPECT_FALSE(p->isInvoking("tick"));
    // Runs on to 7.5 s, past the ticks that would have come at 6 s and 7 s had the cancel not
    // worked.
    frames(120);
    EXPECT_EQ(reps, 5);
}

// Work kept off the first frame runs after the first frame that was drawn,
// and only once; afterwards such work runs at once.
TEST_F(SchedulerTest, AfterFirstFrameWaitsForTheFirstDrawnFrameToBeShown) {
    auto& e = Engine::instance();
    std::vector<std::string> log;
    e.afterFirstFrame([&] { log.push_back("a"); });
    e.afterFirstFrame([&] { log.push_back("b"); });
    e.step(Engine::kStep, false);  // a catch-up step nobody sees
    e.step(Engine::kStep);         // drawn, then shown by the window
    // Nothing has run even though a frame was drawn: the queued work waits for the step after it,
    // and the undrawn step before it does not count.
    EXPECT_TRUE(log.empty());
    e.step(Engine::kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    e.step(Engine::kStep);
    EXPECT_EQ(log.size(), 2u);
    // With the first frame behind it, the call runs its argument before returning, so "c" is there
    // without another step.
    e.afterFirstFrame([&] { log.push_back("c"); });
    EXPECT_EQ(log.back(), "c");
}

TEST_F(SchedulerTest, DelayedCallsDieWithTheirOwner) {
    static std::vector<std::string> log;
    log.clear();
    Node* n = root->createChild("p");
    auto* p = n->add<Probe>();
    p->log = &log;
    int fired = 0;
    p->invoke("later", 0.5f, [&] { ++fired; });
    p->invokeRepeating("tick", 0.1f, 0.1f, [&] { ++fired; });
    // Three frames are 0.05 s, short of the first tick at 0.1 s, so any later increase of fired
    // could only come after destroy().
    frames(3);
    n->destroy();
    EXPECT_EQ(root->childCount(), 1u);  // still there until the end of the frame
    frames(1);
    EXPECT_EQ(root->childCount(), 0u);
    // Two more seconds pass both due times, 0.1 s and 0.5 s.
    frames(120);
    EXPECT_EQ(fired, 0);
    // The entries must be gone from the scheduler, not just skipped when due, or dead owners would
    // pile up there.
    EXPECT_EQ(Engine::instance().scheduler().size(), 0u);
    EXPECT_EQ(log.back(), "destroy");
}

TEST_F(SchedulerTest, TemplateBehavioursWakeAfterTheTreeIsBuiltThenStartAndUpdate) {
    static std::vector<std::string> log;
    log.clear();
    // A local class cannot use the function's automatic variables, which is why log has to be
    // static here.
    struct Finder : Behaviour {
        COMPONENT_TYPE(Finder);
        void awake() override {
            log.push_back(node()->find("child") ? "awake-sees-child" : "awake-blind");
        }
        void start() override { log.push_back("start"); }
        void update(float) override {
            if (!updated) log.push_back("update");
            updated = true;
        }
        bool updated = false;
    };
    // The description names the component by the string "Finder", so the type must be registered
    // before instantiate looks it up.
    Registry::add<Finder>();
    nlohmann::json desc = {
        {"name", "t"}, {"components", {{{"type", "Finder"}}}}, {"children", {{{"name", "child"}}}}};
    Node* t = Templates::instantiate(desc, root);
    ASSERT_NE(t, nullptr);
    // No frame has run yet: awake is called inside instantiate, after the children exist, while
    // start and update wait for the next frame.
    EXPECT_EQ(log, (std::vector<std::string>{"awake-sees-child"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"awake-sees-child", "start", "update"}));
    // An inactive subtree gets no updates.
    t->setActive(false);
    auto* f = t->get<Finder>();
    // Cleared by hand because the earlier frame set it; a single update during the next three
    // frames would set it again.
    f->updated = false;
    frames(3);
    EXPECT_FALSE(f->updated);
}

using InputTest = EngineTest;

TEST_F(InputTest, TapGoesToTheTopmostActiveInteractableButton) {
    int lower = 0, upper = 0;
    // Rectangles are centred on their position: lower covers x from -100 to 100 and upper from -50
    // to 150. So x = 60 lies in both and x = -90 only in lower.
    button(root, "lower", {0, 0, 0}, {200, 200}, &lower);
    Node* up = button(root, "upper", {50, 0, 0}, {200, 200}, &upper);
    tapAt({60, 0});  // inside both: the later sibling is on top
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 0);
    tapAt({-90, 0});  // only the lower one
    EXPECT_EQ(lower, 1);
    up->setActive(false);
    tapAt({60, 0});
    EXPECT_EQ(lower, 2);
    up->setActive(true);
    up->get<Button>()->interactable = false;  // a disabled button still covers
    tapAt({60, 0});
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 1);
}

TEST_F(InputTest, BlockerCatchesTapsAndDrawingOrderDecides) {
    int taps = 0;
    Node* b = button(root, "btn", {0, 0, 0}, {100, 100}, &taps);
    Node* panel = root->createChild("panel");
    // Centred on the root, the panel covers the whole button. It was created later, so it is also
    // drawn above it.
    panel->size = {720, 1280};
    auto* img = panel->add<Image>();
    img->raycastTarget = true;
    tapAt({0, 0});
    EXPECT_EQ(taps, 0);
    b->setAsLastSibling();  // raised above the blocker (a tutorial's lit item)
    tapAt({0, 0});
    EXPECT_EQ(taps, 1);
    // The button goes back below the panel, so this tap can only reach it because an inactive node
    // takes no part in hit testing.
    b->setAsFirstSibling();
    panel->setActive(false);
    tapAt({0, 0});
    EXPECT_EQ(taps, 2);
}

TEST_F(InputTest, TapOnARotatedScaledChildUsesItsWorldRectangle) {
    int taps = 0;
    Node* holder = root->createChild("holder");
    holder->position = {100, 100, 0};
    holder->scale = {2, 2, 1};
    // The centre is 100 + 2 * 10 = 120 in x and 100 in y. The size doubles to 40 by 200, and the
    // quarter turn swaps the sides.
    Node* b = button(holder, "b", {10, 0, 0}, {20, 100}, &taps);
    b->rotation = {0, 0, 90};  // now 200 wide and 40 high around (120, 100)
    // The rotated rectangle spans x 20 to 220 and y 80 to 120, so this point hits and (120, 150)
    // misses. Without the rotation, x would span 100 to 140 and y 0 to 200, and both answers would
    // be reversed.
    tapAt({200, 100});
    EXPECT_EQ(taps, 1);
    tapAt({120, 150});
    EXPECT_EQ(taps, 1);
}

TEST_F(InputTest, DragMovesTheScrollViewAndIsNotATap) {
    Node* view = root->createChild("view");
    view->size = {400, 400};
    auto* sv = view->add<ScrollView>();
    Node* content = view->createChild("content");
    // The content is 800 taller than the view, and that difference is the scroll range: an offset
    // of 300 gives a normalized position of 300 / 800 = 0.375.
    content->size = {400, 1200};
    int taps = 0;
    button(content, "item", {0, 0, 0}, {200, 100}, &taps);
    auto& in = Engine::instance().input();
    // The press lands on the item's button, so the test also shows that a drag takes the press
    // away from the button under it.
    in.pointerDown({0, 0});
    // Ten moves of 30 add up to 300, and the content must follow by the full 300, with nothing
    // lost to recognising the drag.
    for (int i = 1; i <= 10; ++i) in.pointerMove({0, 30.f * i});
    in.pointerUp({0, 300});
    in.processNow();
    EXPECT_EQ(taps, 0);
    EXPECT_FLOAT_EQ(content->position.y, 300);
    EXPECT_NEAR(sv->normalizedPosition(), 300.f / 800.f, 1e-4);
    sv->dragBy({0, 5000});  // clamped to the content's end
    EXPECT_FLOAT_EQ(content->position.y, 800);
}

TEST_F(InputTest, DriverTapRefusesHiddenDisabledAndBlockedNodes) {
    int taps = 0;
    Node* b = button(root, "btn", {0, 0, 0}, {100, 100}, &taps);
    // The driver takes one JSON command per line and answers with JSON: "ok" tells the outcome,
    // and a refusal such as the blocked one below explains itself in "error".
    auto answer = [](const std::string& line) { return Driver::instance().handleLine(line); };
    EXPECT_TRUE(answer(R"({"cmd":"tap","path":"btn"})")["ok"].get<bool>());
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(answer(R"({"cmd":"tap","path":"nothing/here"})")["ok"].get<bool>());
    Node* panel = root->createChild("panel");
    panel->size = {720, 1280};
    panel->add<Image>()->raycastTarget = true;
    auto blocked = answer(R"({"cmd":"tap","path":"btn"})");
    EXPECT_FALSE(blocked["ok"].get<bool>());
    EXPECT_NE(blocked["error"].get<std::string>().find("blocked by panel"), std::string::npos);
    // The blocker is hidden first, so that the disabled button is the only reason left for the
    // next refusal.
    panel->setActive(false);
    b->get<Button>()->interactable = false;
    EXPECT_FALSE(answer(R"({"cmd":"tap","path":"btn"})")["ok"].get<bool>());
    b->setActive(false);
    EXPECT_FALSE(answer(R"({"cmd":"tap","path":"btn"})")["ok"].get<bool>());
    EXPECT_EQ(taps, 1);
}

// A drag is answered as a tap is: refused, and nothing moves, when a popup or
// blocker over the node would take the press.
TEST_F(InputTest, DriverDragRefusesWhatABlockerOrNothingWouldTake) {
    Node* view = root->createChild("view");
    view->size = {400, 400};
    view->add<ScrollView>();
    Node* content = view->createChild("content");
    content->size = {400, 1200};
    int taps = 0;
    button(content, "item", {0, 0, 0}, {200, 100}, &taps);
    Node* plain = root->createChild("plain");
    // Placed outside the view, which reaches only to y = 200, so no scroll view lies under this
    // node to take the drag.
    plain->position = {0, 500, 0};
    plain->size = {100, 100};
    auto answer = [](const std::string& line) { return Driver::instance().handleLine(line); };

    // The path names a button inside the list, but the scroll view above it in the tree takes the
    // drag, as the target in the answer shows. The button must not count it as a tap.
    auto moved = answer(R"({"cmd":"drag","path":"view/content/item","dx":0,"dy":200})");
    ASSERT_TRUE(moved["ok"].get<bool>()) << moved.dump();
    EXPECT_EQ(moved["target"], "view") << "the list the row is part of";
    EXPECT_FLOAT_EQ(content->position.y, 200);
    EXPECT_EQ(taps, 0);

    Node* panel = root->createChild("popup");
    panel->size = {720, 1280};
    panel->add<Image>()->raycastTarget = true;
    for (const char* path : {"view", "view/content/item"}) {
        auto blocked =
            answer(std::string(R"({"cmd":"drag","path":")") + path + R"(","dx":0,"dy":200})");
        EXPECT_FALSE(blocked["ok"].get<bool>()) << path;
        EXPECT_NE(blocked["error"].get<std::string>().find("is blocked by popup"),
                  std::string::npos)
            << blocked.dump();
    }
    EXPECT_FLOAT_EQ(content->position.y, 200) << "the popup took it: nothing moved";
    // The same words as a tap under the popup.
    auto tapped = answer(R"({"cmd":"tap","path":"view/content/item"})");
    EXPECT_NE(tapped["error"].get<std::string>().find("is blocked by popup"), std::string::npos);

    panel->setActive(false);
    auto nothing = answer(R"({"cmd":"drag","path":"plain","dx":50,"dy":0})");
    EXPECT_FALSE(nothing["ok"].get<bool>());
    EXPECT_NE(nothing["error"].get<std::string>().find("nothing that drags"), std::string::npos)
        << nothing.dump();
    // A drag works again once the popup is hidden, moving the content from 200 back to 100.
    EXPECT_TRUE(answer(R"({"cmd":"drag","path":"view","dx":0,"dy":-100})")["ok"].get<bool>());
    EXPECT_FLOAT_EQ(content->position.y, 100);
}

TEST(DriverReset, BuiltInCommandsWorkAfterAReset) {
    // Uses plain TEST without the engine fixture, so the driver starts from its own reset state.
    Driver::reset();
    auto st = Driver::instance().handleLine(R"({"cmd":"state"})");
    EXPECT_EQ(st["ok"], true);
    Driver::instance().addCommand("extra", [](const nlohmann::json&) { return nlohmann::json{}; });
    // A reset drops commands added by a test but keeps the built-in ones; it also clears the quit
    // flag, as the end of this test checks.
    Driver::reset();
    EXPECT_EQ(Driver::instance().handleLine(R"({"cmd":"extra"})")["ok"], false);
    EXPECT_EQ(Driver::instance().handleLine(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_TRUE(Driver::instance().quitting());
    Driver::reset();
    EXPECT_FALSE(Driver::instance().quitting());
}

TEST_F(InputTest, AButtonScaledToNothingCatchesNoTap) {
    int under = 0, popping = 0;
    button(root, "under", {0, 0, 0}, {720, 1280}, &under);
    Node* b = button(root, "popping", {0, 0, 0}, {100, 100}, &popping);
    b->scale = {0, 0, 1};  // about to pop in
    tapAt({300, 500});
    // Aimed at the centre of the zero-sized button, the one point it still occupies. The tap must
    // pass through to the button below, which makes two taps there.
    tapAt({0, 0});
    EXPECT_EQ(popping, 0);
    EXPECT_EQ(under, 2);
    b->scale = {1, 1, 1};
    tapAt({0, 0});
    EXPECT_EQ(popping, 1);
}

TEST_F(InputTest, TypingChangesTheFieldAndATapElsewhereEndsTheEdit) {
    Node* n = root->createChild("name");
    n->size = {300, 60};
    auto* f = n->add<InputField>();
    f->characterLimit = 4;
    int changes = 0, ends = 0;
    std::string ended;
    f->onValueChanged = [&](const std::string&) { ++changes; };
    f->onEndEdit = [&](const std::string& t) {
        ++ends;
        ended = t;
    };
    tapAt({0, 0});
    EXPECT_TRUE(f->focused);
    f->edit("a");
    f->edit("ab");
    // Five characters but six bytes in UTF-8. The limit drops the accented letter whole, and the
    // text still went from "ab" to "abcd", so this counts as the third change.
    f->edit("abcdé");  // cut at four characters
    EXPECT_EQ(f->text(), "abcd");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(ends, 0);
    tapAt({0, 400});  // elsewhere
    EXPECT_FALSE(f->focused);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(ended, "abcd");
    // The field has already lost its focus, yet type still replaces the text and reports an end of
    // edit, without a tap elsewhere.
    f->type("xyz");  // a whole entry at once (the driver's "type")
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(f->text(), "xyz");
}

// The window loop at rest lets the time it sleeps pass up to one step before
// the next call, then steps. Rounding must never leave it idle with a sliver
// of rest too small to skip (time would stop there and the loop spin), and
// the first step after resting is the one that runs the call (no frame drawn
// for nothing). Sleeps the whole way, a little short of it, and in pieces.
TEST_F(SchedulerTest, RestingUpToACallEndsInTheStepThatRunsIt) {
    auto& e = Engine::instance();
    auto* p = root->createChild("p")->add<Probe>();
    // Values up to 0.001 are how far each rest stops short of the target; 0.004 is instead the
    // fixed length of each piece. The negative value asks for 0.01 s too much, and even then the
    // call must wait for the next step.
    const double shortBy[] = {0, 0.0002, 0.0009, 0.004, -0.01};
    int ran = 0;
    // The extra frame in each round and the delay varying from 0.37 to 0.43 s put the due time at
    // many different offsets, so rounding is tried in many ways.
    for (int start = 1; start <= 120; ++start) {
        for (double shortOf : shortBy) {
            frames(1);
            const int before = ran;
            p->invoke("call", 0.37f + 0.01f * static_cast<float>(start % 7), [&] { ++ran; });
            int rests = 0;
            while (e.isIdle() && rests < 1000) {
                // One step is held back from the rest because the step that runs the call advances
                // the clock by that much itself.
                const double untilCall = e.secondsToNextCall() - Engine::kStep;
                e.restFor(shortOf > 0.001 ? shortOf : untilCall - shortOf);
                ++rests;
            }
            // Pieces of 0.004 s need little more than a hundred rests for the longest delay, so
            // 1000 is reached only if time has stopped advancing.
            ASSERT_LT(rests, 1000) << "idle for good, start " << start << ", short by " << shortOf;
            frames(1);
            ASSERT_EQ(ran, before + 1) << "start " << start << ", short by " << shortOf;
        }
    }
}
