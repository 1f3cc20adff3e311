// The pictures the renderer holds: one wholly outside the screen (a pager's
// other pages, a map scrolled away) is not loaded, and a large one no node
// holds any more (a popup closed) is let go after a while and loads again
// when it shows again.
#include "SdlFixture.h"

namespace {

class PicturesHeldTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        // Over a megabyte, in many colours: kept as a picture, not as a fill.
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const SDL_Color c = colourAt(x, y);
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    SDL_MapRGBA(s->format, c.r, c.g, c.b, 255);
            }
        ASSERT_EQ(IMG_SavePNG(s, (dir + "/page.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        box(root, {0, 0}, {100, 100}, "quads");
    }

    static constexpr int kSide = 600;
    static SDL_Color colourAt(int x, int y) {
        return {Uint8(x * 255 / kSide), Uint8(y * 255 / kSide), 128, 255};
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) backend->renderer().render(engine::Engine::instance());
    }
    size_t held() const { return backend->renderer().cachedTextures(); }
};

TEST_F(PicturesHeldTest, APictureWhollyOutsideTheScreenIsNotLoadedUntilItShows) {
    // The next page beside the screen (720 wide about its middle), its shadow clear of it too.
    engine::Node* page = box(root, {360 + kSide / 2 + 12, 0}, {kSide, kSide}, "page");
    page->get<engine::Image>()->shadow = true;
    frames(3);
    EXPECT_EQ(held(), 1u);
    page->position.x = 0;
    shoot();
    EXPECT_EQ(held(), 2u);
    EXPECT_TRUE(near(pixelAt(360 + 100, 640 + 50), colourAt(kSide / 2 + 100, kSide / 2 + 50), 3));
}

TEST_F(PicturesHeldTest, ALargePictureNoNodeHoldsIsLetGoAndLoadsAgainWhenShown) {
    engine::Node* page = box(root, {0, 0}, {kSide, kSide}, "page");
    frames(1);
    ASSERT_EQ(held(), 2u);
    // Switched off it may show again soon (a curtain, a popup kept hidden): kept.
    page->setActive(false);
    frames(130);
    EXPECT_EQ(held(), 2u);
    // Gone with its node (a popup closed): let go after a while, the small one stays.
    page->destroy();
    frames(30);
    EXPECT_EQ(held(), 2u) << "not at once: a popup opened again soon does not load again";
    frames(100);
    EXPECT_EQ(held(), 1u);
    box(root, {0, 0}, {kSide, kSide}, "page");
    shoot();
    EXPECT_TRUE(near(pixelAt(360 - 120, 640 + 90), colourAt(kSide / 2 - 120, kSide / 2 + 90), 3));
}

}  // namespace
