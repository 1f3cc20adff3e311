/*
 * Checks how the SDL backend starts without a display, and that it registers its renderer and
 * audio with the engine only while it lives. The fixture removes the display variables before each
 * test and puts them back afterwards, with the engine reset on both sides.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/sdl/SdlBackend.h"

namespace {

// Hides every way to reach a display for the test's length.
class NoDisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::reset();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
            const char* old = std::getenv(v);
            // Copied before unsetenv, which may invalidate the pointer. An empty optional marks a
            // variable that was not set, so TearDown does not create it.
            saved_[v] = old ? std::optional<std::string>(old) : std::nullopt;
            unsetenv(v);
        }
    }
    void TearDown() override {
        for (auto& [k, v] : saved_)
            if (v) setenv(k.c_str(), v->c_str(), 1);
        engine::Engine::reset();
    }

  private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(NoDisplay, TheWindowFailsWithAClearMessage) {
    engine::SdlBackend b(engine::SdlOptions{.sound = false});
    // SDL may find a display even without the variables; then there is no failure to check.
    if (b.init()) GTEST_SKIP() << "a display is reachable here: " << SDL_GetCurrentVideoDriver();
    EXPECT_THAT(b.error(), ::testing::HasSubstr("no display"));
    EXPECT_EQ(engine::Engine::instance().renderer(), nullptr);
}

TEST_F(NoDisplay, OffscreenNeedsNone) {
    engine::SdlBackend b(engine::SdlOptions{.offscreen = true});
    ASSERT_TRUE(b.init()) << b.error();
    EXPECT_EQ(engine::Engine::instance().renderer(), &b.renderer());
    EXPECT_EQ(engine::Engine::instance().audio(), &b.audio());
    EXPECT_EQ(b.window(), nullptr);
}

// The engine holds plain pointers to the backend's parts, which would dangle if the destructor
// left them set.
TEST_F(NoDisplay, TheBackendLeavesTheEngineWhenItGoes) {
    {
        engine::SdlBackend b(engine::SdlOptions{.offscreen = true});
        ASSERT_TRUE(b.init());
    }
    EXPECT_EQ(engine::Engine::instance().renderer(), nullptr);
    EXPECT_EQ(engine::Engine::instance().audio(), nullptr);
}

}  // namespace
