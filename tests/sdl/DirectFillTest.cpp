// Translucent plain colours blended straight into the frame's pixels give
// exactly what SDL's own blended fill gives, over any colour, at any alpha,
// cut by the screen's edges.
#include <cstring>
#include <vector>

#include "SdlFixture.h"

namespace {

class DirectFillTest : public SdlTest {
  protected:
    void SetUp() override {
        SdlTest::SetUp();
        std::string error;
        bySdl = engine::SdlRenderer::offscreen(720, 1280, error);
        ASSERT_TRUE(bySdl) << error;
        bySdl->setDirectFills(false);
        // Every channel value under the shades: a picture of all of them.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    0xFF000000u | Uint32(x) << 16 | Uint32(y) << 8 | Uint32((x * 7 + y * 13) & 255);
        ASSERT_EQ(IMG_SavePNG(s, (dir + "/ramp.png").c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        box(root, {0, 0}, {720, 1280}, "ramp");
    }
    void TearDown() override {
        bySdl.reset();
        SdlTest::TearDown();
    }
    static std::vector<Uint32> pixels(const SDL_Surface* s) {
        std::vector<Uint32> out;
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                        y * s->pitch);
            out.insert(out.end(), row, row + s->w);
        }
        return out;
    }

    std::unique_ptr<engine::SdlRenderer> bySdl;
};

TEST_F(DirectFillTest, ShadesOverEveryColourLookAsSdlBlendsThem) {
    struct Shade {
        engine::Vec2 at, size;
        engine::Color color;
    };
    // A full-screen black shade, a white one, coloured ones at odd alphas,
    // one past the screen's corner and a thin one.
    const Shade shades[] = {{{0, 0}, {4000, 4000}, {0, 0, 0, 0.7f}},
                            {{0, 0}, {720, 1280}, {1, 1, 1, 0.13f}},
                            {{-100, 200}, {333, 517}, {0.9f, 0.2f, 0.4f, 0.51f}},
                            {{300, -600}, {400, 300}, {0.1f, 0.8f, 0.3f, 0.004f}},
                            {{20, 30}, {3, 901}, {0.5f, 0.5f, 1, 0.99f}}};
    for (const Shade& s : shades) box(root, s.at, s.size, "", s.color);
    auto& e = engine::Engine::instance();
    backend->renderer().render(e);
    bySdl->render(e);
    const std::vector<Uint32> a = pixels(backend->renderer().frame()), b = pixels(bySdl->frame());
    ASSERT_EQ(a.size(), b.size());
    size_t differ = 0;
    for (size_t i = 0; i < a.size(); ++i) differ += (a[i] & 0x00FFFFFF) != (b[i] & 0x00FFFFFF);
    EXPECT_EQ(differ, 0u);
}

}  // namespace
