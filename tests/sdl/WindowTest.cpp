/*
 * Drives the real window through its own loop: a test builds a scene, queues SDL events or
 * scheduled calls, and then run() blocks until something requests a quit. What happened is read
 * afterwards from the engine's clock, its frame counter and the renderer's counts, or from a
 * screenshot. Events and calls have to be in place before run(), since the test gets no control
 * back while it loops. Tests on idling check that the loop rests when nothing changes yet still
 * wakes for calls, loads and new behaviours.
 */
#include <cstdlib>
#include <fstream>

#include "SdlFixture.h"
#include "engine/Behaviour.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Tweens.h"
#include "engine/sdl/Letterbox.h"

namespace {

// The real window; runs where there is a display (Xvfb in CI), skips elsewhere.
class WindowTest : public SdlTest {
  protected:
    // The base SetUp builds the engine and scene, and its backend is dropped before the window's
    // is made. After a skip the test body does not run but TearDown does, so window may still be
    // null there.
    void SetUp() override {
        SdlTest::SetUp();
        backend.reset();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            GTEST_SKIP() << "no display";
        window = std::make_unique<engine::SdlBackend>(engine::SdlOptions{.sound = false});
        if (!window->init()) GTEST_SKIP() << window->error();
        // Never hang: give up after three seconds of game time.
        guard = std::make_shared<char>();
        // The two numbers are the delay and the repeat interval, where 0 means once. Tests that
        // compare time() with 1.0 or 2.0 rely on this call coming later, at 3.0.
        engine::Engine::instance().scheduler().add(
            guard, guard.get(), "guard", 3.0, 0, [] { engine::Engine::instance().requestQuit(); });
    }
    // The window goes before the engine state that the base class takes down.
    void TearDown() override {
        window.reset();
        SdlTest::TearDown();
    }
    // Where SDL would report the mouse over a canvas point.
    SDL_Point windowPoint(engine::Vec2 canvas) const {
        // Mouse events use window units while Letterbox works in output pixels, and the two differ
        // on high-density displays. With a 720x1280 screen and window but 1440x2560 output, canvas
        // x = 200 is pixel 1120, scaled back to 560.
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window->window(), &ww, &wh);
        SDL_GetRendererOutputSize(window->renderer().sdl(), &ow, &oh);
        auto& e = engine::Engine::instance();
        engine::Vec2 p =
            engine::Letterbox(e.screenWidth(), e.screenHeight(), ow, oh).toOutput(canvas);
        return {int(p.x * float(ww) / float(ow)), int(p.y * float(wh) / float(oh))};
    }
    // Only queues the event; nothing reacts until run() polls it.
    void pushMouse(Uint32 type, SDL_Point p) {
        SDL_Event ev{};
        ev.type = type;
        // Any id but SDL_TOUCH_MOUSEID makes this a real mouse rather than one SDL derives from a
        // touch.
        ev.button.which = 0;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = p.x;
        ev.button.y = p.y;
        SDL_PushEvent(&ev);
    }
    std::unique_ptr<engine::SdlBackend> window;
    std::shared_ptr<char> guard;
};

TEST_F(WindowTest, OpensTitledAndShapedLikeTheScreen) {
    EXPECT_STREQ(SDL_GetWindowTitle(window->window()), "Tri Peaks");
    int w = 0, h = 0;
    SDL_GetWindowSize(window->window(), &w, &h);
    // The window may be smaller than 720x1280 to fit the display, so the shape is compared and not
    // the size.
    EXPECT_NEAR(float(w) / float(h), 720.f / 1280.f, 0.01f);
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_LE(h, usable.h);
}

TEST_F(WindowTest, AClickOnTheWindowTapsTheButtonUnderIt) {
    // The button spans x from 140 to 260 and y from -340 to -260.
    engine::Node* b = box(root, {200, -300}, {120, 80}, "", {0, 0, 1, 1});
    int clicks = 0;
    b->add<engine::Button>()->setOnClick([&] {
        ++clicks;
        engine::Engine::instance().requestQuit();
    });
    pushMouse(SDL_MOUSEBUTTONDOWN, windowPoint({200, -300}));
    pushMouse(SDL_MOUSEBUTTONUP, windowPoint({200, -300}));
    // Returns through the click handler; a missed click would leave the loop to the guard at 3
    // seconds.
    window->run();
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(engine::Engine::instance().time(), 2.0) << "quit by the click, not the guard";
}

