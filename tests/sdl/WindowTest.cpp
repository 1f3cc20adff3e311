#include <cstdlib>

#include "SdlFixture.h"
#include "engine/Button.h"
#include "engine/sdl/Letterbox.h"

namespace {

// The real window; runs where there is a display (Xvfb in CI), skips elsewhere.
class WindowTest : public SdlTest {
protected:
    void SetUp() override {
        SdlTest::SetUp();
        backend.reset();
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
        window = std::make_unique<engine::SdlBackend>(engine::SdlOptions{.sound = false});
        if (!window->init()) GTEST_SKIP() << window->error();
        // Never hang: give up after three seconds of game time.
        guard = std::make_shared<char>();
        engine::Engine::instance().scheduler().add(guard, guard.get(), "guard", 3.0, 0,
                                                    [] { engine::Engine::instance().requestQuit(); });
    }
    void TearDown() override {
        window.reset();
        SdlTest::TearDown();
    }
    // Where SDL would report the mouse over a canvas point.
    SDL_Point windowPoint(engine::Vec2 canvas) const {
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window->window(), &ww, &wh);
        SDL_GetRendererOutputSize(window->renderer().sdl(), &ow, &oh);
        auto& e = engine::Engine::instance();
        engine::Vec2 p = engine::Letterbox(e.screenWidth(), e.screenHeight(), ow, oh).toOutput(canvas);
        return {int(p.x * float(ww) / float(ow)), int(p.y * float(wh) / float(oh))};
    }
    void pushMouse(Uint32 type, SDL_Point p) {
        SDL_Event ev{};
        ev.type = type;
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
    EXPECT_NEAR(float(w) / float(h), 720.f / 1280.f, 0.01f);
    SDL_Rect usable;
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    EXPECT_LE(h, usable.h);
}

TEST_F(WindowTest, AClickOnTheWindowTapsTheButtonUnderIt) {
    engine::Node* b = box(root, {200, -300}, {120, 80}, "", {0, 0, 1, 1});
    int clicks = 0;
    b->add<engine::Button>()->setOnClick([&] {
        ++clicks;
        engine::Engine::instance().requestQuit();
    });
    pushMouse(SDL_MOUSEBUTTONDOWN, windowPoint({200, -300}));
    pushMouse(SDL_MOUSEBUTTONUP, windowPoint({200, -300}));
    window->run();
    EXPECT_EQ(clicks, 1);
    EXPECT_LT(engine::Engine::instance().time(), 2.0) << "quit by the click, not the guard";
}

TEST_F(WindowTest, AClickBesideTheButtonMissesIt) {
    engine::Node* b = box(root, {200, -300}, {120, 80}, "", {0, 0, 1, 1});
    int clicks = 0;
    b->add<engine::Button>()->setOnClick([&] { ++clicks; });
    pushMouse(SDL_MOUSEBUTTONDOWN, windowPoint({200, -200}));
    pushMouse(SDL_MOUSEBUTTONUP, windowPoint({200, -200}));
    engine::Engine::instance().scheduler().add(guard, guard.get(), "soon", 0.3, 0,
                                                [] { engine::Engine::instance().requestQuit(); });
    window->run();
    EXPECT_EQ(clicks, 0);
}

TEST_F(WindowTest, ClosingTheWindowEndsTheLoop) {
    SDL_Event ev{};
    ev.type = SDL_QUIT;
    SDL_PushEvent(&ev);
    window->run();
    EXPECT_LT(engine::Engine::instance().time(), 1.0);
}

TEST_F(WindowTest, ScreenshotIsTheLogicalScreenWithoutBars) {
    // A square window: the frame is barred left and right, the shot is not.
    SDL_SetWindowSize(window->window(), 600, 600);
    box(root, {-360, 640}, {40, 40}, "", {1, 0, 0, 1})->pivot = {0, 1};
    box(root, {0, 0}, {100, 100}, "quads");
    engine::Engine::instance().scheduler().add(guard, guard.get(), "soon", 0.2, 0,
                                                [] { engine::Engine::instance().requestQuit(); });
    window->run();
    ASSERT_GT(engine::Engine::instance().frame(), 5u);
    std::string file = dir + "/window.png";
    ASSERT_TRUE(window->screenshot(file));
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_NE(raw, nullptr);
    shot.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(raw);
    ASSERT_EQ(shot->w, 720);
    ASSERT_EQ(shot->h, 1280);
    EXPECT_TRUE(near(pixelAt(3, 3), kRed));
    EXPECT_TRUE(near(at({-25, 25}), kRed));
    EXPECT_TRUE(near(at({25, -25}), kWhite));
}

}  // namespace
