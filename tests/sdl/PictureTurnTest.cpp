// Pictures turned by the game itself (PictureTurn), checked against SDL's own
// smooth turn: the same place, size, direction and flip; edges that fade out
// without darkening; nothing written outside the part asked for.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "engine/sdl/PictureTurn.h"

namespace {

constexpr int kW = 60, kH = 84;

// Soft clear edges, clear corners and a gradient, as a card's picture has.
std::vector<uint32_t> card() {
    std::vector<uint32_t> px(kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // edge is the distance to the nearest side, corner the sum of the distances to the
            // nearest side across and down. Pixel (5, 0) has corner 5 and is clear; (6, 0) has
            // corner 6 and edge 0, so alpha 90; (6, 1) gets 200 and (2, 4) gets 255. The colours
            // stay within a byte: red reaches 59 * 4 = 236 and green 83 * 3 = 249.
            const int edge = std::min({x, y, kW - 1 - x, kH - 1 - y});
            const int corner = std::min(x, kW - 1 - x) + std::min(y, kH - 1 - y);
            const uint32_t a = corner < 6 ? 0 : edge == 0 ? 90 : edge == 1 ? 200 : 255;
            px[y * kW + x] =
                a << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 3) << 8 | uint32_t(255 - x * 2);
        }
    return px;
}

// A 300x300 canvas in memory with an even background, drawn to by SDL's software renderer. It owns
// the surface and the renderer; textures made through it belong to the caller.
struct Frame {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    Frame() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        SDL_SetRenderDrawColor(renderer, 20, 90, 40, 255);
        SDL_RenderClear(renderer);
    }
    ~Frame() {
        // The renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Texture* texture(const std::vector<uint32_t>& px, int w, int h) const {
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }
    uint32_t at(int x, int y) const {
        // SDL may hold drawing commands back in a batch; unless they are flushed, the surface
        // still shows the picture from before them.
        SDL_RenderFlush(renderer);
        return static_cast<const uint32_t*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

struct TurnCase {
    const char* name;
    double degrees;
    int w, h;  // shown at
    bool flip;
};

// GoogleTest finds this by the argument's type and uses it to name the case in a failure message.
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureTurnTest : public ::testing::TestWithParam<TurnCase> {};

TEST_P(PictureTurnTest, LandsWhereSdlTurnsIt) {
    const TurnCase& c = GetParam();
    const std::vector<uint32_t> pixels = card();
    const SDL_Rect src{0, 0, kW, kH};
    // The turn is about this point, the picture's top left corner. It leaves room for the cases
    // below: 90x126 turned by 47 degrees spans about 48 to 201 across and 90 to 242 down.
    const int x = 140, y = 90;
    Frame bySdl, byUs;
    SDL_Texture* t = bySdl.texture(pixels, kW, kH);
    const SDL_Rect dst{x, y, c.w, c.h};
    const SDL_Point pivot{0, 0};
    SDL_RenderCopyEx(bySdl.renderer, t, &src, &dst, c.degrees, &pivot,
                     c.flip ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    const engine::TurnBox box = engine::turnBox(c.w, c.h, c.degrees);
    // Filled with a marker whose alpha is not zero: a pixel that turnPicture left unwritten would
    // tint the background and count as drawn.
    std::vector<uint32_t> turned(static_cast<size_t>(box.w * box.h), 0x12345678u);
    const SDL_Rect all{0, 0, box.w, box.h};
    engine::turnPicture(pixels.data(), kW * 4, true, src, c.w, c.h, c.degrees, c.flip,
                        turned.data(), box.w * 4, all, box.cx, box.cy);
    SDL_Texture* ours = byUs.texture(turned, box.w, box.h);
    // (box.cx, box.cy) is where the pivot falls inside the box, so shifting the box back by it
    // puts the pivot at (x, y), as in SDL's copy.
    const SDL_Rect at{x - box.cx, y - box.cy, box.w, box.h};
    SDL_RenderCopy(byUs.renderer, ours, nullptr, &at);

    // Where each drew (away from the background), and how far apart.
    const uint32_t ground = bySdl.at(0, 0);
    // Pixel (0, 0) lies outside the turned picture in each case, so it serves as the background
    // colour. The sums of coordinates give the centre of what each side drew.
    long drawnSdl = 0, drawnUs = 0, both = 0, far = 0;
    double sx = 0, sy = 0, ux = 0, uy = 0;
    for (int py = 0; py < 300; ++py)
        for (int px = 0; px < 300; ++px) {
            const uint32_t a = bySdl.at(px, py), b = byUs.at(px, py);
            const bool inA = a != ground, inB = b != ground;
            drawnSdl += inA, drawnUs += inB, both += inA && inB;
            if (inA) sx += px, sy += py;
            if (inB) ux += px, uy += py;
            // The largest difference in any one colour channel decides. This is also what catches
            // a missing flip: the area and the centre would hardly change, but the gradient would
            // run the wrong way.
            int worst = 0;
            for (int shift : {0, 8, 16})
                worst =
                    std::max(worst, std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)));
            far += worst > 48;
        }
    // Stops the test if SDL drew next to nothing, since the limits and the divisions below rest on
    // this count.
    ASSERT_GT(drawnSdl, c.w * c.h / 2);
    EXPECT_NEAR(double(drawnUs), double(drawnSdl), 0.06 * drawnSdl) << "as large";
    EXPECT_GT(both, drawnSdl * 9 / 10) << "on the same pixels";
    EXPECT_NEAR(ux / drawnUs, sx / drawnSdl, 1.0) << "centred alike across";
    EXPECT_NEAR(uy / drawnUs, sy / drawnSdl, 1.0) << "centred alike down";
    // Edge pixels may differ by the filters' roundings (SDL's flipped turn
    // lands about a pixel from where its unflipped one rounds to); the
    // picture may not.
    EXPECT_LT(far, drawnSdl / (c.flip ? 12 : 20)) << "pixels far apart in colour";
    // Destroyed while both renderers still exist, as destroying a renderer frees its textures too.
    SDL_DestroyTexture(t);
    SDL_DestroyTexture(ours);
}