TEST_F(WindowTest, AClickBesideTheButtonMissesIt) {
    engine::Node* b = box(root, {200, -300}, {120, 80}, "", {0, 0, 1, 1});
    int clicks = 0;
    b->add<engine::Button>()->setOnClick([&] { ++clicks; });
    // The button's top edge is at y = -260, so this point lies 60 units above it.
    pushMouse(SDL_MOUSEBUTTONDOWN, windowPoint({200, -200}));
    pushMouse(SDL_MOUSEBUTTONUP, windowPoint({200, -200}));
    // No click is expected to end this loop, so a call does, late enough for both queued events to
    // be handled first.
    engine::Engine::instance().scheduler().add(guard, guard.get(), "soon", 0.3, 0,
                                               [] { engine::Engine::instance().requestQuit(); });
    window->run();
    EXPECT_EQ(clicks, 0);
}

TEST_F(WindowTest, TypingGoesToTheFocusedField) {
    engine::Node* n = box(root, {0, 0}, {300, 60});
    auto* field = n->add<engine::InputField>();
    field->characterLimit = 5;
    field->focused = true;
    // The limit counts characters, not bytes: the accented letter takes two bytes of UTF-8 but is
    // the fifth character, so it fits and "x" is dropped. A backspace that removed one byte would
    // leave half a letter behind.
    for (const char* t : {"ab", "cd", "\xC3\xA9", "x"}) {
        SDL_Event ev{};
        ev.type = SDL_TEXTINPUT;
        SDL_strlcpy(ev.text.text, t, sizeof ev.text.text);
        SDL_PushEvent(&ev);
    }
    auto key = [](SDL_Keycode k) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = k;
        SDL_PushEvent(&ev);
    };
    key(SDLK_BACKSPACE);  // takes the accented letter whole
    // Return gives up the focus, which the last check looks for.
    key(SDLK_RETURN);
    engine::Engine::instance().scheduler().add(guard, guard.get(), "soon", 0.1, 0,
                                               [] { engine::Engine::instance().requestQuit(); });
    window->run();
    EXPECT_EQ(field->text(), "abcd") << "cut at five characters, then the last erased whole";
    EXPECT_FALSE(field->focused);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    SDL_PushEvent(&ev);
    window->run();
    // Well under the guard's 3 seconds, so it was the close event that ended the loop.
    EXPECT_LT(engine::Engine::instance().time(), 1.0);
}

TEST_F(WindowTest, RestingSceneWaitsInsteadOfDrawingFrames) {
    box(root, {0, 0}, {100, 100}, "");
    // No input arrives, so the resting loop has to wake by itself when this call is due.
    engine::Engine::instance().scheduler().add(guard, guard.get(), "stop", 0.5, 0,
                                               [] { engine::Engine::instance().requestQuit(); });
    window->run();
    // Half a second at rest: the frames that show the scene and run the call
    // (a loaded machine may catch up by up to 5 steps each), not the 30 of
    // a loop that keeps drawing.
    EXPECT_LE(engine::Engine::instance().frame(), 12u);
    // Game time must keep pace even though hardly any frames are drawn; the 1e-6 absorbs rounding
    // in the summed steps.
    EXPECT_GE(engine::Engine::instance().time(), 0.5 - 1e-6);
}

// A countdown label ticking five times a second: shown frames only when its
// words change. The same words again (minutes while the seconds move) and a
// hidden label changing give the window nothing new to show.
struct Ticks {
    const char* name;
    bool newWords;
    // Both ends are inclusive and bound framesPresented() over the whole run, first showing
    // included.
    uint64_t minShown, maxShown;
};

class WindowTicksTest : public WindowTest, public ::testing::WithParamInterface<Ticks> {};

TEST_P(WindowTicksTest, ATickShowsAFrameOnlyWhenSomethingOnScreenChanged) {
    engine::Node* label = root->createChild("countdown");
    label->size = {300, 60};
    auto* shown = label->add<engine::Text>();
    shown->text = "12m";
    engine::Node* hidden = root->createChild("hiddenCountdown");
    hidden->size = {300, 60};
    auto* unseen = hidden->add<engine::Text>();
    hidden->setActive(false);
    int ticks = 0;
    const bool newWords = GetParam().newWords;
    // Ticks fall at 0.2, 0.4 and so on up to 1.2, six before the stop at 1.3 and a seventh not due
    // until 1.4.
    engine::Engine::instance().scheduler().add(guard, guard.get(), "tick", 0.2, 0.2, [&] {
        ++ticks;
        // In the sameWords case the text is assigned on each tick but stays equal, so assignment
        // alone must not count as a change.
        shown->text = newWords ? std::to_string(ticks) + "s" : "12m";
        // Changes on each tick in both cases; since its node is inactive it must not cause a
        // frame.
        unseen->text = std::to_string(ticks);
    });
    engine::Engine::instance().scheduler().add(guard, guard.get(), "stop", 1.3, 0,
                                               [] { engine::Engine::instance().requestQuit(); });
    window->run();
    ASSERT_GE(ticks, 6);
    // Six new texts call for at least 5 frames, while unchanged words allow 3 at most, enough for
    // the first showing.
    EXPECT_GE(window->framesPresented(), GetParam().minShown);
    EXPECT_LE(window->framesPresented(), GetParam().maxShown);
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowTicksTest,
                         ::testing::Values(Ticks{"sameWords", false, 1, 3},
                                           Ticks{"newWords", true, 5, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// The start screen's road into a level: a scene that loads the next one in the
// background, whose behaviours must start although nothing else moves.
struct LoadsNext : engine::Behaviour {
    // The scene JSON below names the component by this type name.
    COMPONENT_TYPE(LoadsNext);
    void start() override { engine::Engine::instance().scenes().loadSceneAsync("Next"); }
};
struct QuitsOnStart : engine::Behaviour {
    COMPONENT_TYPE(QuitsOnStart);
    void start() override { engine::Engine::instance().requestQuit(); }
};

TEST_F(WindowTest, ASceneLoadedInTheBackgroundStartsWithoutInput) {
    fs::create_directories(dir + "/Scenes");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // scene is loaded.
    std::ofstream(dir + "/Scenes/First.json")
        << R"({"name":"First","components":[{"type":"LoadsNext"}]})";
    std::ofstream(dir + "/Scenes/Next.json")
        << R"({"name":"Next","components":[{"type":"QuitsOnStart"}]})";
    // Has to come before the scene is activated, because its JSON can only name components that
    // are registered.
    engine::Registry::add<LoadsNext, QuitsOnStart>();
    auto& e = engine::Engine::instance();
    ASSERT_TRUE(e.scenes().activateNow("First"));
    // First starts the background load and Next quits as it starts. No input, tween or visible
    // node helps the loop along.
    window->run();
    EXPECT_EQ(e.scenes().currentName(), "Next");
    EXPECT_LT(e.time(), 2.0) << "the loop rested before the new scene started";
}

TEST_F(WindowTest, ABehaviourAddedByADelayedCallStartsWithoutInput) {
    engine::Node* host = box(root, {0, 0}, {100, 100}, "");
    // The new node draws nothing, so the loop has to notice the added behaviour itself and not a
    // change in the picture.
    engine::Engine::instance().scheduler().add(guard, guard.get(), "popup", 0.2, 0, [host] {
        host->createChild("popup")->add<QuitsOnStart>();
    });
    window->run();
    EXPECT_LT(engine::Engine::instance().time(), 1.0) << "quit by the popup's start";
}

TEST_F(WindowTest, MovingSceneDrawsEveryFrame) {
    engine::Node* b = box(root, {0, 0}, {100, 100}, "");
    engine::tw::localMoveX(b, 200, 0.5f);
    engine::Engine::instance().scheduler().add(guard, guard.get(), "stop", 0.5, 0,
                                               [] { engine::Engine::instance().requestQuit(); });
    window->run();
    // Half a second is about 30 steps; 25 leaves a little slack for a slow start.
    EXPECT_GE(engine::Engine::instance().frame(), 25u);
}

TEST_F(WindowTest, HiddenMotionRunsOnTimeWhileFewFramesAreListed) {
    // A tween nobody sees keeps the loop awake: its steps still run one by
    // one (its end comes at the same game time), but frames that show nothing
    // new are listed only every few steps. Counted over the second half
    // second, once the loop has settled; a loaded machine lists fewer.
    engine::Engine& e = engine::Engine::instance();
    engine::Node* hidden = box(root, {0, 0}, {100, 100}, "");
    hidden->setActive(false);
    // Stays negative if the tween never completes, which fails the lower bound below.
    double ended = -1;
    engine::tw::localMoveX(hidden, 200, 0.75f)->onComplete([&] { ended = e.time(); });
    // Loops without end, so something is still moving between the first tween's end at 0.75 and
    // the stop at 1.0.
    engine::tw::localMoveY(hidden, 200, 0.4f)->setLoops(-1, engine::LoopType::Yoyo);
    uint64_t from = 0;
    e.scheduler().add(guard, guard.get(), "count", 0.5, 0, [&] {
        // Taking the statistics also starts them afresh, so the later take covers only the time
        // from 0.5 to 1.0.
        window->renderer().takeFrameStats();
        from = e.frame();
    });
    e.scheduler().add(guard, guard.get(), "stop", 1.0, 0,
                      [] { engine::Engine::instance().requestQuit(); });
    window->run();
    EXPECT_GE(ended, 0.75 - 1e-6);
    // The end may come up to two steps late, but not as late as a loop that skipped several steps
    // at a time.
    EXPECT_LE(ended, 0.75 + 2 * engine::Engine::kStep + 1e-6);
    EXPECT_GE(e.time(), 1.0 - 1e-6);
    const int listed = window->renderer().takeFrameStats().frames;
    const int steps = static_cast<int>(e.frame() - from);
    EXPECT_GT(listed, 0);
    // Of 30 steps fewer than 18 may be listed.
    EXPECT_LT(listed, steps * 6 / 10) << steps << " steps";
}

// In a 600x600 window the 720x1280 screen shrinks to about 337 pixels wide, leaving bars of about
// 131 on each side.
TEST_F(WindowTest, ScreenshotIsTheLogicalScreenWithoutBars) {
    // A square window: the frame is barred left and right, the shot is not.
    SDL_SetWindowSize(window->window(), 600, 600);
    // With its pivot at the top left the box fills the very corner of the screen, so pixel (3, 3)
    // would show a bar if the shot included one.
    box(root, {-360, 640}, {40, 40}, "", {1, 0, 0, 1})->pivot = {0, 1};
    box(root, {0, 0}, {100, 100}, "quads");
    engine::Engine::instance().scheduler().add(guard, guard.get(), "soon", 0.2, 0,
                                               [] { engine::Engine::instance().requestQuit(); });
    window->run();
    ASSERT_GE(engine::Engine::instance().frame(), 1u);  // the resting frame is drawn
    std::string file = dir + "/window.png";
    ASSERT_TRUE(window->screenshot(file));
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr);
    // pixelAt() reads the fixture's shot, so the loaded file takes its place, converted to a known
    // 32-bit layout.
    shot.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    ASSERT_EQ(shot->w, 720);
    ASSERT_EQ(shot->h, 1280);
    EXPECT_TRUE(near(pixelAt(3, 3), kRed));
    EXPECT_TRUE(near(at({-25, 25}), kRed));
    EXPECT_TRUE(near(at({25, -25}), kWhite));
}

TEST_F(WindowTest, DrawsWhatTheOffscreenRendererDraws) {
    // One frame full of transforms, wipes, alpha and text, shot through the
    // window's renderer and through the software one: they must agree.
    struct Item {
        // Position, turn, scale and wipe of one quad; negative scales mirror it, alone and
        // together with a turn.
        engine::Vec2 at;
        float rz;
        engine::Vec2 scale;
        engine::FillMethod fill;
        float amount;
    } items[] = {{{-200, 400}, 0, {1, 1}, engine::FillMethod::None, 1},
                 {{0, 400}, 90, {-1, 1}, engine::FillMethod::None, 1},
                 {{200, 400}, 30, {1, -1}, engine::FillMethod::None, 1},
                 {{-200, 150}, 0, {1, 1}, engine::FillMethod::Radial, 0.62f},
                 {{0, 150}, 0, {1, 1}, engine::FillMethod::Horizontal, 0.4f},
                 {{200, 150}, -45, {0.5f, 1}, engine::FillMethod::Vertical, 0.7f}};
    for (auto& it : items) {
        engine::Node* n = box(root, it.at, {140, 140}, "quads");
        n->rotation.z = it.rz;
        n->scale = {it.scale.x, it.scale.y, 1};
        n->get<engine::Image>()->fillMethod = it.fill;
        n->get<engine::Image>()->fillAmount = it.amount;
    }
    // Squashing a parent around a child turned by 45 degrees gives a slanted shape that no single
    // turn and scale can describe, so it tests the full transform.
    engine::Node* sheared = root->createChild("sheared");
    sheared->scale = {1, 0.5f, 1};
    sheared->position = {0, -150, 0};
    box(sheared, {0, 0}, {140, 140}, "quads")->rotation.z = 45;
    box(root, {-200, -400}, {160, 100}, "", {1, 0.5f, 0, 0.5f})->get<engine::Image>()->shadow =
        true;
    auto* t = root->createChild("label")->add<engine::Text>();
    t->text = "Tri Peaks";
    t->fontSize = 64;
    t->bold = true;
    t->outline = {0, 0, 1, 1};
    t->node()->position = {100, -400, 0};

    std::string windowShot = dir + "/window.png", softShot = dir + "/soft.png";
    // Rendered directly without run(), so no game time passes and both renderers see the same
    // scene.
    window->renderer().render(engine::Engine::instance());
    ASSERT_TRUE(window->screenshot(windowShot));
    // The scene lives in the engine, not in the backend, so it outlives the window and is drawn
    // again by the next one.
    window.reset();
    backend = std::make_unique<engine::SdlBackend>(engine::SdlOptions{.offscreen = true});
    ASSERT_TRUE(backend->init());
    backend->renderer().render(engine::Engine::instance());
    ASSERT_TRUE(backend->screenshot(softShot));

    // Both pictures get the same pixel layout so their values can be compared; the caller frees
    // the surface.
    auto load = [](const std::string& f) {
        SDL_Surface* raw = IMG_Load(f.c_str());
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        return s;
    };
    SDL_Surface* a = load(windowShot);
    SDL_Surface* b = load(softShot);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->w, b->w);
    ASSERT_EQ(a->h, b->h);
    auto px = [](SDL_Surface* s, int x, int y) {
        // Rows are pitch bytes apart, which can be more than four times the width.
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x];
    };
    // Compares the three colour bytes and ignores alpha in the top one. Values 128 and 160 differ
    // by 32 and match; 128 and 176 differ by 48 and do not.
    auto close = [](Uint32 p, Uint32 q) {
        for (int sh : {0, 8, 16})
            if (std::abs(int((p >> sh) & 255) - int((q >> sh) & 255)) > 40) return false;
        return true;
    };
    // Away from edges (where filtering and rounding differ by a pixel) both
    // shots must show the same colour; a wrong flip or wipe differs in bulk.
    auto interiorMismatches = [&](SDL_Surface* from, SDL_Surface* to, int& interior) {
        // Looks only at pixels of the first picture whose 5x5 surroundings match them, and
        // compares each with the same place in the second. The number looked at is added to
        // interior, not assigned, so two calls can share one total.
        int n = 0;
        for (int y = 2; y + 2 < from->h; ++y)
            for (int x = 2; x + 2 < from->w; ++x) {
                Uint32 c = px(from, x, y);
                bool flat = true;
                for (int dy = -2; dy <= 2 && flat; ++dy)
                    for (int dx = -2; dx <= 2 && flat; ++dx)
                        flat = close(c, px(from, x + dx, y + dy));
                // Black is left out so that empty background does not water down the error rate.
                if (!flat || (c & 0xffffff) == 0) continue;
                ++interior;
                n += !close(c, px(to, x, y));
            }
        return n;
    };
    int lit = 0;
    // Both directions are needed: a shape missing from one picture is black there and skipped, and
    // shows up only when the other picture leads.
    int differ = interiorMismatches(a, b, lit) + interiorMismatches(b, a, lit);
    SDL_FreeSurface(a);
    SDL_FreeSurface(b);
    // Keeps two empty pictures from passing as equal.
    EXPECT_GT(lit, 150000);
    // At 150000 compared pixels, fewer than 150 may differ.
    EXPECT_LT(differ, lit / 1000) << differ << " of " << lit;
}

}  // namespace