// The sizes are the picture's own, 1.5 times it and 0.75 of it, so scaling and turning are also
// tried together. The names become part of the test names and may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sdl, PictureTurnTest,
                         ::testing::Values(TurnCase{"aLittle", 3, kW, kH, false},
                                           TurnCase{"theOtherWay", -30, kW, kH, false},
                                           TurnCase{"largerAndTurned", 47, 90, 126, false},
                                           TurnCase{"smallerAndTurned", -110, 45, 63, false},
                                           TurnCase{"flipped", 160, kW, kH, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Interpolated as premultiplied colours: a white picture's soft edges stay
// white as they fade out, instead of greying towards the clear outside.
TEST(PictureTurn, EdgesFadeWithoutDarkening) {
    std::vector<uint32_t> white(kW * kH, 0xFFFFFFFFu);
    const engine::TurnBox box = engine::turnBox(kW, kH, 30);
    std::vector<uint32_t> out(static_cast<size_t>(box.w * box.h), 0x12345678u);
    const SDL_Rect all{0, 0, box.w, box.h};
    engine::turnPicture(white.data(), kW * 4, true, {0, 0, kW, kH}, kW, kH, 30, false, out.data(),
                        box.w * 4, all, box.cx, box.cy);
    int soft = 0, clear = 0;
    // Mixing white half and half with clear black without premultiplying would give about
    // 0x80808080, a grey edge; the colour has to stay 0xFFFFFF at whatever alpha.
    for (uint32_t p : out) {
        const uint32_t a = p >> 24;
        if (a == 0) {
            EXPECT_EQ(p, 0u) << "clear outside";
            ++clear;
        } else {
            EXPECT_EQ(p & 0xFFFFFF, 0xFFFFFFu) << "alpha " << a;
            soft += a < 255;
        }
    }
    // 60 + 84 = 144 is half the picture's outline, a low bar for an edge that is soft on all four
    // sides.
    EXPECT_GT(soft, kW + kH) << "a turned edge is soft all round";
    EXPECT_GT(clear, 0);
}

// A part of the box alone is written (a part of the frame drawn again).
TEST(PictureTurn, WritesOnlyThePartAskedFor) {
    const std::vector<uint32_t> pixels = card();
    const engine::TurnBox box = engine::turnBox(kW, kH, 20);
    std::vector<uint32_t> out(static_cast<size_t>(box.w * box.h), 0x12345678u);
    // Columns 10 to 39 and rows 15 to 54, well within the roughly 85 by 99 pixels that the turned
    // picture spans.
    const SDL_Rect part{10, 15, 30, 40};
    engine::turnPicture(pixels.data(), kW * 4, true, {0, 0, kW, kH}, kW, kH, 20, false, out.data(),
                        box.w * 4, part, box.cx, box.cy);
    std::vector<uint32_t> whole(static_cast<size_t>(box.w * box.h), 0);
    const SDL_Rect all{0, 0, box.w, box.h};
    engine::turnPicture(pixels.data(), kW * 4, true, {0, 0, kW, kH}, kW, kH, 20, false,
                        whole.data(), box.w * 4, all, box.cx, box.cy);
    // Both buffers are indexed from the corner of the box, so the output pointer given to
    // turnPicture stands for the box's origin and not for that of the part.
    for (int y = 0; y < box.h; ++y)
        for (int x = 0; x < box.w; ++x) {
            const size_t i = static_cast<size_t>(y * box.w + x);
            const bool inside =
                x >= part.x && x < part.x + part.w && y >= part.y && y < part.y + part.h;
            if (inside)
                ASSERT_EQ(out[i], whole[i]) << "as the whole box has it at " << x << "," << y;
            else
                ASSERT_EQ(out[i], 0x12345678u) << "untouched at " << x << "," << y;
        }
}

}  // namespace
